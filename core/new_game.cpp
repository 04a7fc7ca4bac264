#include "core/new_game.h"

#include "consoles/comms_console.h"
#include "consoles/console_frame.h"
#include "consoles/manual_console.h"
#include "consoles/messages.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "deckmap/deck_map.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "screens/crew.h"
#include "screens/title_menu.h"
#include "space/damage.h"
#include "space/energy.h"
#include "space/detection.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"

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
    // The consoles' cursors, views and lights, before the tables they show.
    ResetCommsConsole();
    ResetWeaponsConsole();
    ResetManualConsole();
    ResetNavigationConsole();
    ResetStatusConsole();
    ResetConsoleFrame();
    ResetMessages();
    // Projectiles and explosions before the ships they may point at.
    ResetExplosions();
    ResetWeapons();
    ResetEnergy();
    ResetDetection();
    ResetMotion();
    ResetStarSystem();
    ResetGameState();
    ResetLog();
}
