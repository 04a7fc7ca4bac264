// The ship status console over real main-loop passes: the bank and system
// lists with their colours and percentages, the 12-line window at every kind
// of cursor position, the cursor skipping absent systems, the schematic
// highlight, the repair choice, and which passes leave the command keys out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoles/console_frame.h"
#include "consoles/status_console.h"
#include "engine/images.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/energy.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

constexpr int LIST_TOP = 425;
constexpr int LINE = 12;

const char* const LABELS[SHIP_SYSTEM_COUNT] = {
    "ENERGY BANK 1:", "ENERGY BANK 2:", "ENERGY BANK 3:", "ENERGY BANK 4:", "ENERGY BANK 5:", "ENERGY BANK 6:",
    "ENERGY BANK 7:", "", "", "", "HULL:", "FORCEWALL:", "CONTROL:", "WARP DRIVE:", "COMPUTER:", "LIFE SUPPORT:",
    "AUTO REPAIR:", "DETECTOR 1:", "DETECTOR 2:", "DETECTOR 3:", "DETECTOR 4:", "HULL SENSOR:", "COMMUNICATION:",
    "TELEPORT:", "WEAPON 1:", "WEAPON 2:", "WEAPON 3:", "", "",
};

class StatusConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        OpenConsole(CONSOLE_STATUS, VKEY_S, STATE_STATUS_CONSOLE);
    }

    // Moves the cursor with Up or Down, one key press per 101 ms.
    void Press(int vk, int times)
    {
        for (int i = 0; i < times; ++i)
            TapAfter(101, vk);
    }

    // The system list shows exactly these systems, top to bottom, every one
    // working and whole (100%), the cursor's label in the selected colour.
    void ExpectSystemList(const std::vector<int>& systems)
    {
        for (size_t r = 0; r < systems.size(); ++r) {
            int j = systems[r];
            int y = LIST_TOP + LINE * static_cast<int>(r);
            int colour = j == StatusCursor ? CONSOLE_TEXT_SELECTED : CONSOLE_TEXT;
            EXPECT_TRUE(TextAt(LABELS[j], 425, y, colour)) << "line " << r;
            EXPECT_TRUE(TextAt("100%", 575, y, CONSOLE_TEXT)) << "line " << r;
        }
    }
};

std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int j = first; j <= last; ++j)
        v.push_back(j);
    return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(StatusConsoleTest, ListWindowFollowsTheCursorOverTheAbsentSystems)
{
    struct Case {
        int downPresses;  // from system 0
        int cursor;
        std::vector<int> shown;
    };
    // Systems 7, 8 and 9 of the player's ship are absent and never listed.
    const Case cases[] = {
        {0, 0, Join(Range(0, 6), Range(10, 14))},
        {6, 6, Join(Range(1, 6), Range(10, 15))},
        {7, 10, Join(Range(2, 6), Range(10, 16))},
        {14, 17, Range(12, 23)},
        {23, 26, Range(15, 26)},
    };
    int pressed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        Press(VKEY_DOWN, c.downPresses - pressed);
        pressed = c.downPresses;
        PassAfter(1);
        ASSERT_EQ(StatusCursor, c.cursor);
        ExpectSystemList(c.shown);
        int next = c.shown.back() + 1;
        if (next <= 26) {
            EXPECT_FALSE(TextAt(LABELS[next], 425, LIST_TOP + 12 * LINE, CONSOLE_TEXT)) << "only twelve lines";
        }
    }
    Press(VKEY_DOWN, 1);
    EXPECT_EQ(StatusCursor, 26) << "Down at WEAPON 3 stays there";
}

TEST_F(StatusConsoleTest, UpSkipsAbsentSystemsAndStopsAtTheTop)
{
    StatusCursor = 10;
    Press(VKEY_UP, 1);
    EXPECT_EQ(StatusCursor, 6) << "HULL up lands on ENERGY BANK 7";
    Press(VKEY_DOWN, 1);
    EXPECT_EQ(StatusCursor, 10);
    StatusCursor = 0;
    Press(VKEY_UP, 1);
    EXPECT_EQ(StatusCursor, 0);
}

TEST_F(StatusConsoleTest, BankAndSystemColoursFollowTheirCondition)
{
    // Bank 1 pays the frame's detector upkeep, so the figures sit in banks 2..4.
    PlayerShip->banks[1] = 49999;
    PlayerShip->banks[2] = 50000;
    PlayerShip->banks[3] = 0;
    PlayerShip->systemMax[SYSTEM_FORCEWALL] = 15;
    PlayerShip->systems[SYSTEM_FORCEWALL] = 7;   // 15 >> 1 is 7: still working
    PlayerShip->systems[SYSTEM_CONTROL] = 9;     // below half of 20: damaged
    PlayerShip->systems[SYSTEM_WARP_DRIVE] = 0;  // destroyed
    PassAfter(1);

    struct Case {
        const char* label;
        int labelX;
        const char* figure;
        int figureX;
        int line;
        int colour;
    };
    const Case cases[] = {
        {"BANK 2 CAPACITY:", 175, "49%", 340, 1, CONSOLE_TEXT_YELLOW},
        {"BANK 3 CAPACITY:", 175, "50%", 340, 2, CONSOLE_TEXT},
        {"BANK 4 CAPACITY:", 175, "0%", 340, 3, CONSOLE_TEXT_RED},
        {"FORCEWALL:", 425, "46%", 575, 8, CONSOLE_TEXT},
        {"CONTROL:", 425, "45%", 575, 9, CONSOLE_TEXT_YELLOW},
        {"WARP DRIVE:", 425, "0%", 575, 10, CONSOLE_TEXT_RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int y = LIST_TOP + LINE * c.line;
        EXPECT_TRUE(TextAt(c.label, c.labelX, y, c.colour));
        EXPECT_TRUE(TextAt(c.figure, c.figureX, y, c.colour));
    }
    // The selected line's label turns colour 4 in both lists; its figure
    // keeps the condition colour.
    EXPECT_TRUE(TextAt("BANK 1  CAPACITY:", 175, LIST_TOP, CONSOLE_TEXT_SELECTED));
    EXPECT_TRUE(TextAt("ENERGY BANK 1:", 425, LIST_TOP, CONSOLE_TEXT_SELECTED));
    EXPECT_TRUE(TextAt("99%", 340, LIST_TOP, CONSOLE_TEXT));
    SaveScreenshot("status");
}

TEST_F(StatusConsoleTest, CursorOnABankSelectsBothItsLines)
{
    Press(VKEY_DOWN, 3);
    ASSERT_EQ(StatusCursor, 3);
    PassAfter(1);
    EXPECT_TRUE(TextAt("BANK 4 CAPACITY:", 175, LIST_TOP + 3 * LINE, CONSOLE_TEXT_SELECTED));
    EXPECT_TRUE(TextAt("ENERGY BANK 4:", 425, LIST_TOP + 3 * LINE, CONSOLE_TEXT_SELECTED));
    EXPECT_TRUE(TextAt("BANK 1  CAPACITY:", 175, LIST_TOP, CONSOLE_TEXT));
}

TEST_F(StatusConsoleTest, SchematicShowsTheSelectedSystemInItsConditionColour)
{
    struct Rect {
        int left, top, right, bottom;
    };
    struct Case {
        int system;
        int condition;  // value of systems[system]
        int r, g, b;
        std::vector<Rect> rects;
    };
    const Case cases[] = {
        {3, 20, 0, 255, 0, {{260, 80, 311, 104}, {293, 246, 344, 270}, {543, 83, 569, 105}}},
        {13, 0, 255, 0, 0, {{399, 137, 458, 200}, {145, 302, 204, 365}, {523, 299, 592, 362}}},
        {24, 4, 255, 255, 0, {{224, 89, 252, 97}, {352, 253, 380, 261}, {552, 90, 560, 99}}},
        {18, 10, 0, 255, 0,
         {{141, 169, 200, 171}, {453, 160, 465, 176}, {139, 326, 151, 342}, {404, 333, 464, 335},
          {524, 321, 590, 339}, {556, 170, 558, 172}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        StatusCursor = c.system;
        PlayerShip->systems[c.system] = c.condition;
        PassAfter(1);
        for (const Rect& r : c.rects)
            EXPECT_TRUE(FilledWith(r.left, r.top, r.right, r.bottom, c.r, c.g, c.b));
        // Just outside the first rectangle the schematic itself shows.
        const Rect& first = c.rects.front();
        EXPECT_TRUE(RegionShows(first.right + 1, first.top, GetImage(IMAGE_STATUS), first.right + 1 - 140,
                                first.top - 70, 1, 1));
    }
}

TEST_F(StatusConsoleTest, HullFillsNothingOnTheSchematic)
{
    StatusCursor = SYSTEM_HULL;
    PassAfter(1);
    EXPECT_TRUE(RegionShows(140, 70, GetImage(IMAGE_STATUS), 0, 0, 506, 326));
}

TEST_F(StatusConsoleTest, ReturnChoosesOnlyADamagedSystemForRepair)
{
    struct Case {
        int system;
        int condition;
        int expected;
    };
    const Case cases[] = {
        {SYSTEM_CONTROL, 9, SYSTEM_CONTROL},  // below half: damaged
        {SYSTEM_HULL, 25, -1},                // exactly half: working
        {SYSTEM_WARP_DRIVE, 0, -1},           // destroyed: nothing to mend
        {SYSTEM_HULL_SENSOR, 1, SYSTEM_HULL_SENSOR},
        {SYSTEM_COMPUTER, 10, -1},  // whole: clears the earlier choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        StatusCursor = c.system;
        PlayerShip->systems[c.system] = c.condition;
        TapAfter(201, VKEY_ENTER);
        EXPECT_EQ(RepairTarget, c.expected);
        EXPECT_TRUE(ConsoleButtonLit[0]);
    }
}

TEST_F(StatusConsoleTest, ButtonsLightWithTheirKeysAndGoOutAfter150Ms)
{
    ClientGraphic* status = GetImage(IMAGE_STATUS);
    SheetRect litSmall = ConsoleButtonPicture(BUTTON_SMALL, true);
    SheetRect unlitSmall = ConsoleButtonPicture(BUTTON_SMALL, false);
    PassAfter(1);
    ASSERT_TRUE(RegionShows(285, 523, status, unlitSmall.left, unlitSmall.top, unlitSmall.Width(), unlitSmall.Height()));
    ASSERT_FALSE(RegionShows(285, 523, status, litSmall.left, litSmall.top, litSmall.Width(), litSmall.Height()))
        << "the lit and unlit pictures must differ for this test to mean anything";

    TapAfter(101, VKEY_DOWN);  // lights Down after this pass's drawing
    PassAfter(1);
    EXPECT_TRUE(RegionShows(285, 523, status, litSmall.left, litSmall.top, litSmall.Width(), litSmall.Height()));
    PassAfter(149);  // 150 ms after the light: still lit
    EXPECT_TRUE(RegionShows(285, 523, status, litSmall.left, litSmall.top, litSmall.Width(), litSmall.Height()));
    PassAfter(1);
    EXPECT_TRUE(RegionShows(285, 523, status, unlitSmall.left, unlitSmall.top, unlitSmall.Width(), unlitSmall.Height()));

    SheetRect litLarge = ConsoleButtonPicture(BUTTON_LARGE, true);
    TapAfter(201, VKEY_ENTER);
    PassAfter(1);
    EXPECT_TRUE(RegionShows(175, 516, status, litLarge.left, litLarge.top, litLarge.Width(), litLarge.Height()));
}

TEST_F(StatusConsoleTest, ConsoleKeysComeBeforeTheCommandKeys)
{
    TapAfter(101, VKEY_DOWN);
    ASSERT_EQ(StatusCursor, 1);
    // 250 ms on, Down and S together: Down acts and S is not read.
    PressKey(VKEY_S);
    TapAfter(250, VKEY_DOWN);
    EXPECT_EQ(StatusCursor, 2);
    EXPECT_EQ(GameState, STATE_STATUS_CONSOLE);
    // 50 ms on, Down is held back by its debounce; S is still not read.
    TapAfter(50, VKEY_DOWN);
    EXPECT_EQ(StatusCursor, 2);
    EXPECT_EQ(GameState, STATE_STATUS_CONSOLE);
    // With no console key down the command keys close the console.
    PassAfter(201);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    ReleaseKey(VKEY_S);
}

TEST_F(StatusConsoleTest, SkipsStayInsideTheListWhateverSystemsTheShipLacks)
{
    // A ship without anything below system 10 or above 23.
    for (int j : {0, 1, 2, 3, 4, 5, 6, 24, 25, 26})
        PlayerShip->systemMax[j] = PlayerShip->systems[j] = -1;
    StatusCursor = 10;
    Press(VKEY_UP, 1);
    EXPECT_EQ(StatusCursor, 10) << "no present system above: the cursor stays";
    StatusCursor = 23;
    Press(VKEY_DOWN, 1);
    EXPECT_EQ(StatusCursor, 23) << "no present system below: the cursor stays";
    for (int cursor : {6, 10, 17, 18, 23, 26}) {
        int start = StatusWindowStart(PlayerShip, cursor);
        EXPECT_GE(start, 0) << cursor;
        EXPECT_LE(start, 26) << cursor;
    }
    // The late window counts back from 26 over the missing weapons: 13..23.
    StatusCursor = 23;
    PassAfter(1);
    EXPECT_TRUE(TextAt("WARP DRIVE:", 425, LIST_TOP, CONSOLE_TEXT));
    EXPECT_TRUE(TextAt("TELEPORT:", 425, LIST_TOP + 10 * LINE, CONSOLE_TEXT_SELECTED));
}
