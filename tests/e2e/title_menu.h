// The title menu seen from outside: which item is highlighted, moving the
// highlight with real keys, and choosing an item. Later tests use
// ChooseTitleMenuItem to get past the menu into the game, and TitleMenuTest
// to start there.
#pragma once

#include <string>

#include "harness.h"

namespace e2e {

constexpr int TITLE_MENU_ITEMS = 4;
constexpr int MENU_START_NEW_GAME = 0;
constexpr int MENU_LOAD_SAVED_GAME = 1;
constexpr int MENU_EXIT_GAME = 3;
constexpr int MENU_SELECTED_COLOUR = 3;
constexpr int MENU_OTHER_COLOUR = 1;

struct MenuItem {
    const char* text;
    int y;
};
extern const MenuItem TITLE_MENU[TITLE_MENU_ITEMS];

// The highlighted item when all four items are on the screen, the highlighted
// one in colour 3 and the others in colour 1; -1 otherwise.
int ShownMenuSelection(const Image& screen, const Image& sheet);
// Whether any item is on the screen in either colour.
bool AnyMenuItemShown(const Image& screen, const Image& sheet);

bool WaitForMenuSelection(Game& game, const Image& sheet, int item, Ms timeout);
// Waits until the menu shows `from` highlighted (the menu draws a move only
// after its 201 ms wait, so it then reads keys again), taps key (XK_Up or
// XK_Down) once and waits until `to` is highlighted. False when either does
// not show within timeout: the tap is not repeated.
bool MoveMenuSelection(Game& game, const Image& sheet, unsigned long key, int from, int to, Ms timeout);
// From the shown selection, taps Up or Down until item is highlighted (each
// tap waits for the screen to show its effect), then taps Enter.
bool ChooseTitleMenuItem(Game& game, const Image& sheet, int item, Ms timeout);

// A test that starts the game at its title menu.
class TitleMenuTest : public GameTest {
protected:
    // Starts the game, with `save` as its saved game and `settings` as its
    // settings file when they are not empty, and waits for the title menu
    // with START NEW GAME highlighted; `font` is then the sheet the game
    // draws with. Failures are fatal: call it as
    // ASSERT_NO_FATAL_FAILURE(LaunchToMenu(...)).
    void LaunchToMenu(const std::string& save = "", const std::string& settings = "");

    Image font;
};

}  // namespace e2e
