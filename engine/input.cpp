/*
 * Sets up Allegro without a driver if none is present, then answers key polls from the platform's
 * key state and paces waits by its clock.
 */
#include "engine/input.h"

#include <allegro.h>

#include <clocale>
#include <cstdio>

#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/window.h"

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

void WaitMs(uint32_t n)
{
    uint32_t start = PlatformTimeMs();
    for (;;) {
        // Unsigned subtraction survives a timer wrap: start 0xFFFFFFF0 and a reading of 0x10 give
        // 32 ms.
        uint32_t passed = PlatformTimeMs() - start;
        PumpWindowEventsIfDue();
        if (passed >= n || CloseRequested())
            return;
        // Here passed is below n, so this cannot wrap; with n = 12 and 10 passed, the sleep is 2,
        // not 5.
        uint32_t left = n - passed;
        SleepMs(left < WAIT_POLL_MS ? left : WAIT_POLL_MS);
    }
}

const KeyHelp WINDOW_KEYS[WINDOW_KEY_COUNT] = {
    OneKey(VKEY_ENTER, "ALT AND ENTER", "FULLSCREEN, OR BACK TO THE WINDOW"),
};
