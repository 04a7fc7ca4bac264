/*
 * Widens the platform's 32-bit timer to 64 bits and steps the play clock by that time less what
 * was stood still, through shared globals.
 */
#include "engine/game_clock.h"

#include <cmath>

#include "platform/clock.h"

GameClockState GameClock;
int64_t LastActionTime = 0;
int64_t FrameTimeMs = 0;
int64_t StoodStillMs = 0;
double SinTable[360];
double CosTable[360];

namespace {
int64_t keptClock = 0;  // high word counts the wraps of the 32-bit timer
}

int64_t ClockNowMs()
{
    uint32_t reading = PlatformTimeMs();
    uint32_t low = static_cast<uint32_t>(keptClock & 0xffffffffLL);
    int64_t high = keptClock >> 32;
    // A reading below the kept low word means a wrap: 0x10 after 0xfffffff0 gives 0x100000010.
    if (reading < low)
        ++high;
    keptClock = (high << 32) | reading;
    return keptClock;
}

void ReadFrameClock() { FrameTimeMs = ClockNowMs(); }

void StepGameClock(int64_t n)
{
    // Must come before last is overwritten, or delta would be 0.
    GameClock.delta = n - GameClock.last;
    GameClock.last = n;
    GameClock.now = n;
}

void ReadGameClock()
{
    ReadFrameClock();
    StepGameClock(PlayTimeNow());
}

void StandStill(int64_t ms)
{
    // A negative span would push the play clock forward.
    if (ms > 0)
        StoodStillMs += ms;
}

void FillDirectionTables()
{
    for (int i = 0; i < 360; ++i) {
        SinTable[i] = std::sin(i * 0.0174532925199);
        CosTable[i] = std::cos(i * 0.0174532925199);
    }
}

void ResetGameClock()
{
    GameClock = GameClockState{};
    LastActionTime = 0;
    FrameTimeMs = 0;
    StoodStillMs = 0;
    keptClock = 0;
}
