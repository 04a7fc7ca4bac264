#include "app/screens.h"

#include "deckmap/deck_map_screen.h"
#include "play/game_state.h"
#include "screens/character_sheet.h"
#include "screens/end_screen.h"
#include "space/space_keys.h"
#include "space/space_view.h"

namespace {

ScreenKeysResult CharacterSheetKeys() { return SCREEN_KEYS_COMMAND_KEYS; }

// The end screen's choice becomes the main loop's request; no command keys there.
ScreenKeysResult EndOfBattleKeys()
{
    if (UpdateEndScreen() == END_SCREEN_TITLE_MENU)
        TitleRequested = true;
    return SCREEN_KEYS_DONE;
}


constexpr int SCREEN_COUNT = CONSOLE_COUNT + 4;

// The space view and the deck map, the consoles of the console table, then
// the character sheet and the end screen.
constexpr std::array<ScreenRow, SCREEN_COUNT> BuildScreens()
{
    std::array<ScreenRow, SCREEN_COUNT> rows{};
    int n = 0;
    rows[n++] = {STATE_SPACE_VIEW, DrawSpaceView, HandleSpaceKeys, nullptr, nullptr};
    rows[n++] = {STATE_DECK_MAP, DrawDeckMapScreen, UpdateDeckMapScreen, nullptr, nullptr};
    for (const ConsoleRow& console : CONSOLES)
        rows[n++] = {console.state, console.draw, console.keys, console.toggle, &console,
                     console.state == STATE_NAVIGATION_CONSOLE ? NavigationConsoleWaiting : nullptr};
    rows[n++] = {STATE_CHARACTER_SHEET, DrawCharacterSheet, CharacterSheetKeys, SHEET_TOGGLE_KEY, nullptr};
    rows[n++] = {STATE_END_SCREEN, DrawEndScreen, EndOfBattleKeys, nullptr, nullptr};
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
    for (const ScreenRow& row : SCREENS)
        if (row.toggle && KeyHelpHas(*row.toggle, vk))
            return &row;
    return nullptr;
}
