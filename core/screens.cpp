/*
 * Builds the table of screens at compile time; the two lookups search it from the top, by game
 * state or by key.
 */
#include "core/screens.h"

#include "core/game_state.h"
#include "deckmap/deck_map_screen.h"
#include "screens/character_sheet.h"
#include "space/space_view.h"

namespace {

// The sheet has no keys of its own, so each pass goes on to the command keys.
ScreenKeysResult RunCharacterSheet()
{
    DrawCharacterSheet();
    return SCREEN_KEYS_COMMAND_KEYS;
}

// Must match the rows BuildScreens fills: one short stops the build, one over leaves a row with
// state 0.
constexpr int SCREEN_COUNT = CONSOLE_COUNT + 3;

// The space view and the deck map, the consoles of the console table, then
// the character sheet.
constexpr std::array<ScreenRow, SCREEN_COUNT> BuildScreens()
{
    std::array<ScreenRow, SCREEN_COUNT> rows{};
    int n = 0;
    rows[n++] = {STATE_SPACE_VIEW, RunSpaceViewScreen, nullptr, nullptr};
    rows[n++] = {STATE_DECK_MAP, RunDeckMapScreen, nullptr, nullptr};
    // By reference, so that the stored addresses point into CONSOLES and not at a loop copy.
    for (const ConsoleRow& console : CONSOLES)
        rows[n++] = {console.state, console.run, &console.toggle, &console};
    rows[n++] = {STATE_CHARACTER_SHEET, RunCharacterSheet, &SHEET_TOGGLE_KEY, nullptr};
    return rows;
}

constexpr std::array<ScreenRow, SCREEN_COUNT> SCREENS = BuildScreens();

}  // namespace

const ScreenRow* ScreenForState(int state)
{
    for (const ScreenRow& row : SCREENS)
        if (row.state == state)
            return &row;
    return nullptr;
}

const ScreenRow* ScreenOpenedBy(int vk)
{
    // Both ends of the key range count; rows without a toggle are skipped.
    for (const ScreenRow& row : SCREENS)
        if (row.toggle && vk >= row.toggle->vk && vk <= row.toggle->lastVk)
            return &row;
    return nullptr;
}
