// The weapons console (game state 6): the weapons picture, six push-buttons,
// whether the weapons are charged and whether the force wall is up. Up and
// Down move the selection (wrapping), shown by a frame around the selected
// button and its label in the selected colour; Return presses the selected
// button: button 0 (FIRE) fires weapon 1, button 2 (FORCEWALL) raises or
// lowers the force wall, the others only light and carry no label.
#pragma once

#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/sheet_rect.h"
#include "engine/screen_keys.h"

struct Ship;

constexpr int WEAPONS_BUTTON_COUNT = 6;

extern int32_t WeaponsCursor;  // selected button, 0..5

// The word beside a button that acts, or null for a button that only lights.
const char* WeaponsButtonLabel(int button);
// Where a button's label may run: from its pen position, right of the
// button, to short of whatever lies to its right (right and bottom exclusive,
// one line of text high). Empty for a button without a label.
SheetRect WeaponsLabelBox(int button);
// The outer edge of the frame drawn around a selected button (right and
// bottom exclusive); the frame is two pixels wide, right around the button.
SheetRect WeaponsSelectionFrame(int button);

// True while at least one of the ship's weapons is ready or firing.
bool WeaponsCharged(const Ship* ship);

void DrawWeaponsConsole();
enum WeaponsConsoleKey { WEAPONS_KEY_UP, WEAPONS_KEY_DOWN, WEAPONS_KEY_PRESS, WEAPONS_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* WEAPONS_CONSOLE_KEYS = ActionGroupKeys(GROUP_WEAPONS_CONSOLE);
static_assert(WEAPONS_KEY_COUNT == ActionGroupSize(GROUP_WEAPONS_CONSOLE), "one key row per action");

ScreenKeysResult HandleWeaponsConsoleKeys();
ScreenKeysResult RunWeaponsConsole();

void ResetWeaponsConsole();
