// One key of a screen as the player is told about it: the key codes the
// screen's handler polls, the key's name as the game writes it, and what it
// does. Screens keep their keys in tables of these and poll the codes from
// the same tables, so the tutorial and the README can never name a key the
// game does not take.
#pragma once

struct KeyHelp {
    int vk;              // the code the handler polls; the first of a run
    int lastVk;          // the last code of a run handled alike (F1 TO F12); vk for one key
    const char* key;     // "UP", "F1 TO F12": upper case, in the font's range
    const char* action;  // "RAISE THE SPEED HALF A STEP"
};

constexpr KeyHelp OneKey(int vk, const char* key, const char* action)
{
    return KeyHelp{vk, vk, key, action};
}

constexpr KeyHelp KeyRun(int firstVk, int lastVk, const char* key, const char* action)
{
    return KeyHelp{firstVk, lastVk, key, action};
}

// The first code of the row that is held, or 0 when none is.
int HeldKeyCode(const KeyHelp& key);
// How many times the row's codes went down before this pass (platform/keys.h
// KeyPresses), summed over the run.
int KeyPressCount(const KeyHelp& key);
// True when a code of the row is held.
inline bool KeyHeld(const KeyHelp& key) { return HeldKeyCode(key) != 0; }
