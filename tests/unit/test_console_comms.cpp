// The communications console over real main-loop passes: the list view with
// its rows, lines and frames, paging through seven messages, the single view,
// a sender without a picture, and the empty list.
#include <gtest/gtest.h>

#include <string>

#include "consoles/comms_console.h"
#include "consoles/console_frame.h"
#include "engine/images.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

// Packed as 0xRRGGBB, the layout the colours from ColourAt are compared in. The match is exact, so
// a shade off by one does not count as a line.
const uint32_t GREEN = 0x00C800;  // (0, 200, 0)

class CommsConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        // A skip inside the base SetUp returns only from that function, so this one has to ask and
        // leave by itself before it uses the console.
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        OpenConsole(CONSOLE_COMMS, VKEY_C, STATE_COMMS_CONSOLE);
        // The operator's report of sitting down is not one of the messages
        // these tests page through.
        ResetMessages();
    }

    // Posts messages "MESSAGE 1" (oldest) to "MESSAGE n" (newest), sender
    // 3 + (i % 6), colour i % 7.
    static void PostNumbered(int n)
    {
        // Message 7 gets sender 4 and colour 0. Senders stay within 3 to 8, and ExpectRow repeats
        // both formulas, so change them together.
        for (int i = 1; i <= n; ++i)
            PostMessage("MESSAGE " + std::to_string(i), 3 + i % 6, i % 7);
    }

    static bool Green(int x, int y) { return ColourAt(x, y) == GREEN; }

    // A green line from (x1, y) to (x2, y), inclusive.
    static bool HorizontalLine(int x1, int x2, int y)
    {
        // One pixel of another colour fails the whole line. Both ends are checked, so lines that
        // meet share their corner pixel.
        for (int x = x1; x <= x2; ++x)
            if (!Green(x, y))
                return false;
        return true;
    }
    static bool VerticalLine(int x, int y1, int y2)
    {
        for (int y = y1; y <= y2; ++y)
            if (!Green(x, y))
                return false;
        return true;
    }

    // Row r shows message number n: its sender's picture and its text.
    void ExpectRow(int r, int n)
    {
        // Rows are 82 pixels apart: row 4 starts at 414 and its lower edge is 496, the y the tests
        // probe for the closing line.
        int y = 86 + 82 * r;
        SheetRect p = SenderPicture(3 + n % 6);
        // The top row's picture loses its last column under the frame line.
        int w = (p.right - p.left) - (r == 0 ? 1 : 0);
        EXPECT_TRUE(RegionShows(160, y + 4, GetImage(IMAGE_PICTURES), p.left, p.top, w, p.bottom - p.top)) << "row " << r;
        EXPECT_TRUE(TextAt("MESSAGE " + std::to_string(n), 221, y + 4, n % 7)) << "row " << r;
    }
};

}  // namespace

TEST_F(CommsConsoleTest, SevenMessagesFromTheNewestShowFiveRowsTheLastOpen)
{
    PostNumbered(7);
    PassAfter(1);
    for (int r = 0; r < 5; ++r) {
        // With the list at the newest message, row r holds message 7 - r: 7 down to 3. Messages 2
        // and 1 are left over, which is why the last row stays open.
        ExpectRow(r, 7 - r);
        int y = 86 + 82 * r;
        EXPECT_TRUE(HorizontalLine(156, 636, y)) << "top of row " << r;
        EXPECT_TRUE(VerticalLine(156, y, y + 82)) << "left of row " << r;
        EXPECT_TRUE(VerticalLine(636, y, y + 82)) << "right of row " << r;
    }
    EXPECT_TRUE(HorizontalLine(159, 217, 89) && HorizontalLine(159, 217, 165)) << "the top picture's frame";
    EXPECT_TRUE(VerticalLine(159, 89, 165) && VerticalLine(217, 89, 165));
    EXPECT_FALSE(Green(400, 496)) << "older messages follow: the fifth row is open";
    // The background pixel has the same coordinates in the image as on the screen.
    EXPECT_TRUE(RegionShows(400, 496, GetImage(IMAGE_CONSOLE), 400, 496, 1, 1));
    SaveScreenshot("comms");
}

TEST_F(CommsConsoleTest, PagingDownTwiceShowsTheOldestFiveClosedAndWithoutTopLines)
{
    PostNumbered(7);
    // A debounce needs more than its threshold, hence gaps such as 101 and 201 ms: 200 ms after
    // the stamp would still fail a 200 ms rule.
    TapAfter(101, VKEY_DOWN);
    TapAfter(101, VKEY_DOWN);
    TapAfter(101, VKEY_DOWN);
    TapAfter(101, VKEY_DOWN);
    TapAfter(101, VKEY_DOWN);
    TapAfter(101, VKEY_DOWN);
    EXPECT_EQ(MessageScroll, 6) << "Down stops at the oldest message";
    // MessageScroll counts back from the newest message. Four steps up from 6 give 2, so the top
    // row is message 7 - 2 = 5 and the fifth is message 1, the oldest.
    for (int i = 0; i < 4; ++i)
        TapAfter(101, VKEY_UP);
    ASSERT_EQ(MessageScroll, 2);
    PassAfter(1);
    for (int r = 0; r < 5; ++r)
        ExpectRow(r, 5 - r);
    EXPECT_FALSE(Green(400, 86)) << "no line along the top away from the newest message";
    for (int y : {168, 250, 332, 414, 496})
        EXPECT_TRUE(HorizontalLine(156, 636, y)) << "bottom at " << y;

    // The third Up finds the scroll already at 0, yet button 0 is still expected to be lit after
    // it.
    for (int i = 0; i < 3; ++i)
        TapAfter(101, VKEY_UP);
    EXPECT_EQ(MessageScroll, 0) << "Up stops at the newest";
    EXPECT_TRUE(ConsoleButtonLit[0]);
}

TEST_F(CommsConsoleTest, TheLastRowOfAShortListIsClosed)
{
    PostNumbered(3);
    // Three messages allow scrolls 0 to 2, so the last two of these taps move nothing.
    for (int i = 0; i < 4; ++i)
        TapAfter(101, VKEY_DOWN);
    EXPECT_EQ(MessageScroll, 2);
    for (int i = 0; i < 2; ++i)
        TapAfter(101, VKEY_UP);
    PassAfter(1);
    for (int r = 0; r < 3; ++r)
        ExpectRow(r, 3 - r);
    // 332 is 86 + 3 * 82, the lower edge of row 2.
    EXPECT_TRUE(HorizontalLine(156, 636, 332)) << "bottom of the third and last row";
    EXPECT_FALSE(Green(156, 340)) << "nothing below the last row";
}

TEST_F(CommsConsoleTest, SingleViewShowsOneMessageInItsFrameAndCannotBePaged)
{
    PostNumbered(4);
    // One step back from message 4 selects message 3, which has sender 6 and colour 3.
    TapAfter(101, VKEY_DOWN);
    TapAfter(201, VKEY_ENTER);
    ASSERT_TRUE(MessageSingleView);
    TapAfter(101, VKEY_DOWN);
    TapAfter(101, VKEY_UP);
    EXPECT_EQ(MessageScroll, 1) << "Up and Down do nothing in the single view";
    EXPECT_FALSE(ConsoleButtonLit[0] || ConsoleButtonLit[1]);
    PassAfter(1);
    EXPECT_TRUE(TextAt("MESSAGE 3", 221, 90, 3));
    SheetRect p = SenderPicture(3 + 3 % 6);
    EXPECT_TRUE(RegionShows(160, 90, GetImage(IMAGE_PICTURES), p.left, p.top, p.right - p.left, p.bottom - p.top));
    // The outline is stepped: a box 82 high around the picture and the top of the text, then only
    // the part right of x = 200 goes on down to 496.
    EXPECT_TRUE(HorizontalLine(156, 636, 86));
    EXPECT_TRUE(VerticalLine(156, 86, 168));
    EXPECT_TRUE(HorizontalLine(156, 200, 168));
    EXPECT_TRUE(VerticalLine(200, 168, 496));
    EXPECT_TRUE(VerticalLine(636, 86, 496));
    EXPECT_TRUE(HorizontalLine(200, 636, 496));
    EXPECT_FALSE(Green(400, 168)) << "no row lines in the single view";

    TapAfter(201, VKEY_ENTER);
    EXPECT_FALSE(MessageSingleView);
}

TEST_F(CommsConsoleTest, SenderWithoutAPictureShowsTextAndFrameOnly)
{
    // Sender 2 lies just below the range PostNumbered uses.
    PostMessage("NOBODY THERE", 2, 5);
    TapAfter(201, VKEY_ENTER);
    PassAfter(1);
    EXPECT_TRUE(TextAt("NOBODY THERE", 221, 90, 5));
    // The region covers x 160 to 199 and y 90 to 164, so it stays clear of the frame lines at 156,
    // 168 and 200.
    EXPECT_TRUE(RegionShows(160, 90, GetImage(IMAGE_CONSOLE), 160, 90, 40, 75)) << "the background shows";
    EXPECT_TRUE(VerticalLine(200, 168, 496));
}

TEST_F(CommsConsoleTest, EmptyListSaysSoInTheMiddleOfTheMessageArea)
{
    TapAfter(101, VKEY_DOWN);
    EXPECT_EQ(MessageScroll, 0) << "Down with no messages stays at 0";
    PassAfter(1);
    // 792 is 156 + 636, the x of the left and right lines added, which puts the middle at 396.
    EXPECT_TRUE(TextAt("NO MESSAGES", CentredX("NO MESSAGES", 792), 285, CONSOLE_TEXT));
    EXPECT_FALSE(Green(156, 100) || Green(400, 86)) << "no lines without messages";
    SheetRect unlit = ConsoleButtonPicture(BUTTON_SMALL, false);
    EXPECT_TRUE(RegionShows(175, 523, GetImage(IMAGE_STATUS), unlit.left, unlit.top, unlit.Width(), unlit.Height()));

    TapAfter(201, VKEY_ENTER);
    EXPECT_TRUE(MessageSingleView) << "Return still switches the view";

    // The first message arrives: the list starts at it, with its top line.
    TapAfter(201, VKEY_ENTER);
    // The second Enter has brought the list view back, which ExpectRow relies on. The scroll is
    // still 0, so message 1 lands in the top row.
    PostNumbered(1);
    PassAfter(1);
    ExpectRow(0, 1);
    EXPECT_TRUE(HorizontalLine(156, 636, 86));
}
