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

// Virtual-key codes, the one list of the key codes the game polls.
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
    VKEY_A = 65,
    VKEY_C = 67,
    VKEY_I = 73,
    VKEY_M = 77,
    VKEY_N = 78,
    VKEY_P = 80,
    VKEY_S = 83,
    VKEY_T = 84,
    VKEY_W = 87,
    VKEY_Z = 90,
    VKEY_PAD_1 = 97,  // keypad digits 0..9 are 96..105
    VKEY_PAD_PLUS = 107,
    VKEY_PAD_MINUS = 109,
    VKEY_F1 = 112,  // F1..F12 are 112..123
    VKEY_PLUS = 187,
    VKEY_COMMA = 188,
    VKEY_MINUS = 189,
    VKEY_STOP = 190,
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
