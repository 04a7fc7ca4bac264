// The game clock, the shared key stamp and the direction tables: the time and
// geometry every subsystem reads.
//
// Two clocks, both read by the main loop only:
//   * FrameTimeMs, the real time of the pass: what the screens that stand the
//     game still (title, menus, the pause, the consoles' waits) and the sound
//     keys time themselves by;
//   * GameClock, the play clock: it moves on only while the simulation runs.
//     Real time spent where the game stands still (a pause, a menu, a hidden
//     window) is counted as StoodStillMs and never reaches it, so nothing
//     jumps after a pause. Every rule of play reads GameClock.now.
// LastActionTime is the one stamp all key handling in play shares.
// ResetGameClock puts all of it back to its start values, the wrap-extension
// of ClockNowMs included.
#pragma once

#include <cstdint>

struct GameClockState {
    int64_t now = 0;    // clock read at the top of the current pass
    int64_t last = 0;   // clock read at the top of the previous pass
    int64_t delta = 0;  // length of the previous frame
};

extern GameClockState GameClock;
extern int64_t LastActionTime;  // stamp of the last accepted key action
extern int64_t FrameTimeMs;     // real time read at the top of the current pass
extern int64_t StoodStillMs;    // real time that was not play, since the start

// Index = whole degrees. Filled with the constant 0.0174532925199 rad/degree,
// so cos 90 is about 3.9e-12, not 0.
extern double SinTable[360];
extern double CosTable[360];

// 64-bit millisecond count that keeps counting past the 32-bit wrap of the
// platform timer.
int64_t ClockNowMs();

// Reads ClockNowMs into FrameTimeMs.
void ReadFrameClock();
// The play clock's reading for the real time of this pass.
inline int64_t PlayTimeNow() { return FrameTimeMs - StoodStillMs; }
// Moves the play clock to n: delta from the last reading, then last and now.
void StepGameClock(int64_t n);
// ReadFrameClock, then the play clock to the time it gives.
void ReadGameClock();
// ms of real time that are not play (the game stood still meanwhile).
void StandStill(int64_t ms);

void FillDirectionTables();

void ResetGameClock();
