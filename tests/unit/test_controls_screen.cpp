// The controls page through the game's own main loop on the manual clock and
// scripted keys: choosing an action and giving it a key or a pad button, a
// refused key naming the action that has it, Escape cancelling, clearing the
// second keys, the reset, and the way in from the options screen and back.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "engine/actions.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "screens/controls_screen.h"
#include "support/headless.h"
#include "support/menu_driver.h"

namespace {

constexpr uint32_t START = 100000;

class ControlsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine(START, 0);
        OpenAppScreen(APP_CONTROLS);
        Pass();
    }
    void TearDown() override
    {
        ResetActionKeys();
        StopHeadlessEngine();
    }

    static void Pass()
    {
        AdvanceManualClock(16);
        RunMainLoopPass();
    }
    // A press and release inside one pass, then a pass with nothing held,
    // 250 ms on, so that no repeat follows.
    static void Tap(int code)
    {
        PressKey(code);
        ReleaseKey(code);
        Pass();
        AdvanceManualClock(250);
        Pass();
    }
    static void ChooseAction(ActionId id)
    {
        for (int n = 0; n < 200 && ControlsSelection() != id; ++n)
            Tap(VKEY_DOWN);
        ASSERT_EQ(ControlsSelection(), id);
    }
};

TEST_F(ControlsScreenTest, EnterThenAKeyGivesTheChosenActionThatKey)
{
    EXPECT_EQ(ControlsSelection(), ACTION_TITLE_UP) << "the page comes up on its first action";
    ASSERT_NO_FATAL_FAILURE(ChooseAction(ACTION_DECK_FORWARD));
    Tap(VKEY_ENTER);
    ASSERT_TRUE(ControlsWaitingForInput());
    Tap(VKEY_K);
    EXPECT_FALSE(ControlsWaitingForInput());
    EXPECT_EQ(ActionKey(ACTION_DECK_FORWARD).vk, VKEY_K);
    EXPECT_EQ(std::string(ControlsMessage()), "K: WALK FORWARD, OR STAND UP FROM A SEAT");
    EXPECT_EQ(ControlsSelection(), ACTION_DECK_FORWARD) << "the K did not move the choice";

    // A pad button replaces the action's pad input and keeps its key.
    Tap(VKEY_ENTER);
    Tap(VKEY_BUTTON_NORTH);
    EXPECT_EQ(std::string(ControlsMessage()), "Y BUTTON IS TAKEN: THE NEXT CONSOLE WITH AN OPERATOR, IN TURN");
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_DECK_FORWARD), VKEY_BUTTON_DPAD_UP)) << "refused: nothing changed";
    Tap(VKEY_ENTER);
    Tap(VKEY_BUTTON_LEFT_TRIGGER);
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_DECK_FORWARD), VKEY_BUTTON_LEFT_TRIGGER));
    EXPECT_EQ(ActionKey(ACTION_DECK_FORWARD).vk, VKEY_K);
}

TEST_F(ControlsScreenTest, AKeyAnotherActionHasIsRefusedAndNamesIt)
{
    ASSERT_NO_FATAL_FAILURE(ChooseAction(ACTION_FLIGHT_FASTER));
    Tap(VKEY_ENTER);
    Tap(VKEY_P);
    EXPECT_EQ(std::string(ControlsMessage()), "P IS TAKEN: PAUSE THE GAME, OR GO ON");
    EXPECT_EQ(ActionKey(ACTION_FLIGHT_FASTER).vk, VKEY_UP);
    EXPECT_EQ(ActionKey(ACTION_PAUSE).vk, VKEY_P);
}

TEST_F(ControlsScreenTest, EscapeCancelsTheWaitAndThenLeavesThePage)
{
    ASSERT_NO_FATAL_FAILURE(ChooseAction(ACTION_TITLE_DOWN));
    Tap(VKEY_ENTER);
    Tap(VKEY_ESCAPE);
    EXPECT_FALSE(ControlsWaitingForInput());
    EXPECT_FALSE(ActionChanged(ACTION_TITLE_DOWN));
    EXPECT_EQ(CurrentAppScreen, APP_CONTROLS) << "the first Escape only cancelled";
    Tap(VKEY_ESCAPE);
    EXPECT_EQ(CurrentAppScreen, APP_OPTIONS);
}

TEST_F(ControlsScreenTest, BackspaceClearsTheSecondKeysAndTheResetPutsEveryKeyBack)
{
    ASSERT_NO_FATAL_FAILURE(ChooseAction(ACTION_DETECTOR_WIDEN));
    Tap(VKEY_BACKSPACE);
    EXPECT_STREQ(ActionKey(ACTION_DETECTOR_WIDEN).key, "MINUS");
    Tap(VKEY_ENTER);
    Tap(VKEY_X);
    ASSERT_TRUE(ActionChanged(ACTION_DETECTOR_WIDEN));
    ASSERT_NO_FATAL_FAILURE(ChooseAction(ACTION_COUNT));
    Tap(VKEY_ENTER);
    EXPECT_FALSE(ActionChanged(ACTION_DETECTOR_WIDEN));
    EXPECT_STREQ(ActionKey(ACTION_DETECTOR_WIDEN).key, "MINUS, KEYPAD MINUS OR COMMA");
}

// The options screen's C opens the page; its Escape comes back.
TEST_F(ControlsScreenTest, TheOptionsScreenLeadsToThePageAndThePageBack)
{
    OpenAppScreen(APP_OPTIONS);
    Pass();
    Tap(VKEY_C);
    EXPECT_EQ(CurrentAppScreen, APP_CONTROLS);
    Tap(VKEY_ESCAPE);
    EXPECT_EQ(CurrentAppScreen, APP_OPTIONS);
}

}  // namespace
