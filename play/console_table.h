// The bridge consoles, one row each: everything the rest of the game needs
// to know about a console. The screen table, the command keys, the new-game
// reset and the tutorial all read it; the ship keeps a console's operator in
// the row's slot, and the deck map's seat table names the same slot.
//
// A new console is its screen pair in consoles/, a row here, a game state, a
// slot (space/console_slot.h) and its seat on the ship deck.
#pragma once

#include <iterator>

#include "consoles/comms_console.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "engine/key_help.h"
#include "engine/screen_keys.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/console_slot.h"

// Which tutorial page lists a console's keys.
enum ConsoleTutorialPage { CONSOLE_PAGE_FIRST, CONSOLE_PAGE_MORE };

// One list of a console's keys as the tutorial shows it; a null heading for
// none.
struct ConsoleKeyList {
    const char* heading;
    const KeyHelp* keys;
    int count;
};
constexpr int CONSOLE_KEY_LISTS = 2;

struct ConsoleRow {
    int state;                    // its game state
    ConsoleSlot slot;             // where the ship keeps its operator
    void (*draw)();               // draws the whole frame
    ScreenKeysResult (*keys)();   // reads the console's keys
    const KeyHelp* toggle;        // command key that opens and closes it
    void (*reset)();              // its cursor, view or text back to the start
    void (*close)();              // what closing it with its key does besides; null for nothing
    ConsoleTutorialPage tutorialPage;
    ConsoleKeyList tutorialKeys[CONSOLE_KEY_LISTS];
};

// In the order the tutorial shows them; the toggle keys are listed in
// game-state order (app/screens.h).
inline constexpr ConsoleRow CONSOLES[] = {
    {STATE_STATUS_CONSOLE, CONSOLE_STATUS, DrawStatusConsole, HandleStatusConsoleKeys,
     ActionKeysOf(ACTION_TOGGLE_STATUS), ResetStatusConsole, nullptr, CONSOLE_PAGE_FIRST,
     {{"SHIP STATUS CONSOLE", STATUS_KEYS, STATUS_KEY_COUNT}, {}}},
    {STATE_NAVIGATION_CONSOLE, CONSOLE_NAVIGATION, DrawNavigationConsole, HandleNavigationConsoleKeys,
     ActionKeysOf(ACTION_TOGGLE_NAVIGATION), ResetNavigationConsole, nullptr, CONSOLE_PAGE_FIRST,
     {{"NAVIGATION CONSOLE", NAV_KEYS, NAV_KEY_COUNT},
      {"NAVIGATION CONSOLE, WHILE TYPING", NAV_TYPING_KEYS, NAV_TYPING_KEY_COUNT}}},
    {STATE_MANUAL_CONSOLE, CONSOLE_MANUAL, DrawManualConsole, HandleManualConsoleKeys,
     ActionKeysOf(ACTION_TOGGLE_MANUAL), ResetManualConsole, nullptr, CONSOLE_PAGE_MORE,
     {{"MANUAL CONTROL CONSOLE", MANUAL_KEYS, MANUAL_KEY_COUNT}, {}}},
    {STATE_WEAPONS_CONSOLE, CONSOLE_WEAPONS, DrawWeaponsConsole, HandleWeaponsConsoleKeys,
     ActionKeysOf(ACTION_TOGGLE_WEAPONS), ResetWeaponsConsole, nullptr, CONSOLE_PAGE_MORE,
     {{"WEAPONS CONSOLE", WEAPONS_CONSOLE_KEYS, WEAPONS_KEY_COUNT}, {}}},
    {STATE_COMMS_CONSOLE, CONSOLE_COMMS, DrawCommsConsole, HandleCommsConsoleKeys,
     ActionKeysOf(ACTION_TOGGLE_COMMS), ResetCommsConsole, CloseCommsConsole,
     CONSOLE_PAGE_MORE, {{"COMMUNICATIONS CONSOLE", COMMS_KEYS, COMMS_KEY_COUNT}, {}}},
};
constexpr int CONSOLE_COUNT = static_cast<int>(std::size(CONSOLES));

// Every slot belongs to exactly one console, and no two consoles share a
// game state.
constexpr bool ConsoleTableConsistent()
{
    for (int slot = 0; slot < CONSOLE_SLOT_COUNT; ++slot) {
        int rows = 0;
        for (const ConsoleRow& c : CONSOLES)
            rows += c.slot == slot;
        if (rows != 1)
            return false;
    }
    for (int i = 0; i < CONSOLE_COUNT; ++i)
        for (int j = i + 1; j < CONSOLE_COUNT; ++j)
            if (CONSOLES[i].state == CONSOLES[j].state)
                return false;
    return true;
}
static_assert(CONSOLE_COUNT == CONSOLE_SLOT_COUNT && ConsoleTableConsistent(),
              "one console row per slot, one game state per console");
