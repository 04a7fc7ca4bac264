#include "engine/input.h"

#include <allegro.h>

#include <clocale>
#include <cstdio>

#include "engine/game_clock.h"
#include "platform/keys.h"

int StartInput()
{
    std::printf("Starting %s 5/19/2011 input handler\n", allegro_id);
    std::fflush(stdout);
    // The keys come from the game window's events (platform/window.h): no
    // keyboard driver of Allegro's runs.
    if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    RestoreNumericLocale();
    InstallFocusTracking();
    return 0;
}

void RestoreNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool KeyDown(int vk) { return (PlatformKeyState(vk) & 0x8000) != 0; }

bool DebouncePassed(int64_t ms) { return GameClock.now - LastActionTime > ms; }

int MenuKeyToAct(const KeyHelp* keys, int count, MenuKeyRepeat& state, int64_t now, int64_t repeatMs, int* times)
{
    *times = 0;
    for (int k = 0; k < count; ++k) {
        int presses = KeyPressCount(keys[k]);
        if (presses > 0) {
            state.acting = k;
            state.actedAt = now;
            *times = presses;
            return k;
        }
    }
    // A key held without a press here was held before the screen came up:
    // it acts as if just pressed. Held state and presses are read at the
    // start of the pass alike, so a press is never counted twice.
    if (state.acting < 0 || state.acting >= count || !KeyHeld(keys[state.acting])) {
        state.acting = -1;
        for (int k = 0; k < count; ++k) {
            if (KeyHeld(keys[k])) {
                state.acting = k;
                state.actedAt = now;
                *times = 1;
                return k;
            }
        }
        return -1;
    }
    if (now - state.actedAt <= repeatMs)
        return -1;
    state.actedAt = now;
    *times = 1;
    return state.acting;
}

