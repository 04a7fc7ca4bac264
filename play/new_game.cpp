#include "play/new_game.h"

#include "config/settings.h"
#include "consoles/console_frame.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "deckmap/map_view.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/rotation_cache.h"
#include "engine/sound.h"
#include "engine/text_cache.h"
#include "play/console_table.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "screens/title_menu.h"
#include "space/damage.h"
#include "space/detection.h"
#include "space/difficulty.h"
#include "space/energy.h"
#include "space/messages.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"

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
    // A new battle is played at the difficulty the settings hold now; a
    // resumed one at its own.
    SetBattleDifficulty(GetSetting(SETTING_DIFFICULTY));
    SoundSystem::Play(SOUND_MAIN_SCREEN);
}

void DiscardGame()
{
    ResetEndOfBattle();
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
    GameState = STATE_SPACE_VIEW;
    ReturnState = STATE_SPACE_VIEW;
    LastActionTime = 0;
}
