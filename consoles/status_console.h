// The ship status console (game state 3): the charge of the seven energy
// banks, the condition of every ship system as a percentage, and the selected
// system on the ship's schematic. Up and Down move the cursor through the
// present systems; Return picks a damaged system for repair (RepairTarget).
#pragma once

#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/screen_keys.h"

struct Ship;

// Selected system, 0..26; never rests on an absent system of the player's ship.
extern int32_t StatusCursor;

// The first system of the 12-line list window for a cursor position; always
// inside 0..26, whatever systems the ship lacks.
int32_t StatusWindowStart(const Ship* ship, int32_t cursor);

void DrawStatusConsole();
enum StatusKey { STATUS_KEY_UP, STATUS_KEY_DOWN, STATUS_KEY_REPAIR, STATUS_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* STATUS_KEYS = ActionGroupKeys(GROUP_STATUS_CONSOLE);
static_assert(STATUS_KEY_COUNT == ActionGroupSize(GROUP_STATUS_CONSOLE), "one key row per action");

// Up, Down, Return; SCREEN_KEYS_COMMAND_KEYS only when none of them is down.
ScreenKeysResult HandleStatusConsoleKeys();
// The row of game state 3: draw, then the keys.
ScreenKeysResult RunStatusConsole();

void ResetStatusConsole();
