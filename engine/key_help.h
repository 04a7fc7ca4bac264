// One key of a screen as the player is told about it: the key's code (what
// the screen's handler polls), its name as the game writes it, and what it
// does. Screens keep their keys in tables of these and poll the codes from
// the same tables, so the tutorial and the README can never name a key the
// game does not take.
#pragma once

struct KeyHelp {
    int vk;              // virtual-key code the handler polls
    const char* key;     // "UP", "F1", "KEYPAD 8": upper case, in the font's range
    const char* action;  // "RAISE THE SPEED BY A HALF STEP"
};
