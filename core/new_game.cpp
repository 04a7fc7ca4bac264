/*
 * Runs the title menu until it leads to a game or an exit, and holds the paired lists that fill
 * the game's tables and clear them again. RunTitleMenu only decides: a new game's tables are
 * filled by SetUpNewGame, while a resumed one is already loaded when it returns. DiscardGame
 * clears what belongs to one game, and ResetGame builds on it to put back the clock, the pause
 * sign, the engine caches and the log too.
 */
#include "core/new_game.h"

#include "consoles/console_frame.h"
#include "core/console_table.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/pause_sign.h"
#include "core/options_rows.h"
#include "core/save_game.h"
#include "core/tutorial_pages.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "deckmap/map_view.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/rotation_cache.h"
#include "engine/sound.h"
#include "engine/text_cache.h"
#include "screens/title_menu.h"
#include "space/damage.h"
#include "space/detection.h"
#include "space/energy.h"
#include "space/messages.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

const char* const NO_SAVED_GAME_TEXT = "NO SAVED GAME";
const char* const SAVE_UNREADABLE_TEXT = "SAVED GAME CANNOT BE READ";

}  // namespace

TitleOutcome RunTitleMenu()
{
    int selection = TITLE_ITEM_START_NEW_GAME;
    const char* notice = nullptr;
    for (;;) {
        selection = ShowTitleMenu(selection, notice);
        // Cleared once handed over, so the notice of a failed load stands for one showing of the
        // menu and is gone at the next.
        notice = nullptr;
        switch (selection) {
        case TITLE_ITEM_EXIT_GAME:
            StopTitleMusic();
            QuitRequested = true;
            return TITLE_EXIT;
        case TITLE_ITEM_LOAD_SAVED_GAME:
            switch (LoadSavedGame()) {
            case LOAD_RESUMED:
                StopTitleMusic();
                SoundSystem::Play(SOUND_MAIN_SCREEN);
                return TITLE_RESUMED;
            case LOAD_NO_FILE:
                notice = NO_SAVED_GAME_TEXT;
                break;
            case LOAD_UNREADABLE:
                notice = SAVE_UNREADABLE_TEXT;
                break;
            }
            break;
        case TITLE_SHOW_OPTIONS:
            if (ShowOptionsScreen(SettingsOptionsPage()) == OPTIONS_WINDOW_CLOSED) {
                StopTitleMusic();
                QuitRequested = true;
                return TITLE_EXIT;
            }
            // TITLE_SHOW_OPTIONS stands for a key, not a menu line, so it cannot go back to
            // ShowTitleMenu as the selected item; the menu's own selection replaces it.
            selection = TitleMenuSelection();
            break;
        case TITLE_ITEM_VIEW_TUTORIAL:
            if (ShowTutorial(TutorialPages(), TutorialPageCount()) == TUTORIAL_WINDOW_CLOSED) {
                StopTitleMusic();
                QuitRequested = true;
                return TITLE_EXIT;
            }
            break;
        // START NEW GAME lands here, as does any value without a case above. Its tables are not
        // filled yet.
        default:
            StopTitleMusic();
            return TITLE_NEW_GAME;
        }
    }
}

void SetUpNewGame()
{
    LoadStarSystem();
    SetUpDeckMaps();  // also fills the crew and their roster
    ReturnState = STATE_SPACE_VIEW;
    GameState = STATE_SPACE_VIEW;
    AmbientTrackTime = 0;
}

void StartNewGame()
{
    SetUpNewGame();
    SoundSystem::Play(SOUND_MAIN_SCREEN);
}

void DiscardGame()
{
    ResetMainLoop();
    ResetMapView();
    ResetCrewMovement();
    ResetDeckMaps();
    ResetCrew();
    // The consoles' cursors, views and lights, before the tables they show.
    for (const ConsoleRow& console : CONSOLES)
        console.reset();
    ResetConsoleFrame();
    ResetMessages();
    // Projectiles and explosions before the ships they may point at.
    ResetExplosions();
    ResetWeapons();
    ResetEnergy();
    ResetDetection();
    ResetMotion();
    ResetStarSystem();
    // Set directly rather than through ResetGameState, which would also put back the game clock
    // that this function must leave alone.
    GameState = STATE_SPACE_VIEW;
    ReturnState = STATE_SPACE_VIEW;
    LastActionTime = 0;
}

void ResetGame()
{
    DiscardGame();
    ResetGameState();
    ResetPauseSign();
    ResetTextCache();
    ResetRotationCache();
    ResetFileLookup();
    ResetLog();
}
