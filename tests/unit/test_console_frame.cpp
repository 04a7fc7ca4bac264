// What the five consoles share, over real main-loop passes: each opens with
// its key once a crew member sits at it and draws the console picture with
// its centred title; the button lights are one table, so a light left on by
// one console goes out in the next console that draws that index.
#include <gtest/gtest.h>

#include "consoles/comms_console.h"
#include "consoles/console_frame.h"
#include "crew/crew.h"
#include "engine/images.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

class ConsoleFrameTest : public ConsoleTest {};

}  // namespace

TEST_F(ConsoleFrameTest, EachConsoleOpensWithItsKeyAndShowsItsTitle)
{
    struct Case {
        ConsoleSlot field;
        int key;
        int state;
        const char* title;
    };
    const Case cases[] = {
        {CONSOLE_STATUS, VKEY_S, STATE_STATUS_CONSOLE, "SHIP STATUS CONSOLE"},
        {CONSOLE_COMMS, VKEY_C, STATE_COMMS_CONSOLE, "COMMUNICATIONS CONSOLE"},
        {CONSOLE_NAVIGATION, VKEY_N, STATE_NAVIGATION_CONSOLE, "NAVIGATION CONSOLE"},
        {CONSOLE_WEAPONS, VKEY_W, STATE_WEAPONS_CONSOLE, "WEAPONS CONSOLE"},
        {CONSOLE_MANUAL, VKEY_M, STATE_MANUAL_CONSOLE, "MANUAL CONTROL CONSOLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        OpenConsole(c.field, c.key, c.state);
        PassAfter(1);
        EXPECT_TRUE(TextAt(c.title, CentredX(c.title, 800), 45, CONSOLE_TEXT));
        EXPECT_TRUE(RegionShows(0, 0, GetImage(IMAGE_CONSOLE), 0, 0, 800, 40)) << "the console picture";
        TapAfter(250, c.key);
        EXPECT_EQ(GameState, STATE_SPACE_VIEW) << "its own key closes it";
    }
}

TEST_F(ConsoleFrameTest, NavigationGridFillsSixteenBySixteenCells)
{
    OpenConsole(CONSOLE_NAVIGATION, VKEY_N, STATE_NAVIGATION_CONSOLE);
    PassAfter(1);
    ClientGraphic* controls = GetImage(IMAGE_CONTROLS);
    // Away from the NO INFORMATION line along the top row, every cell shows
    // the grid picture whole.
    const int cells[][2] = {{0, 15}, {5, 0}, {5, 7}, {15, 0}, {15, 7}, {15, 15}};
    for (const auto& cell : cells)
        EXPECT_TRUE(RegionShows(200 + 25 * cell[1], 70 + 25 * cell[0], controls, 42, 18, 25, 25))
            << "row " << cell[0] << ", column " << cell[1];
    EXPECT_FALSE(RegionShows(200 + 25 * 16, 70, controls, 42, 18, 25, 25)) << "sixteen columns, no more";
}

TEST_F(ConsoleFrameTest, ALightLeftOnGoesOutInTheNextConsoleThatDrawsItsIndex)
{
    ASSERT_NO_FATAL_FAILURE(SeatOperator(1, CONSOLE_STATUS));
    OpenConsole(CONSOLE_COMMS, VKEY_C, STATE_COMMS_CONSOLE);
    TapAfter(201, VKEY_ENTER);  // lights index 2, which the comms console never draws
    ASSERT_TRUE(ConsoleButtonLit[2]);
    PassAfter(500);
    EXPECT_TRUE(ConsoleButtonLit[2]) << "the comms console leaves index 2 alone";
    // On to the status console, which draws in the pass that opens it.
    TapAfter(1, VKEY_S);
    ASSERT_EQ(GameState, STATE_STATUS_CONSOLE);
    EXPECT_FALSE(ConsoleButtonLit[2]);
    SheetRect unlit = ConsoleButtonPicture(BUTTON_SMALL, false);
    EXPECT_TRUE(RegionShows(285, 523, GetImage(IMAGE_STATUS), unlit.left, unlit.top, unlit.Width(), unlit.Height()));
}
