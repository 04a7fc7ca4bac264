/*
 * Runs the parts' own resets one after another and keeps no state itself; a part not reached from
 * here carries its values into the next game.
 */
#include "app/reset_game.h"

#include "app/main_loop.h"
#include "app/pause_sign.h"
#include "engine/actions.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/rotation_cache.h"
#include "engine/text_cache.h"
#include "play/game_state.h"
#include "play/new_game.h"

void ResetGame()
{
    ResetMainLoop();
    DiscardGame();
    ResetGameState();
    ResetPauseSign();
    ResetActionKeys();
    ResetTextCache();
    ResetRotationCache();
    ResetFileLookup();
    ResetLog();
}
