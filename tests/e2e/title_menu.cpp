/*
 * Finds the title menu's selection by matching its item texts on the screen in two colours, and
 * steers the menu with key taps. Waits repeat that reading until the wanted item shows, so a key
 * is tapped only once the previous step is visible. The launch helper ends in the same wait,
 * leaving the menu ready for keys.
 */
#include "title_menu.h"

#include <X11/keysym.h>

#include "screen_text.h"

namespace e2e {

// The order must match the MENU_ constants, which index this table; index 3 is EXIT GAME at y 444.
const MenuItem TITLE_MENU[TITLE_MENU_ITEMS] = {
    {"START NEW GAME", 348},
    {"LOAD SAVED GAME", 380},
    {"VIEW TUTORIAL", 412},
    {"EXIT GAME", 444},
};

namespace {

// A game starts in a few seconds; a busy machine may take many times that.
const Ms START_TIMEOUT = Seconds(30);

bool ItemShown(const Image& screen, const Image& sheet, int item, int colour)
{
    const MenuItem& m = TITLE_MENU[item];
    return TextShown(screen, sheet, m.text, CentredTextX(m.text), m.y, colour);
}

}  // namespace

int ShownMenuSelection(const Image& screen, const Image& sheet)
{
    int selected = -1;
    for (int i = 0; i < TITLE_MENU_ITEMS; ++i) {
        if (ItemShown(screen, sheet, i, MENU_SELECTED_COLOUR)) {
            // A second highlighted item makes the reading ambiguous, so it counts as no selection.
            if (selected >= 0)
                return -1;
            selected = i;
        } else if (!ItemShown(screen, sheet, i, MENU_OTHER_COLOUR)) {
            return -1;
        }
    }
    return selected;
}

bool AnyMenuItemShown(const Image& screen, const Image& sheet)
{
    for (int i = 0; i < TITLE_MENU_ITEMS; ++i) {
        if (ItemShown(screen, sheet, i, MENU_SELECTED_COLOUR) || ItemShown(screen, sheet, i, MENU_OTHER_COLOUR))
            return true;
    }
    return false;
}

bool WaitForMenuSelection(Game& game, const Image& sheet, int item, Ms timeout)
{
    // Pass an item from 0 to 3: -1 would match a screen without a complete menu.
    return game.WaitForScreen([&](const Image& s) { return ShownMenuSelection(s, sheet) == item; }, timeout);
}

bool MoveMenuSelection(Game& game, const Image& sheet, unsigned long key, int from, int to, Ms timeout)
{
    if (!WaitForMenuSelection(game, sheet, from, timeout))
        return false;
    game.Tap(key);
    return WaitForMenuSelection(game, sheet, to, timeout);
}

bool ChooseTitleMenuItem(Game& game, const Image& sheet, int item, Ms timeout)
{
    int shown = -1;
    if (!game.WaitForScreen(
            [&](const Image& s) {
                shown = ShownMenuSelection(s, sheet);
                return shown >= 0;
            },
            timeout))
        return false;
    // Steps straight towards the item without wrapping: from 0 to 3 it taps Down three times. The
    // timeout applies to each wait, not to the whole call.
    while (shown != item) {
        int next = shown < item ? shown + 1 : shown - 1;
        if (!MoveMenuSelection(game, sheet, shown < item ? XK_Down : XK_Up, shown, next, timeout))
            return false;
        shown = next;
    }
    game.Tap(XK_Return);
    // Enter's effect is not awaited; the caller must wait for the next screen.
    return true;
}

void TitleMenuTest::LaunchToMenu(const std::string& save, const std::string& settings)
{
    GameOptions options;
    font = FontSheetFor(options);
    if (!save.empty())
        options.files["vantrell.sav"] = save;
    if (!settings.empty())
        options.files["config/vantrell/settings.ini"] = settings;
    // A fatal failure inside Launch returns only from Launch; the macro stops this method too,
    // before game is used.
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, START_TIMEOUT)) << game->Describe();
}

}  // namespace e2e
