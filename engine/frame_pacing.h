// Frame pacing: the main loop and the title menu run at most FRAMES_PER_SECOND
// passes a second.
//
// Many rules of the game count per pass (energy drain and solar charge per
// frame, the signature's point per frame, a detection roll per sweep), so the
// pass rate is part of the rules. After each pass the loop sleeps for the
// rest of the pass's slot of 1/60 s. The slot is measured on the platform
// timer the game clock reads, and the sleep advances the manual clock in
// tests, so paced loops on the manual clock run instantly and still see 60
// passes per second of game time. A pass that runs late starts the next at
// once, and the slots start again from there: no burst of passes catches up.
#pragma once

#include <cstdint>

constexpr int FRAMES_PER_SECOND = 60;

struct FramePacer {
    bool started = false;
    uint32_t slotStartMs = 0;   // platform-timer reading at the slot's start
    double slotStartFraction = 0.0;  // the slot starts this far past slotStartMs (0..1 ms)
};

// Call once at the end of every pass: sleeps until the pass's slot is over.
// The first call starts the slots; the pass after it waits a whole slot.
void HoldFrame(FramePacer& pacer);
