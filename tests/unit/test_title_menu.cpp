// The title menu's own loop, driven by scripted keys on a manual clock that
// moves 1 ms per read so its busy waits finish.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/new_game.h"
#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "screens/title_menu.h"
#include "support/headless.h"

namespace {

constexpr uint32_t START = 100000;

class TitleMenuTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessEngine(START, 1); }
    void TearDown() override { StopHeadlessEngine(); }

    // Holds a key from atMs for holdMs of manual-clock time.
    static void Tap(int vk, uint32_t atMs, uint32_t holdMs = 40)
    {
        ScheduleKey(vk, true, START + atMs);
        ScheduleKey(vk, false, START + atMs + holdMs);
    }
};

}  // namespace

TEST_F(TitleMenuTest, EnterOnStartNewGameGoesOnWithoutQuitting)
{
    Tap(VKEY_ENTER, 10);
    RunTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), 0);
    EXPECT_FALSE(QuitRequested);
    EXPECT_GE(ManualClockValue(), START + 10 + 201) << "Enter is followed by the 201 ms wait";
    EXPECT_GT(GameClock.now, START) << "the game clock runs during the menu";
}

TEST_F(TitleMenuTest, DownThreeTimesAndEnterChoosesExitGame)
{
    Tap(VKEY_DOWN, 10);
    Tap(VKEY_DOWN, 300);
    Tap(VKEY_DOWN, 600);
    Tap(VKEY_DOWN, 900);  // already on EXIT GAME: stays there
    Tap(VKEY_ENTER, 1200);
    RunTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), 3);
    EXPECT_TRUE(QuitRequested);
}

TEST_F(TitleMenuTest, HoldingDownMovesOneItemPerWait)
{
    // Held from 10 to 350 ms: one move at once, a second after the 201 ms wait.
    ScheduleKey(VKEY_DOWN, true, START + 10);
    ScheduleKey(VKEY_DOWN, false, START + 350);
    Tap(VKEY_ENTER, 700);
    ShowTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), 2);
    EXPECT_FALSE(QuitRequested);
}

TEST_F(TitleMenuTest, UpAtTheTopDoesNotWait)
{
    ScheduleKey(VKEY_UP, true, START + 10);
    ScheduleKey(VKEY_ENTER, true, START + 20);
    RunTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), 0);
    // Up held for 10 ms without any 201 ms wait: Enter was seen at 20 ms.
    EXPECT_LT(ManualClockValue(), START + 20 + 201 + 50);
}

TEST_F(TitleMenuTest, EnterIsTestedBeforeDown)
{
    Tap(VKEY_DOWN, 10);
    // Both go down together while the menu sleeps between two passes (the
    // passes after the first wait fall near 283 and 300 ms), so the next pass
    // finds both held.
    ScheduleKey(VKEY_DOWN, true, START + 305);
    ScheduleKey(VKEY_ENTER, true, START + 305);
    ShowTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), 1) << "LOAD SAVED GAME confirmed, not moved past";
    EXPECT_FALSE(QuitRequested);
}
