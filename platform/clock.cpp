#include "platform/clock.h"

#include <ctime>

namespace {

// Manual clock state; only touched on the game thread (tests drive it there).
bool manualActive = false;
uint32_t manualNow = 0;
uint32_t manualStep = 0;

uint32_t SystemMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncation to 32 bits is the counter's own wrap.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

uint32_t ReadClock()
{
    if (!manualActive)
        return SystemMs();
    uint32_t value = manualNow;
    manualNow += manualStep;
    return value;
}

}  // namespace

uint32_t PlatformTimeMs() { return ReadClock(); }

void SleepMs(uint32_t ms)
{
    if (manualActive) {
        manualNow += ms;
        return;
    }
    timespec wanted{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts the sleep short; the caller's loop looks at the clock and
    // the close request and sleeps again if it must.
    nanosleep(&wanted, nullptr);
}
uint32_t PlatformTickCount() { return ReadClock(); }

void UseManualClock(uint32_t startMs, uint32_t msPerRead)
{
    manualActive = true;
    manualNow = startMs;
    manualStep = msPerRead;
}

void AdvanceManualClock(uint32_t ms) { manualNow += ms; }
void SetManualClock(uint32_t ms) { manualNow = ms; }
void SetManualClockStep(uint32_t msPerRead) { manualStep = msPerRead; }
uint32_t ManualClockValue() { return manualNow; }
bool ManualClockActive() { return manualActive; }
void UseSystemClock() { manualActive = false; }
