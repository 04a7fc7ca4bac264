// Keyboard polling, the shared debounce rule and the busy wait.
//
// Screens poll the held state of the keys they read once per pass; every key
// action is guarded by a threshold on the shared LastActionTime stamp.
#pragma once

#include <cstdint>

#include "engine/actions.h"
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

// The menus' key rule (title menu, options, tutorial): a key acts once for
// every press, however quick, and again every repeatMs while it is held.
// Only the key that acted last repeats; another key acts on its press.
struct MenuKeyRepeat {
    int acting = -1;      // index of the key that acted last; -1 for none
    int64_t actedAt = 0;  // when it did, on the clock the caller passes
};
// The index of the key of keys[0..count) that acts in this pass (the first
// with presses, else the repeating one) and in *times how often; -1 for none.
int MenuKeyToAct(const KeyHelp* keys, int count, MenuKeyRepeat& state, int64_t now, int64_t repeatMs, int* times);

// The keys the window itself takes on every screen, listed for the player
// like any screen's keys: Alt+Enter, fullscreen at the desktop's resolution
// or back to the window (platform/window.h KeyTogglesFullscreen).
constexpr int WINDOW_KEY_COUNT = 1;
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* WINDOW_KEYS = ActionGroupKeys(GROUP_WINDOW);
static_assert(WINDOW_KEY_COUNT == ActionGroupSize(GROUP_WINDOW), "one key row per action");
