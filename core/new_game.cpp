#include "core/new_game.h"

#include "consoles/messages.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "deckmap/deck_map.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "screens/crew.h"
#include "screens/title_menu.h"
#include "space/star_system.h"

void RunTitleMenu()
{
    if (ShowTitleMenu() == TITLE_ITEM_EXIT_GAME)
        QuitRequested = true;
}

void StartNewGame()
{
    LoadStarSystem();
    SetUpDeckMaps();  // also fills the crew and their roster
    ReturnState = STATE_SPACE_VIEW;
    GameState = STATE_SPACE_VIEW;
    AmbientTrackTime = 0;
    SoundSystem::Play(SOUND_MAIN_SCREEN);
}

void ResetGame()
{
    ResetMainLoop();
    ResetDeckMaps();
    ResetCrew();
    ResetMessages();
    ResetStarSystem();
    ResetGameState();
    ResetFileLookup();
    ResetLog();
}
