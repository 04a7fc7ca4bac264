// The manual control console (game state 7): five commands, chosen with Up
// and Down and given with Return, change the player's ship's target speed or
// turn it to the next 45-degree mark; Left and Right turn the wanted heading a
// degree per frame. Shows the current speed and heading.
#pragma once

#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/screen_keys.h"

constexpr int MANUAL_COMMAND_COUNT = 5;

extern int32_t ManualCursor;  // selected command, 0..4

// The next 45-degree mark counter-clockwise (above) or clockwise (below) of a
// heading 0..359.
int32_t NextMarkCounterClockwise(int32_t heading);
int32_t NextMarkClockwise(int32_t heading);

void DrawManualConsole();
enum ManualKey { MANUAL_KEY_UP, MANUAL_KEY_DOWN, MANUAL_KEY_TURN_RIGHT, MANUAL_KEY_TURN_LEFT, MANUAL_KEY_GIVE,
                 MANUAL_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* MANUAL_KEYS = ActionGroupKeys(GROUP_MANUAL_CONSOLE);
static_assert(MANUAL_KEY_COUNT == ActionGroupSize(GROUP_MANUAL_CONSOLE), "one key row per action");

ScreenKeysResult HandleManualConsoleKeys();
ScreenKeysResult RunManualConsole();

void ResetManualConsole();
