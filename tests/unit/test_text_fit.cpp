// Every fixed text the game draws stays inside its box and its frame, and is
// shown whole: measured with the font's own glyph widths through the same
// layout DrawText uses, so a text that wraps onto a line too many, ends in
// dots, runs into its neighbour or past a frame fails here, not on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_keys.h"
#include "app/tutorial_pages.h"
#include "engine/images.h"
#include "engine/text.h"
#include "platform/keys.h"
#include "screens/end_screen.h"
#include "screens/options_screen.h"
#include "screens/title_menu.h"
#include "screens/tutorial.h"
#include "space/feedback.h"
#include "space/ship_records.h"
#include "space/space_view.h"

namespace {

// The black display of the console picture (images/Console.jpg), less its
// rounded corners: the tutorial and the consoles write into it.
constexpr SheetRect CONSOLE_DISPLAY{128, 38, 672, 572};
// Space kept between two texts side by side.
constexpr int TEXT_GAP = 6;

struct FitCase {
    std::string where;
    PlacedText text;
    SheetRect frame;
};

std::string Describe(const SheetRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

SheetRect ExtentRect(const TextExtent& e) { return SheetRect{e.left, e.top, e.right, e.bottom}; }

TextExtent Measure(const PlacedText& t) { return MeasureText(t.text, t.x, t.y, t.width, t.height, t.align); }

// Shown whole, inside the frame.
void ExpectFits(const FitCase& c)
{
    TextExtent e = Measure(c.text);
    EXPECT_EQ(e.dotted, 0) << c.where << ": " << e.dotted << " characters end in dots: " << c.text.text;
    EXPECT_EQ(e.dropped, 0) << c.where << ": " << e.dropped << " characters left out: " << c.text.text;
    EXPECT_EQ(e.brokenWords, 0) << c.where << ": " << e.brokenWords << " words split across lines: " << c.text.text;
    EXPECT_TRUE(e.left >= c.frame.left && e.top >= c.frame.top && e.right <= c.frame.right &&
                e.bottom <= c.frame.bottom)
        << c.where << ": drawn over " << Describe(ExtentRect(e)) << ", outside " << Describe(c.frame) << ": "
        << c.text.text;
}

bool Apart(const SheetRect& a, const SheetRect& b)
{
    return a.right + TEXT_GAP <= b.left || b.right + TEXT_GAP <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override { FillGlyphRects(Images[IMAGE_FONTS]); }
};

TEST_F(TextFitTest, MeasureFollowsTheLayoutOfDrawText)
{
    // One line: the pen advances by the glyph widths.
    TextExtent one = MeasureText("ABC", 10, 20, 0, 0, ALIGN_LEFT);
    EXPECT_EQ(ExtentRect(one).left, 10);
    EXPECT_EQ(one.right, 10 + TextWidth("ABC"));
    EXPECT_EQ(one.top, 20);
    EXPECT_EQ(one.bottom, 31);
    EXPECT_EQ(one.dotted + one.dropped + one.brokenWords, 0);

    // A word wider than its box is split wherever the line runs out.
    EXPECT_GT(MeasureText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0, 100, 0, ALIGN_WRAP).brokenWords, 0);
    EXPECT_EQ(MeasureText("A B C D E F G H J K L M N O P Q R S T U V W X Y Z", 0, 0, 100, 0, ALIGN_WRAP).brokenWords, 0);

    // A paragraph too long for its box ends in dots and leaves the rest out.
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG ";
    TextExtent cut = MeasureText(text.c_str(), 65, 65, 335, 75, ALIGN_WRAP);
    EXPECT_GT(cut.dotted, 0);
    EXPECT_GT(cut.dropped, 0);
    EXPECT_EQ(cut.bottom, 130 + 12);  // the dots of the last line, 12 rows high
    EXPECT_LE(cut.right, 400);

    // Past the screen's right edge the extent is not clipped.
    EXPECT_EQ(MeasureText("WWW", 780, 0, 0, 0, ALIGN_LEFT).right, 780 + TextWidth("WWW"));
}

// The keys are named as the player last played: by the keyboard, or after a
// game controller's input by its buttons. Every layout fits either way.
void LastPlayedWith(InputDevice device)
{
    ResetLastInputDevice();
    if (device == INPUT_CONTROLLER) {
        PressKey(VKEY_BUTTON_SOUTH);
        ReleaseKey(VKEY_BUTTON_SOUTH);
    }
    ASSERT_EQ(LastInputDevice(), device);
}

const InputDevice DEVICES[] = {INPUT_KEYBOARD, INPUT_CONTROLLER};
const char* const DEVICE_NAMES[] = {"the keyboard", "a game controller"};

TEST_F(TextFitTest, EveryTutorialPageFitsTheConsoleDisplay)
{
    for (InputDevice device : DEVICES) {
    SCOPED_TRACE(std::string("named for ") + DEVICE_NAMES[device]);
    ASSERT_NO_FATAL_FAILURE(LastPlayedWith(device));
    const TutorialPage* pages = TutorialPages();
    int count = TutorialPageCount();
    for (int p = 0; p < count; ++p) {
        TutorialLayout layout;
        LayOutTutorialPage(pages, count, p, layout);
        ASSERT_LT(layout.count, TutorialLayout::MAX_TEXTS) << "page " << p + 1 << " has more texts than its layout holds";
        std::vector<SheetRect> drawn;
        for (int i = 0; i < layout.count; ++i) {
            const PlacedText& t = layout.texts[i];
            ExpectFits({"page " + std::to_string(p + 1), t, CONSOLE_DISPLAY});
            drawn.push_back(ExtentRect(Measure(t)));
        }
        // No text runs into another: a key into its description, the list
        // into the footer, the footer into the page number.
        for (size_t a = 0; a < drawn.size(); ++a)
            for (size_t b = a + 1; b < drawn.size(); ++b)
                EXPECT_TRUE(Apart(drawn[a], drawn[b]))
                    << "page " << p + 1 << ": \"" << layout.texts[a].text << "\" " << Describe(drawn[a]) << " and \""
                    << layout.texts[b].text << "\" " << Describe(drawn[b]) << " touch";
        // A picture on the page stays inside the display too, clear of the
        // texts.
        const TutorialPage& page = pages[p];
        if (page.pictureImage >= 0) {
            SheetRect picture{page.pictureX, page.pictureY, page.pictureX + page.picture.Width(),
                              page.pictureY + page.picture.Height()};
            EXPECT_TRUE(picture.left >= CONSOLE_DISPLAY.left && picture.top >= CONSOLE_DISPLAY.top &&
                        picture.right <= CONSOLE_DISPLAY.right && picture.bottom <= CONSOLE_DISPLAY.bottom)
                << "page " << p + 1 << ": picture " << Describe(picture);
            for (size_t a = 0; a < drawn.size(); ++a)
                EXPECT_TRUE(Apart(picture, drawn[a])) << "page " << p + 1 << ": the picture " << Describe(picture)
                                                      << " and \"" << layout.texts[a].text << "\" touch";
        }
    }
    }
    ResetLastInputDevice();
}

// The hint lines of the title menu, the options screen and the end screen
// name the keys, or after a controller's input its buttons, and stand whole
// on the 800-pixel line.
TEST_F(TextFitTest, TheHintLinesNameTheDeviceLastPlayedAndFitTheLine)
{
    struct Hint {
        const char* screen;
        void (*format)(char*, size_t);
        const char* keyboardWord;    // a key the line names for the keyboard
        const char* controllerWord;  // and the button it names after a pad's input
    };
    const Hint hints[] = {
        {"title menu", FormatTitleMenuHint, "PRESS O ", "Y BUTTON"},
        {"options screen", FormatOptionsHint, "ESCAPE: BACK", "B BUTTON: BACK"},
        {"end screen", FormatEndScreenHint, "PRESS TAB ", "A BUTTON"},
    };
    for (const Hint& h : hints) {
        for (InputDevice device : DEVICES) {
            SCOPED_TRACE(std::string(h.screen) + ", named for " + DEVICE_NAMES[device]);
            ASSERT_NO_FATAL_FAILURE(LastPlayedWith(device));
            char text[200];
            h.format(text, sizeof text);
            const std::string line = text;
            EXPECT_NE(line.find(device == INPUT_KEYBOARD ? h.keyboardWord : h.controllerWord), std::string::npos)
                << line;
            EXPECT_LE(TextWidth(text), 800 - 2 * TEXT_GAP) << line;
        }
    }
    ResetLastInputDevice();
}

TEST_F(TextFitTest, MessagesOfTheGameStandWholeInTheNewestMessageBox)
{
    const SheetRect& box = NEWEST_MESSAGE_BOX;
    // Its six lines, 13 rows apart from the box's top: the sixth starts
    // inside the box and its glyphs are up to 13 rows high.
    const SheetRect lines{box.left, box.top, box.right, box.top + 6 * 13};
    const char* messages[] = {BackgroundText(), "NO OPERATOR EXISTS AT THAT CONSOLE."};
    for (const char* m : messages)
        ExpectFits({"newest message", {m, box.left, box.top, box.Width(), box.Height(), ALIGN_WRAP, 0}, lines});
}

// The battle's reports in the newest-message box, with the longest crew name
// and the widest counts; the Kalveron's own arming reports in a line of the
// computer log (x 65, 335 wide), which must stay on one line of its six.
TEST_F(TextFitTest, BattleReportsStandWholeInTheirBoxes)
{
    const SheetRect& box = NEWEST_MESSAGE_BOX;
    const SheetRect lines{box.left, box.top, box.right, box.top + 6 * 13};
    const std::string longName = "MIRRA OSTVALE";
    std::vector<std::string> reports;
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i) {
        reports.push_back(FailureReport(i));
        reports.push_back(RestoredReport(i));
    }
    for (int left = 0; left <= HOSTILE_SHIP_COUNT; ++left)
        reports.push_back(DestroyedReport(left));
    for (int slot = -1; slot < CONSOLE_SLOT_COUNT; ++slot)
        reports.push_back(SeatedReport(longName, slot));
    reports.push_back(SeatRefusedReport(longName, longName));
    reports.push_back(SeatNotReachedReport());
    reports.push_back(TeleportReport(longName, true));
    reports.push_back(TeleportReport(longName, false));
    for (const std::string& r : reports)
        ExpectFits({"battle report", {r.c_str(), box.left, box.top, box.Width(), box.Height(), ALIGN_WRAP, 0}, lines});
    for (int slot = 0; slot < SHIP_WEAPON_COUNT; ++slot) {
        const std::string r = ArmingReport(slot);
        ExpectFits({"computer log", {r.c_str(), 65, 0, 335, 75, ALIGN_WRAP, 3}, SheetRect{65, 0, 400, 13}});
    }
    // The end screen's lines of a battle lost adrift, inside its panel.
    const SheetRect panel{171, 171, 629, 439};
    ExpectFits({"end screen", {"THE KALVERON IS ADRIFT", 0, END_TITLE_Y, 800, 0, ALIGN_CENTRE, 2}, panel});
    ExpectFits({"end screen", {END_ADRIFT_LINE, 0, END_SUBTITLE_Y, 800, 0, ALIGN_CENTRE, 4}, panel});
    ExpectFits({"end screen", {END_HOSTILES_GONE_TITLE, 0, END_TITLE_Y, 800, 0, ALIGN_CENTRE, 2}, panel});
    ExpectFits({"end screen", {END_HOSTILES_GONE_LINE, 0, END_SUBTITLE_Y, 800, 0, ALIGN_CENTRE, 4}, panel});
}

TEST_F(TextFitTest, ScannerRangeNamesStayInsideTheLabelStrip)
{
    const SheetRect& strip = SCANNER_LABEL_STRIP;
    // A pixel of dark strip between the name and the frame on either side.
    const SheetRect inside{strip.left + 1, strip.top, strip.right - 1, strip.bottom};
    for (int range = 1; range <= 4; ++range) {
        const char* name = ScannerRangeName(range);
        ASSERT_STRNE(name, "") << range;
        ExpectFits({"scanner range " + std::to_string(range),
                    {name, SCANNER_LABEL_X, SCANNER_LABEL_Y, 0, 0, ALIGN_LEFT, SCANNER_LABEL_COLOUR},
                    inside});
    }
}

TEST_F(TextFitTest, ConsoleTitlesStayInsideTheDisplay)
{
    const char* titles[] = {"SHIP STATUS CONSOLE", "NAVIGATION CONSOLE", "MANUAL CONTROL CONSOLE", "WEAPONS CONSOLE",
                            "COMMUNICATIONS CONSOLE"};
    for (const char* t : titles)
        ExpectFits({"console title", {t, 0, 45, 800, 0, ALIGN_CENTRE, 0}, CONSOLE_DISPLAY});
}

}  // namespace
