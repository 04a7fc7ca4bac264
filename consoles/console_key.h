// The key branch every console writes for each of its keys: while the key is
// held and the debounce has passed, light the key's button, do what the key
// does and stamp the shared LastActionTime. A held key that is held back
// (debounce, or a console that does not take it just now) still counts as
// handled, so the command keys do not run in that pass.
#pragma once

#include <cstdint>

#include "consoles/console_frame.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/key_help.h"

// For a key that lights no button.
constexpr int NO_CONSOLE_LIGHT = -1;

// True when the key is held, whether or not it acted. The action runs only
// when takes is true and more than debounceMs have passed since the last
// accepted action; light (a button index, or NO_CONSOLE_LIGHT) is lit first.
template <class Action>
bool ConsoleKey(const KeyHelp& key, int64_t debounceMs, int light, Action&& act, bool takes = true)
{
    if (!KeyHeld(key))
        return false;
    if (takes && DebouncePassed(debounceMs)) {
        if (light != NO_CONSOLE_LIGHT)
            LightConsoleButton(light);
        act();
        LastActionTime = GameClock.now;
    }
    return true;
}
