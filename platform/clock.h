// Millisecond clocks of the platform layer.
//
// The game measures time with two 32-bit millisecond counters: the multimedia
// timer (game clock, busy waits) and the tick count (message time stamps).
// Both read the system's monotonic clock; like the counters they stand in for,
// they wrap after 2^32 ms.
//
// Tests replace the system clock with a manual one. A manual clock can advance
// by a fixed step on every read, so that busy waits that poll the clock still
// finish without real time passing.
#pragma once

#include <cstdint>

uint32_t PlatformTimeMs();     // multimedia-timer reading
uint32_t PlatformTickCount();  // tick-count reading (same clock)

// Gives the processor away for ms milliseconds. On the manual clock nothing
// sleeps: the clock moves on by ms instead, so waits that sleep stay instant
// in tests and still see the time they waited for.
void SleepMs(uint32_t ms);

// --- test control -----------------------------------------------------------
// Switches both counters to a manual clock that starts at startMs and moves on
// by msPerRead after every read.
void UseManualClock(uint32_t startMs, uint32_t msPerRead);
void AdvanceManualClock(uint32_t ms);
void SetManualClock(uint32_t ms);
void SetManualClockStep(uint32_t msPerRead);
uint32_t ManualClockValue();
bool ManualClockActive();
// Back to the system's monotonic clock.
void UseSystemClock();
