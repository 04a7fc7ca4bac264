// One action's keys as the player is told about them: the key codes the
// screen's handler polls, the keys' name as the game writes it, and what the
// action does. The one table of them is engine/actions.h; the screens poll
// the codes from it, so the tutorial and the README can never name a key the
// game does not take.
#pragma once

struct KeyHelp {
    int vk;              // the code the handler polls; the first of a run
    int lastVk;          // the last code of a run handled alike (F1 TO F12); vk for one key
    const char* key;     // "UP", "F1 TO F12": upper case, in the font's range
    const char* action;  // "RAISE THE SPEED HALF A STEP"
    // Single keys that do the same, 0 for none (the detector's three keys).
    int otherVks[2] = {0, 0};
};

constexpr KeyHelp OneKey(int vk, const char* key, const char* action)
{
    return KeyHelp{vk, vk, key, action};
}

constexpr KeyHelp KeyRun(int firstVk, int lastVk, const char* key, const char* action)
{
    return KeyHelp{firstVk, lastVk, key, action};
}

constexpr KeyHelp ThreeKeys(int vk, int secondVk, int thirdVk, const char* key, const char* action)
{
    return KeyHelp{vk, vk, key, action, {secondVk, thirdVk}};
}

// The first code of the row that is held, or 0 when none is.
int HeldKeyCode(const KeyHelp& key);
// How many times the row's codes went down before this pass (platform/keys.h
// KeyPresses), summed over the run and the other keys.
int KeyPressCount(const KeyHelp& key);
// True when a code of the row is held.
inline bool KeyHeld(const KeyHelp& key) { return HeldKeyCode(key) != 0; }
// True when vk is one of the row's codes.
bool KeyHelpHas(const KeyHelp& key, int vk);
