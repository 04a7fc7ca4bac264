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
