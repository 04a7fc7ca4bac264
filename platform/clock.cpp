#include "platform/clock.h"

#include <cerrno>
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
    // A signal (the libraries use some) interrupts the sleep: sleep the rest,
    // so that a pass never ends before its slot. Sleeps are a few ms long,
    // and the callers look at the close request after each.
    timespec left{};
    while (nanosleep(&wanted, &left) != 0 && errno == EINTR)
        wanted = left;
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
