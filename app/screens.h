// The screens of the running game, one row per game state: what the main loop
// runs for it, and, for a screen the command keys open and close, its key and
// the console whose operator must be seated for it to open.
//
// The consoles' rows come from the console table (play/console_table.h); a
// new console is a row there, not here.
#pragma once

#include <array>

#include "engine/key_help.h"
#include "engine/screen_keys.h"
#include "play/console_table.h"

struct ScreenRow {
    int state;
    void (*draw)();              // draws the whole frame into the back buffer
    ScreenKeysResult (*keys)();  // one pass of the screen's own keys and rules
    const KeyHelp* toggle;       // command key that opens and closes it; null for none
    const ConsoleRow* console;   // the console it is, null for a screen nobody needs to sit at
    // True while the screen holds the whole game still (a console's short
    // wait): no simulation and no keys meanwhile. Null for never.
    bool (*holdsGame)() = nullptr;
};

inline constexpr const KeyHelp* SHEET_TOGGLE_KEY = ActionKeysOf(ACTION_TOGGLE_SHEET);

// The toggle keys of the screens that have one, as the tutorial lists them:
// the consoles' in game-state order, then the character sheet's.
inline constexpr const KeyHelp* SCREEN_TOGGLE_KEYS = ActionGroupKeys(GROUP_SCREEN_TOGGLES);
inline constexpr int SCREEN_TOGGLE_KEY_COUNT = ActionGroupSize(GROUP_SCREEN_TOGGLES);

constexpr bool TogglesInStateOrder()
{
    for (const ConsoleRow& c : CONSOLES)
        if (c.toggle != SCREEN_TOGGLE_KEYS + (c.state - STATE_STATUS_CONSOLE))
            return false;
    return SCREEN_TOGGLE_KEY_COUNT == CONSOLE_COUNT + 1 && SHEET_TOGGLE_KEY == SCREEN_TOGGLE_KEYS + CONSOLE_COUNT;
}
static_assert(TogglesInStateOrder(), "the toggle keys follow the game states, the sheet's last");

// The row of a game state, or null for a state without a screen.
const ScreenRow* ScreenForState(int state);
// The row a command key opens, or null.
const ScreenRow* ScreenOpenedBy(int vk);
