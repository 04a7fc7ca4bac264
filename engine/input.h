// Keyboard polling, the shared debounce rule and the busy wait.
//
// Screens poll the held state of the keys they read once per pass; every key
// action is guarded by a threshold on the shared LastActionTime stamp.
#pragma once

#include <cstdint>

// Virtual-key codes the game reads.
enum VirtualKey {
    VKEY_BACKSPACE = 8,
    VKEY_ENTER = 13,
    VKEY_SHIFT = 16,
    VKEY_CONTROL = 17,
    VKEY_ESCAPE = 27,
    VKEY_SPACE = 32,
    VKEY_PAGE_UP = 33,
    VKEY_PAGE_DOWN = 34,
    VKEY_HOME = 36,
    VKEY_LEFT = 37,
    VKEY_UP = 38,
    VKEY_RIGHT = 39,
    VKEY_DOWN = 40,
    VKEY_INSERT = 45,
    VKEY_DELETE = 46,
    VKEY_0 = 48,  // digits 0..9 are 48..57, letters A..Z 65..90
    VKEY_C = 67,
    VKEY_I = 73,
    VKEY_M = 77,
    VKEY_N = 78,
    VKEY_P = 80,
    VKEY_S = 83,
    VKEY_T = 84,
    VKEY_W = 87,
    VKEY_PAD_1 = 97,  // keypad digits 0..9 are 96..105
    VKEY_PAD_PLUS = 107,
    VKEY_PAD_MINUS = 109,
    VKEY_F1 = 112,  // F1..F12 are 112..123
    VKEY_PLUS = 187,
    VKEY_COMMA = 188,
    VKEY_MINUS = 189,
    VKEY_STOP = 190,
};

// 0 on success, non-zero when the keyboard driver cannot start.
int StartInput();
// The keyboard driver switches the whole process to the user's locale; this
// puts number formatting and parsing back to the "C" decimal point while the
// rest of the user's locale stays.
void RestoreNumericLocale();
bool KeyDown(int vk);
// GameClock.now - LastActionTime > ms (signed); callers set the stamp.
bool DebouncePassed(int64_t ms);
// Busy wait on the platform timer until n ms have passed.
void WaitMs(uint32_t n);
