// The manual control console over real main-loop passes: the five commands
// at their limits, fine turning every pass, the cursor, the readouts, and
// Return keeping the command keys out.
#include <gtest/gtest.h>

#include "consoles/console_frame.h"
#include "consoles/manual_console.h"
#include "engine/images.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

// Drives the manual console through whole main-loop passes, with keys pressed on the test's own
// timing, then checks ship fields, the button lights and the drawn screen. Every test starts with
// the console already open; Hold then fixes the ship's state, so that a later change in
// desiredHeading or targetSpeed comes from the keys. Cursor, lights and ship are shared globals,
// so a test sets those it depends on before its key press.
class ManualConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns only from that function, so without the
        // IsSkipped check the console would be opened on a fixture that was never set up.
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        OpenConsole(CONSOLE_MANUAL, VKEY_M, STATE_MANUAL_CONSOLE);
    }

    // The ship at rest on a heading, not turning.
    void Hold(int heading, float targetSpeed)
    {
        // Heading and desired heading are set together because a difference between them would
        // mean a turn under way. Speed goes to zero here, so a test that wants a moving ship must
        // set it after this call.
        PlayerShip->heading = PlayerShip->desiredHeading = heading;
        PlayerShip->speed = 0.0f;
        PlayerShip->targetSpeed = targetSpeed;
    }
};

const char* const LABELS[] = {"INCREASE SPEED", "DECREASE SPEED", "FULL STOP", "TURN COUNTER-CLOCKWISE", "CLOCKWISE"};

}  // namespace

TEST_F(ManualConsoleTest, CommandsStopAtTheirLimits)
{
    struct Case {
        int command;
        int heading;
        float targetBefore;
        float targetAfter;
        int desiredAfter;
    };
    // Speed moves in steps of 0.5 and is held within 0 to 12. Turns go to the next multiple of 45
    // strictly past the heading, wrapping at 360: counter-clockwise takes 44 to 45 but 45 to 90,
    // and 315 to 0; clockwise takes 46 to 45 but 45 to 0, and 0 to 315.
    const Case cases[] = {
        {0, 0, 11.5f, 12.0f, 0},   {0, 0, 12.0f, 12.0f, 0},  {0, 0, 0.0f, 0.5f, 0},
        {1, 0, 0.0f, 0.0f, 0},     {1, 0, 0.5f, 0.0f, 0},    {1, 0, 12.0f, 11.5f, 0},
        {2, 0, 7.5f, 0.0f, 0},
        {3, 45, 0.0f, 0.0f, 90},   {3, 44, 0.0f, 0.0f, 45},  {3, 0, 0.0f, 0.0f, 45},
        {3, 315, 0.0f, 0.0f, 0},   {3, 359, 0.0f, 0.0f, 0},  {3, 314, 0.0f, 0.0f, 315},
        {4, 45, 0.0f, 0.0f, 0},    {4, 46, 0.0f, 0.0f, 45},  {4, 0, 0.0f, 0.0f, 315},
        {4, 90, 0.0f, 0.0f, 45},   {4, 359, 0.0f, 0.0f, 315}, {4, 1, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << c.command << " heading " << c.heading);
        ManualCursor = c.command;
        Hold(c.heading, c.targetBefore);
        // The 201 ms gap clears Return's 200 ms debounce, so each case in the loop gets its own
        // command.
        TapAfter(201, VKEY_ENTER);
        EXPECT_FLOAT_EQ(PlayerShip->targetSpeed, c.targetAfter);
        if (c.command >= 3)
            EXPECT_EQ(PlayerShip->desiredHeading, c.desiredAfter);
        else
            EXPECT_EQ(PlayerShip->desiredHeading, c.heading) << "speed commands leave the heading alone";
        EXPECT_TRUE(ConsoleButtonLit[c.command]);
    }
}

TEST_F(ManualConsoleTest, HeldRightAndLeftTurnOneDegreeEveryPass)
{
    Hold(0, 0.0f);
    // Starting at 1 makes the held key cross zero: 1 to 0, then 359 rather than -1, then 358.
    // Right lowers the heading because headings count counter-clockwise.
    PlayerShip->desiredHeading = 1;
    PressKey(VKEY_RIGHT);
    const int expected[] = {0, 359, 358};
    for (int want : expected) {
        PassAfter(1);  // no debounce
        EXPECT_EQ(PlayerShip->desiredHeading, want);
    }
    ReleaseKey(VKEY_RIGHT);
    PlayerShip->desiredHeading = 359;
    PressKey(VKEY_LEFT);
    PassAfter(1);
    EXPECT_EQ(PlayerShip->desiredHeading, 0);
    PassAfter(1);
    EXPECT_EQ(PlayerShip->desiredHeading, 1);
    ReleaseKey(VKEY_LEFT);
}

TEST_F(ManualConsoleTest, CursorStopsAtBothEndsAndLightsNothing)
{
    TapAfter(101, VKEY_UP);
    EXPECT_EQ(ManualCursor, 0);
    // Four presses reach the last command, 4; the other two must leave the cursor there.
    for (int i = 0; i < 6; ++i)
        TapAfter(101, VKEY_DOWN);
    EXPECT_EQ(ManualCursor, 4);
    for (bool lit : ConsoleButtonLit)
        EXPECT_FALSE(lit);
    // One more pass draws the labels with the cursor's final position.
    PassAfter(1);
    for (int i = 0; i < MANUAL_COMMAND_COUNT; ++i)
        EXPECT_TRUE(TextAt(LABELS[i], 230, 150 + 75 * i, i == 4 ? CONSOLE_TEXT_SELECTED : CONSOLE_TEXT)) << i;
}

TEST_F(ManualConsoleTest, ReadoutsShowSpeedAndHeading)
{
    ClientGraphic* console = GetImage(IMAGE_CONSOLE);
    Hold(7, 0.0f);
    PassAfter(1);
    EXPECT_TRUE(TextAt("CURRENT SPEED", 475, 140, CONSOLE_TEXT));
    EXPECT_TRUE(TextAt("FULL STOP", 475, 155, CONSOLE_TEXT));
    // Comparing the screen with the same rectangle of the console picture proves that no text was
    // drawn over it.
    EXPECT_TRUE(RegionShows(475, 167, console, 475, 167, 200, 12)) << "no TIME DISTORT line at rest";
    EXPECT_TRUE(TextAt("BEARING", 475, 230, CONSOLE_TEXT));
    EXPECT_TRUE(TextAt("007", 475, 245, CONSOLE_TEXT));
    // The compass marks put 000 at the right, 090 at the top, 180 at the left and 270 at the
    // bottom.
    const struct {
        const char* text;
        int x, y;
    } marks[] = {{"090", 495, 300}, {"180", 435, 345}, {"000", 555, 345}, {"270", 495, 390}};
    for (const auto& m : marks)
        EXPECT_TRUE(TextAt(m.text, m.x, m.y, CONSOLE_TEXT)) << m.text;

    Hold(123, 1.5f);
    // Speed is set to match the target, so the pass has no speed change to make before the readout
    // is checked.
    PlayerShip->speed = 1.5f;
    PassAfter(1);
    EXPECT_TRUE(TextAt("STANDARD BY 1.500000", 475, 155, CONSOLE_TEXT));
    EXPECT_TRUE(TextAt("TIME DISTORT 3.000000", 475, 167, CONSOLE_TEXT));
    EXPECT_TRUE(TextAt("123", 475, 245, CONSOLE_TEXT));

    // The buttons come from the console picture itself.
    ManualCursor = 1;
    // Command 1 lights the button at y 215, which is 140 + 75 * 1, while command 0's at y 140
    // stays unlit. The pass after it is needed to draw the new light.
    TapAfter(201, VKEY_ENTER);
    PassAfter(1);
    SheetRect lit = ConsoleButtonPicture(BUTTON_LARGE, true);
    SheetRect unlit = ConsoleButtonPicture(BUTTON_LARGE, false);
    EXPECT_TRUE(RegionShows(175, 215, console, lit.left, lit.top, lit.Width(), lit.Height()));
    EXPECT_TRUE(RegionShows(175, 140, console, unlit.left, unlit.top, unlit.Width(), unlit.Height()));
    SaveScreenshot("manual");
}

TEST_F(ManualConsoleTest, ReturnActsBeforeTheCommandKeysAndMClosesOnceReturnIsUp)
{
    ManualCursor = 0;
    Hold(0, 0.0f);
    // M stays down through all three passes below, so only Return's state decides whether the
    // console closes.
    PressKey(VKEY_M);
    TapAfter(250, VKEY_ENTER);
    EXPECT_FLOAT_EQ(PlayerShip->targetSpeed, 0.5f);
    EXPECT_EQ(GameState, STATE_MANUAL_CONSOLE);
    TapAfter(100, VKEY_ENTER);  // held back by its 200 ms debounce
    EXPECT_FLOAT_EQ(PlayerShip->targetSpeed, 0.5f);
    EXPECT_EQ(GameState, STATE_MANUAL_CONSOLE);
    PassAfter(101);  // Return up, 201 ms after it acted: M closes the console
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    ReleaseKey(VKEY_M);
}
