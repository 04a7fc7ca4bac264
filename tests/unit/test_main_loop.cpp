// Main-loop passes on the manual clock: the game clock, the ambient-track
// rule, and states without a screen.
#include <gtest/gtest.h>

#include <allegro.h>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "support/headless.h"

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine(5000000, 0);
        ResetMainLoop();
    }
    void TearDown() override { StopHeadlessEngine(); }
};

}  // namespace

TEST_F(MainLoopTest, EachPassReadsTheClockOnce)
{
    GameClock.last = 4999000;  // the title menu's last reading
    RunMainLoopPass();
    EXPECT_EQ(GameClock.now, 5000000);
    EXPECT_EQ(GameClock.delta, 1000);
    AdvanceManualClock(16);
    RunMainLoopPass();
    EXPECT_EQ(GameClock.now, 5000016);
    EXPECT_EQ(GameClock.last, 5000016);
    EXPECT_EQ(GameClock.delta, 16);
}

TEST_F(MainLoopTest, AmbientTrackStartsAtOnceAndThenAfterMoreThanAMinute)
{
    RunMainLoopPass();
    EXPECT_EQ(AmbientTrackTime, 5000000) << "the stamp starts at 0, so the first pass starts a track";
    struct Step {
        uint32_t advance;
        int64_t expectedStamp;
    };
    const Step steps[] = {
        {59999, 5000000},
        {1, 5000000},  // exactly 60000 ms: not yet
        {1, 5060001},  // more than 60000 ms
        {60000, 5060001},
    };
    for (const Step& s : steps) {
        AdvanceManualClock(s.advance);
        RunMainLoopPass();
        EXPECT_EQ(AmbientTrackTime, s.expectedStamp) << "at " << GameClock.now;
    }
}

TEST_F(MainLoopTest, UnknownStateDrawsNothingAndReadsNoKeys)
{
    GameState = 9;
    putpixel(BackBuffer->bitmap, 5, 5, makeacol32(10, 20, 30, 255));
    PressKey(VKEY_ESCAPE);
    AdvanceManualClock(1000);
    RunMainLoopPass();
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 5, 5), Rgba32(10, 20, 30, 255));
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(GameClock.now, 5001000) << "the clock and simulation still run";
}

TEST_F(MainLoopTest, EscapeEndsTheLoopAfterThePass)
{
    GameState = STATE_SPACE_VIEW;
    LastActionTime = 0;
    PressKey(VKEY_ESCAPE);
    // Bounded: a loop that Escape no longer ends fails here instead of hanging.
    EXPECT_EQ(RunMainLoop(100), 1) << "the loop ends after the pass that read Escape";
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(LastActionTime, 5000000);
}
