// The game-state machine of the running game: which screen runs, where a
// console or the sheet returns to, and whether the player asked to quit.
//
// Owned by the main loop; game modules never write these themselves but tell the
// loop what they want (a screen's key handler returns it). ResetGameState puts
// these and the game clock back to their start values.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game_clock.h"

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
    // Apart from the eight screens of play: the battle is won or lost. Never
    // saved.
    STATE_END_SCREEN = 10,
};

extern int GameState;
extern int ReturnState;        // where a console or the sheet returns: 1 or 2
extern bool QuitRequested;     // set by Escape or EXIT GAME; nothing clears it
extern bool TitleRequested;    // the end screen's Tab: the main loop ends and the title menu follows
extern bool GraphicsStarted;
// From the start of play until the save after it: a lost display then saves
// the game as a quit does. Atomic, as the display-loss ending may read it on
// another thread.
extern std::atomic<bool> GameInPlay;

// Ambient-track stamp: GameClock.now of the last ambient change; 0 makes the
// next step start a track.
extern int64_t AmbientTrackTime;

// Start values of the state machine and of the game clock.
void ResetGameState();
