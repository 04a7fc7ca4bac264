// The game clock, the shared key stamp and the direction tables: the time and
// geometry every subsystem reads.
//
// GameClock is read once per pass by the main loop (and by the title menu
// while it runs); everything else reads GameClock.now. LastActionTime is the
// one stamp all key handling shares. ResetGameClock puts all of it back to its
// start values, the wrap-extension of ClockNowMs included.
#pragma once

#include <cstdint>

struct GameClockState {
    int64_t now = 0;    // clock read at the top of the current pass
    int64_t last = 0;   // clock read at the top of the previous pass
    int64_t delta = 0;  // length of the previous frame
};

extern GameClockState GameClock;
extern int64_t LastActionTime;  // stamp of the last accepted key action

// Index = whole degrees. Filled with the constant 0.0174532925199 rad/degree,
// so cos 90 is about 3.9e-12, not 0.
extern double SinTable[360];
extern double CosTable[360];

// 64-bit millisecond count that keeps counting past the 32-bit wrap of the
// platform timer.
int64_t ClockNowMs();

// Reads ClockNowMs into GameClock: delta from the last reading, then last and
// now.
void ReadGameClock();

void FillDirectionTables();

void ResetGameClock();
