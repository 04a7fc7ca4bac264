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

inline constexpr KeyHelp SHEET_TOGGLE_KEY = OneKey(VKEY_I, "I", "THE CREW'S CHARACTER SHEET, OPEN OR CLOSE");

// The consoles' toggle keys in game-state order, then the character sheet's.
constexpr std::array<KeyHelp, CONSOLE_COUNT + 1> ScreenToggleKeys()
{
    std::array<KeyHelp, CONSOLE_COUNT + 1> keys{};
    int n = 0;
    for (int lowest = 0; n < CONSOLE_COUNT; ++n) {
        const ConsoleRow* next = nullptr;
        for (const ConsoleRow& c : CONSOLES)
            if (c.state > lowest && (!next || c.state < next->state))
                next = &c;
        keys[n] = next->toggle;
        lowest = next->state;
    }
    keys[n] = SHEET_TOGGLE_KEY;
    return keys;
}

// The toggle keys of the screens that have one, as the tutorial lists them.
inline constexpr std::array<KeyHelp, CONSOLE_COUNT + 1> SCREEN_TOGGLE_KEYS = ScreenToggleKeys();
inline constexpr int SCREEN_TOGGLE_KEY_COUNT = static_cast<int>(SCREEN_TOGGLE_KEYS.size());

// The row of a game state, or null for a state without a screen.
const ScreenRow* ScreenForState(int state);
// The row a command key opens, or null.
const ScreenRow* ScreenOpenedBy(int vk);
