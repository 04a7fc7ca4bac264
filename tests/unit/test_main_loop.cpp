// Main-loop passes on the manual clock: the game clock, the ambient-track
// rule, and states without a screen.
#include <gtest/gtest.h>

#include <allegro.h>

#include <vector>

#include "app/command_keys.h"
#include "app/main_loop.h"
#include "engine/frame_pacing.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "play/autosave.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "support/game_world.h"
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

// The loop on the manual clock with presents that take their time, and a
// window hidden for a while: every case steps the game 60 times per second
// of play and flies the ship to the same place, whatever the display does.
class LoopPaceTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();
        PresentMs = 0;
        HiddenFromMs = HiddenUntilMs = 0;
        LoopPresent = SlowPresent;
        LoopWindowHidden = HiddenNow;
    }
    void TearDown() override
    {
        LoopPresent = PresentFrame;
        LoopWindowHidden = GameWindowHidden;
        GameWorldTest::TearDown();
    }

    static uint32_t PresentMs;
    static uint32_t HiddenFromMs, HiddenUntilMs;  // manual-clock readings
    static int64_t PlayEnd;
    static void SlowPresent() { AdvanceManualClock(PresentMs); }
    static bool HiddenNow()
    {
        uint32_t now = ManualClockValue();
        return now >= HiddenFromMs && now < HiddenUntilMs;
    }
    static bool PlayedAMinute() { return GameClock.now >= PlayEnd; }
};
uint32_t LoopPaceTest::PresentMs = 0;
uint32_t LoopPaceTest::HiddenFromMs = 0;
uint32_t LoopPaceTest::HiddenUntilMs = 0;
int64_t LoopPaceTest::PlayEnd = 0;

TEST_F(LoopPaceTest, PresentsOfAnyLengthAndAHiddenWindowKeepSixtyStepsPerSecondOfPlay)
{
    struct Case {
        const char* name;
        uint32_t presentMs;
        bool hiddenForTenSeconds;
    };
    const Case cases[] = {{"presents of 5 ms", 5, false},  {"presents of 20 ms", 20, false},
                          {"presents of 50 ms", 50, false}, {"presents of 170 ms", 170, false},
                          {"hidden for 10 s", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameTables();
        LoadWorld();
        ASSERT_NE(PlayerShip, nullptr);
        PlayerShip->heading = PlayerShip->desiredHeading = 30;
        PlayerShip->speed = PlayerShip->targetSpeed = 3.0f;
        PresentMs = c.presentMs;
        uint32_t start = ManualClockValue();
        HiddenFromMs = c.hiddenForTenSeconds ? start + 20000 : 0;
        HiddenUntilMs = c.hiddenForTenSeconds ? start + 30000 : 0;
        RunMainLoop(1);  // the play clock to now
        int64_t playStart = GameClock.now;
        int64_t stepsBefore = SimulationSteps;
        double x0 = PlayerShip->x, y0 = PlayerShip->y;
        PlayEnd = playStart + 60000;
        RunMainLoopUntil(PlayedAMinute);
        EXPECT_NEAR(static_cast<double>(SimulationSteps - stepsBefore),
                    static_cast<double>(GameClock.now - playStart) * FRAMES_PER_SECOND / 1000.0, 1.0)
            << "60 steps per second of play";
        EXPECT_GE(GameClock.now - playStart, 60000);
        EXPECT_LE(GameClock.now - playStart, 60000 + MAIN_LOOP_CATCH_UP_STEPS * 17) << "the pass that reached it";
        // Speed 3 is 300 units a second of play, along the heading; the loop
        // ends after the pass that reached the minute, so the distance is
        // compared with the play time it ran.
        double dx = PlayerShip->x - x0, dy = PlayerShip->y - y0;
        double played = static_cast<double>(GameClock.now - playStart) / 1000.0;
        EXPECT_NEAR(dx, 300.0 * played * CosTable[30], 1.0);
        EXPECT_NEAR(dy, -300.0 * played * SinTable[30], 1.0);
        if (c.hiddenForTenSeconds) {
            EXPECT_GE(ManualClockValue() - start, 70000u - 20u) << "the hidden window added nothing to the play clock";
        }
    }
}

// A machine that cannot keep up: passes of 400 ms catch up at most the
// bound of steps each, and the game slows instead of spiralling.
TEST_F(LoopPaceTest, APassBeyondTheCatchUpBoundSlowsTheGame)
{
    PresentMs = 400;
    RunMainLoop(1);
    int64_t stepsBefore = SimulationSteps;
    int64_t playStart = GameClock.now;
    uint32_t start = ManualClockValue();
    RunMainLoop(10);
    EXPECT_EQ(SimulationSteps - stepsBefore, 10 * MAIN_LOOP_CATCH_UP_STEPS);
    EXPECT_NEAR(GameClock.now - playStart, 10 * MAIN_LOOP_CATCH_UP_STEPS * 1000 / FRAMES_PER_SECOND, 20);
    EXPECT_GE(ManualClockValue() - start, 4000u);
}

// A pause of a second or of ten minutes: the ship, its timers and the
// autosave's count stand exactly where they were.
TEST_F(LoopPaceTest, APauseOfAnyLengthMovesNothing)
{
    PlayerShip->heading = PlayerShip->desiredHeading = 30;
    PlayerShip->speed = PlayerShip->targetSpeed = 3.0f;
    RunMainLoop(30);
    for (uint32_t pauseMs : {1000u, 10u * 60000u}) {
        SCOPED_TRACE(pauseMs);
        LastActionTime = 0;
        PressKey(VKEY_P);
        RunMainLoop(1);
        ReleaseKey(VKEY_P);
        ASSERT_TRUE(GamePaused());
        double x = PlayerShip->x, y = PlayerShip->y;
        int64_t now = GameClock.now, repair = PlayerShip->repairTime, play = AutosavePlayTimeMs();
        AdvanceManualClock(pauseMs);
        RunMainLoop(5);
        PressKey(VKEY_P);
        RunMainLoop(1);
        ReleaseKey(VKEY_P);
        RunMainLoopUntil([] { return !GamePaused(); });
        EXPECT_EQ(PlayerShip->x, x);
        EXPECT_EQ(PlayerShip->y, y);
        EXPECT_EQ(GameClock.now, now);
        EXPECT_EQ(PlayerShip->repairTime, repair);
        EXPECT_EQ(AutosavePlayTimeMs(), play);
        RunMainLoop(1);
        EXPECT_LT(GameClock.now - now, 40) << "the first step after the pause is one step long";
    }
}
