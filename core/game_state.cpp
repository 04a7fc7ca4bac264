/*
 * Holds the running game's shared state, fills the direction tables and extends the 32-bit
 * platform timer to a 64-bit clock.
 */
#include "core/game_state.h"

#include <cmath>

#include "platform/clock.h"

GameClockState GameClock;
int GameState = STATE_SPACE_VIEW;
int ReturnState = STATE_SPACE_VIEW;
bool QuitRequested = false;
int64_t LastActionTime = 0;
bool GraphicsStarted = false;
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
    // A reading below the kept low word means a wrap: 0xfffffff0 kept, then 0x10 read, gives
    // 0x100000010. Counts one wrap per call at most.
    if (reading < low)
        ++high;
    keptClock = (high << 32) | reading;
    return keptClock;
}

void FillDirectionTables()
{
    for (int i = 0; i < 360; ++i) {
        SinTable[i] = std::sin(i * 0.0174532925199);
        CosTable[i] = std::cos(i * 0.0174532925199);
    }
}

void ResetGameState()
{
    GameClock = GameClockState{};
    GameState = STATE_SPACE_VIEW;
    ReturnState = STATE_SPACE_VIEW;
    QuitRequested = false;
    LastActionTime = 0;
    // Forgets the counted wraps too, so the next clock reading can be lower than the last.
    keptClock = 0;
}
