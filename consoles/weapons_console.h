// The weapons console (game state 6): the weapons picture, six push-buttons,
// whether the weapons are charged and whether the force wall is up. Up and
// Down move a hidden selection (wrapping); Return presses the selected button:
// button 0 fires weapon 1, button 2 raises or lowers the force wall, the
// others only light.
#pragma once

#include <cstdint>

#include "engine/key_help.h"
#include "engine/screen_keys.h"

struct Ship;

constexpr int WEAPONS_BUTTON_COUNT = 6;

extern int32_t WeaponsCursor;  // selected button, 0..5

// True while at least one of the ship's weapons is ready or firing.
bool WeaponsCharged(const Ship* ship);

void DrawWeaponsConsole();
enum WeaponsConsoleKey { WEAPONS_KEY_UP, WEAPONS_KEY_DOWN, WEAPONS_KEY_PRESS, WEAPONS_KEY_COUNT };
extern const KeyHelp WEAPONS_CONSOLE_KEYS[WEAPONS_KEY_COUNT];

ScreenKeysResult HandleWeaponsConsoleKeys();
ScreenKeysResult RunWeaponsConsole();

void ResetWeaponsConsole();
