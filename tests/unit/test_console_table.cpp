// The console table is the one place a console is named; the screen table,
// the seats on the ship deck, the toggle keys and the tutorial must each find
// every console of it, and only once. A console added to the table but
// forgotten in one of those places (no seat, no tutorial list, a key that
// opens another screen) fails here rather than in play.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.h"
#include "app/tutorial_pages.h"
#include "deckmap/crew_movement.h"
#include "play/console_table.h"
#include "screens/tutorial.h"

namespace {

int SeatsOf(ConsoleSlot slot)
{
    int seats = 0;
    for (const ConsoleSeat& seat : CONSOLE_SEATS)
        seats += seat.slot == slot;
    return seats;
}

// How often the tutorial pages show this key list for this game state.
int TutorialListings(const ConsoleKeyList& list, int state)
{
    int found = 0;
    const TutorialPage* pages = TutorialPages();
    for (int p = 0; p < TutorialPageCount(); ++p)
        for (int l = 0; l < pages[p].listCount; ++l) {
            const TutorialKeyList& shown = pages[p].lists[l];
            found += shown.keys == list.keys && shown.count == list.count && shown.gameState == state &&
                     std::string(shown.heading) == list.heading;
        }
    return found;
}

int ToggleListings(const KeyHelp& toggle)
{
    int found = 0;
    for (int k = 0; k < SCREEN_TOGGLE_KEY_COUNT; ++k) {
        const KeyHelp& key = SCREEN_TOGGLE_KEYS[k];
        found += key.vk == toggle.vk && std::string(key.action) == toggle.action;
    }
    return found;
}

TEST(ConsoleTable, EveryConsoleIsFoundOnceByEachPlaceThatNeedsIt)
{
    for (const ConsoleRow& console : CONSOLES) {
        SCOPED_TRACE(console.toggle->action);
        EXPECT_EQ(SeatsOf(console.slot), 1) << "one seat on the ship deck";

        const ScreenRow* screen = ScreenForState(console.state);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->console, &console);
        EXPECT_EQ(screen->draw, console.draw);
        EXPECT_EQ(screen->keys, console.keys);
        EXPECT_EQ(ScreenOpenedBy(console.toggle->vk), screen) << "its key opens its own screen";
        EXPECT_EQ(ToggleListings(*console.toggle), 1) << "its key is listed once with the toggle keys";

        int lists = 0;
        for (const ConsoleKeyList& list : console.tutorialKeys) {
            if (!list.heading)
                continue;
            ++lists;
            EXPECT_EQ(TutorialListings(list, console.state), 1) << list.heading;
        }
        EXPECT_GE(lists, 1) << "the tutorial lists its keys";
    }
}

TEST(ConsoleTable, TheToggleKeysRunInGameStateOrderWithTheSheetLast)
{
    int previous = 0;
    for (int k = 0; k + 1 < SCREEN_TOGGLE_KEY_COUNT; ++k) {
        const ScreenRow* screen = ScreenOpenedBy(SCREEN_TOGGLE_KEYS[k].vk);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->console, nullptr);
        EXPECT_GT(screen->state, previous);
        previous = screen->state;
    }
    const ScreenRow* sheet = ScreenOpenedBy(SCREEN_TOGGLE_KEYS[SCREEN_TOGGLE_KEY_COUNT - 1].vk);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->console, nullptr) << "the character sheet needs nobody seated";
}

}  // namespace
