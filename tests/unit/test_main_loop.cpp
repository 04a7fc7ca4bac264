// Main-loop passes on the manual clock: the game clock, the ambient-track
// rule, and states without a screen.
#include <gtest/gtest.h>

#include <allegro.h>

#include <vector>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "engine/frame_pacing.h"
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

// The pacer holds every pass to a slot of 1/60 s of game time, whatever the
// pass costs, so rules that count per pass give the same result per second
// of game time on a fast or a slow machine. A late pass starts the next at
// once and no burst catches up. The cost of a pass is what the manual clock
// moves on while it runs; 0.3 ms is 1 ms every third or fourth pass.
TEST(FramePacing, PassesPerSecondOfGameTimeDoNotDependOnTheirCost)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> costPattern;  // ms per pass, repeated
        int passesInASecond;
    };
    const Case cases[] = {
        {"free", {0}, 60},
        {"0.3 ms", {0, 0, 1, 0, 0, 1, 0, 0, 0, 1}, 60},
        {"10 ms", {10}, 60},
        {"16 ms", {16}, 60},
        {"40 ms, late every time", {40}, 25},
        {"one late pass among quick ones", {2, 2, 2, 100, 2, 2}, 33},
    };
    for (const Case& c : cases) {
        UseManualClock(300000, 0);
        FramePacer pacer;
        int passes = 0;
        for (size_t i = 0; ManualClockValue() - 300000 < 1000; ++i) {
            AdvanceManualClock(c.costPattern[i % c.costPattern.size()]);
            ++passes;
            HoldFrame(pacer);
        }
        EXPECT_NEAR(passes, c.passesInASecond, 1) << c.name;
    }
    UseSystemClock();
}

// The real loop on the manual clock: cheap passes run 60 times per second of
// game time; passes that cost more than a slot are not followed by a burst.
TEST_F(MainLoopTest, TheLoopIsPacedOnTheGameClock)
{
    for (uint32_t msPerRead : {0u, 4u}) {
        StartHeadlessEngine(5000000, msPerRead);
        ResetMainLoop();
        GameState = STATE_SPACE_VIEW;
        RunMainLoopPass();
        int64_t cost = ManualClockValue() - 5000000;

        uint32_t start = ManualClockValue();
        LastActionTime = 0;
        ScheduleKey(VKEY_ESCAPE, true, start + 1000);
        RunMainLoop();
        if (cost == 0) {
            EXPECT_NEAR(MainLoopPasses, FRAMES_PER_SECOND + 1, 1) << "the pass that takes Escape is one more";
        } else {
            ASSERT_GT(cost * FRAMES_PER_SECOND, 1000) << "this case is meant to run late";
            EXPECT_LE(MainLoopPasses, 1000 / cost + 2) << "a pass costs " << cost << " ms";
            EXPECT_GE(MainLoopPasses, 1000 / (2 * cost)) << "a pass costs " << cost << " ms";
        }
        StopHeadlessEngine();
    }
}
