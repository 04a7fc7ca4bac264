// Asynchronous key state of the platform layer.
//
// The game polls keys by Windows-style virtual-key codes. This layer answers
// such a poll from Allegro's keyboard driver (the key[] array filled by
// install_keyboard) through a fixed table from virtual-key codes to Allegro key
// codes. The result follows the asynchronous key-state convention: bit 0x8000
// set while the key is held.
//
// Keys count only while the game window has the keyboard focus; keys typed
// into other windows never reach the game.
//
// Tests switch the layer to scripted keys: keys pressed and released by the
// test, optionally at given times of the manual clock (platform/clock.h), so
// that a key can go down while the game sits in a busy wait.
#pragma once

#include <cstdint>

// Virtual-key codes, the one list of the key codes the game polls and the
// keyboard table answers for.
enum VirtualKey {
    VKEY_BACKSPACE = 8,
    VKEY_TAB = 9,
    VKEY_ENTER = 13,
    VKEY_SHIFT = 16,
    VKEY_CONTROL = 17,
    VKEY_ALT = 18,
    VKEY_ESCAPE = 27,
    VKEY_SPACE = 32,
    VKEY_PAGE_UP = 33,
    VKEY_PAGE_DOWN = 34,
    VKEY_END = 35,
    VKEY_HOME = 36,
    VKEY_LEFT = 37,
    VKEY_UP = 38,
    VKEY_RIGHT = 39,
    VKEY_DOWN = 40,
    VKEY_INSERT = 45,
    VKEY_DELETE = 46,
    // Digits are their characters, so VKEY_0 + n is digit n.
    VKEY_0 = 48, VKEY_1, VKEY_2, VKEY_3, VKEY_4, VKEY_5, VKEY_6, VKEY_7, VKEY_8, VKEY_9,
    // Letters are their capitals ('A' is VKEY_A).
    VKEY_A = 65, VKEY_B, VKEY_C, VKEY_D, VKEY_E, VKEY_F, VKEY_G, VKEY_H, VKEY_I, VKEY_J, VKEY_K, VKEY_L, VKEY_M,
    VKEY_N, VKEY_O, VKEY_P, VKEY_Q, VKEY_R, VKEY_S, VKEY_T, VKEY_U, VKEY_V, VKEY_W, VKEY_X, VKEY_Y, VKEY_Z,
    VKEY_PAD_0 = 96, VKEY_PAD_1, VKEY_PAD_2, VKEY_PAD_3, VKEY_PAD_4, VKEY_PAD_5, VKEY_PAD_6, VKEY_PAD_7,
    VKEY_PAD_8, VKEY_PAD_9,
    VKEY_PAD_MULTIPLY = 106,
    VKEY_PAD_PLUS = 107,
    VKEY_PAD_MINUS = 109,
    VKEY_PAD_DECIMAL = 110,
    VKEY_PAD_DIVIDE = 111,
    VKEY_F1 = 112, VKEY_F2, VKEY_F3, VKEY_F4, VKEY_F5, VKEY_F6, VKEY_F7, VKEY_F8, VKEY_F9, VKEY_F10, VKEY_F11,
    VKEY_F12,
    VKEY_SEMICOLON = 186,
    VKEY_PLUS = 187,  // the = and + key
    VKEY_COMMA = 188,
    VKEY_MINUS = 189,
    VKEY_STOP = 190,
    VKEY_SLASH = 191,
    VKEY_BACKQUOTE = 192,
    VKEY_OPEN_BRACKET = 219,
    VKEY_BACKSLASH = 220,
    VKEY_CLOSE_BRACKET = 221,
    VKEY_QUOTE = 222,
};

// Held state of one virtual key: 0x8000 when held, else 0.
uint16_t PlatformKeyState(int vk);

// The Allegro key codes a virtual key maps to; fills up to two codes and
// returns how many (0 for a code the table does not know).
int AllegroKeysForVirtualKey(int vk, int codes[2]);

// Installed by StartInput once Allegro's keyboard runs: tracks the window focus
// through Allegro's display-switch callbacks.
void InstallFocusTracking();
void SetWindowFocused(bool focused);
bool WindowFocused();

// --- test control -----------------------------------------------------------
void UseScriptedKeys();   // keys come from PressKey/ReleaseKey/ScheduleKey
void UseAllegroKeys();    // keys come from the keyboard driver (the default)
void PressKey(int vk);
void ReleaseKey(int vk);
void ReleaseAllKeys();    // also drops scheduled key changes
// A key change that takes effect once the manual clock reads atMs or later.
void ScheduleKey(int vk, bool down, uint32_t atMs);
