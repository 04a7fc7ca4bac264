// The screens of the running game, one row per game state: what the main loop
// runs for it, and, for a screen the command keys open and close, its key and
// the operator field of the player's ship that must hold a seated crew member.
//
// Adding a console is adding a row; the command keys find their letters here.
#pragma once

#include "engine/key_help.h"
#include "engine/screen_keys.h"

struct CrewMember;
struct Ship;

using OperatorField = CrewMember* Ship::*;

struct ScreenRow {
    int state;
    // Draws the whole frame, presents it and reads the screen's own keys.
    ScreenKeysResult (*run)();
    const KeyHelp* toggle;       // command key that opens and closes it; null for none
    OperatorField operatorField; // null when nobody needs to sit anywhere
};

// The toggle keys of the screens that have one, in the table's order.
extern const KeyHelp SCREEN_TOGGLE_KEYS[];
extern const int SCREEN_TOGGLE_KEY_COUNT;

// The row of a game state, or null for a state without a screen.
const ScreenRow* ScreenForState(int state);
// The row a command key opens, or null.
const ScreenRow* ScreenOpenedBy(int vk);
