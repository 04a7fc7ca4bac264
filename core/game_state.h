// Process-wide state of the running game: the game clock, the game-state
// machine, the shared key stamp and the direction tables.
//
// Owned by the core; every subsystem reads these directly. ResetGameState puts
// all of them back to their start values (start-up and tests call it).
#pragma once

#include <cstdint>

struct GameClockState {
    int64_t now = 0;    // clock read at the top of the current pass
    int64_t last = 0;   // clock read at the top of the previous pass
    int64_t delta = 0;  // length of the previous frame
};

// The eight screens of the running game.
enum GameStateId {
    STATE_SPACE_VIEW = 1,
    STATE_DECK_MAP = 2,
    STATE_STATUS_CONSOLE = 3,
    STATE_COMMS_CONSOLE = 4,
    STATE_NAVIGATION_CONSOLE = 5,
    STATE_WEAPONS_CONSOLE = 6,
    STATE_MANUAL_CONSOLE = 7,
    STATE_CHARACTER_SHEET = 8,
};

extern GameClockState GameClock;
extern int GameState;
extern int ReturnState;        // where a console or the sheet returns: 1 or 2
extern bool QuitRequested;     // set by Escape or EXIT GAME; nothing clears it
extern int64_t LastActionTime; // stamp of the last accepted key action
extern bool GraphicsStarted;

// Index = whole degrees. Filled with the constant 0.0174532925199 rad/degree,
// so cos 90 is about 3.9e-12, not 0.
extern double SinTable[360];
extern double CosTable[360];

// 64-bit millisecond count that keeps counting past the 32-bit wrap of the
// platform timer.
int64_t ClockNowMs();

void FillDirectionTables();

// Start values of everything above, the wrap-extension of ClockNowMs included.
void ResetGameState();
