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
    // Single codes that do the same, 0 for none: the detector's other keys,
    // and the game controller's buttons and stick directions.
    static constexpr int OTHER_LIMIT = 3;
    int otherVks[OTHER_LIMIT] = {0, 0, 0};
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
    return KeyHelp{vk, vk, key, action, {secondVk, thirdVk, 0}};
}

// An action of a game controller's alone: no key, its button and its stick
// direction (named on screen by the first).
constexpr KeyHelp PadOnly(int button, int stick, const char* action)
{
    return KeyHelp{0, 0, "", action, {button, stick, 0}};
}

// The same keys, and besides them the codes given (a pad's buttons and stick
// directions), in the free places of otherVks.
constexpr KeyHelp AlsoBy(KeyHelp keys, int code, int secondCode = 0)
{
    const int codes[2] = {code, secondCode};
    int next = 0;
    for (int i = 0; i < KeyHelp::OTHER_LIMIT && next < 2; ++i) {
        if (keys.otherVks[i] == 0) {
            keys.otherVks[i] = codes[next];
            ++next;
        }
    }
    // More codes than places: a compile error where the table is built.
    if (next < 2 && codes[next] != 0)
        throw "a key row holds at most KeyHelp::OTHER_LIMIT other codes";
    return keys;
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
// The row's keys as the player is told about them now: after a game
// controller's input the name of its first pad button or stick direction
// (platform/input_names.h), else the keys' words (key).
const char* KeyShown(const KeyHelp& key);
