// Keyboard polling, the shared debounce rule and the busy wait.
//
// Screens poll the held state of the keys they read once per pass; every key
// action is guarded by a threshold on the shared LastActionTime stamp.
#pragma once

#include <cstdint>

#include "engine/key_help.h"
#include "platform/keys.h"

// 0 on success, non-zero when Allegro cannot start.
int StartInput();
// Libraries of the window may switch the whole process to the user's locale;
// this puts number formatting and parsing back to the "C" decimal point while
// the rest of the user's locale stays.
void RestoreNumericLocale();
bool KeyDown(int vk);
// GameClock.now - LastActionTime > ms (signed); callers set the stamp.
bool DebouncePassed(int64_t ms);
// Waits on the platform timer until n ms have passed, sleeping between its
// looks at the clock, reading the window's events meanwhile. Returns early
// when the window's close button or a quit signal asks the game to end, so
// that no wait can keep the game open.
void WaitMs(uint32_t n);

// Longest sleep of a wait between two looks at its condition: short enough
// that a key or the close button is seen at once.
constexpr uint32_t WAIT_POLL_MS = 5;

// The keys the window itself takes on every screen, listed for the player
// like any screen's keys: Alt+Enter, fullscreen at the desktop's resolution
// or back to the window (platform/window.h KeyTogglesFullscreen).
constexpr int WINDOW_KEY_COUNT = 1;
extern const KeyHelp WINDOW_KEYS[WINDOW_KEY_COUNT];
