// Keyboard polling, the shared debounce rule and the busy wait.
//
// Screens poll the held state of the keys they read once per pass; every key
// action is guarded by a threshold on the shared LastActionTime stamp.
#pragma once

#include <cstdint>

#include "platform/keys.h"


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
