#include "engine/frame_pacing.h"

#include <cmath>

#include "platform/clock.h"

namespace {
constexpr double FRAME_MS = 1000.0 / FRAMES_PER_SECOND;
}

void HoldFrame(FramePacer& pacer)
{
    uint32_t now = PlatformTimeMs();
    if (!pacer.started) {
        // The first pass's slot is taken to start here, at its end.
        pacer.started = true;
        pacer.slotStartMs = now;
        pacer.slotStartFraction = 0.0;
    }
    // Signed 32-bit difference: right across the timer's wrap, and a reading
    // that is still short of the slot's start (a pass that came early) is
    // not mistaken for a very late one.
    double elapsed = static_cast<double>(static_cast<int32_t>(now - pacer.slotStartMs));
    double slotEnd = pacer.slotStartFraction + FRAME_MS;
    if (elapsed >= slotEnd) {
        // Late: the next pass starts now, in a slot of its own.
        pacer.slotStartMs = now;
        pacer.slotStartFraction = 0.0;
        return;
    }
    // The timer counts whole milliseconds: sleep up to the first reading at or
    // after the slot's end. The next slot starts at the exact end, so the
    // rounding does not add up over many passes.
    SleepMs(static_cast<uint32_t>(std::ceil(slotEnd - elapsed)));
    double whole = std::floor(slotEnd);
    pacer.slotStartMs += static_cast<uint32_t>(whole);
    pacer.slotStartFraction = slotEnd - whole;
}
