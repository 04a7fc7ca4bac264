// Getting a real game from the title menu into play, or a saved game to
// resume with crew at the bridge consoles, driving command keys that the game
// debounces, and checking a normal shutdown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "space/console_slot.h"

namespace e2e {

// The space view (game state 1), the first in-game screen: recognised by the
// bars of its speed gauge, whatever pictures the game was given.
bool SpaceViewShown(const Image& screen);

// Chooses START NEW GAME on the title menu and waits for the space view.
bool StartNewGame(Game& game, const Image& fontSheet, Ms timeout);

// A crew member (roster index 0..5) and the console at whose seat he sits.
struct Seating {
    int rosterIndex;
    ConsoleSlot slot;
};

// A saved game made by the game's own code from the built game's data: a new
// game with each of `seated`, in order, put on his console's seat and seated
// there, and then screen `state` on show (a console's, with the deck map to
// return to). A player gets there by walking them (the console-walk test
// does that). "" when one of them could not be seated.
std::string SeatedConsoleSave(const std::vector<Seating>& seated, int state);

// The game takes a command key only more than 200 ms after the last key it
// acted on. That action came before the screen showed its effect, so a tap
// this long after the effect was seen is past the debounce.
constexpr Ms COMMAND_KEY_SETTLE(250);

// Waits until the screen shows `before` (the game ready for the key) and
// notBefore has passed, taps key once and waits until the screen shows
// `after` (true; shot and seenAt, both optional, receive the grab and when it
// was taken). The tap is not repeated: false when the screen does not get
// ready or does not show the effect within timeout each, or the process
// ends; shot then holds the last grab.
bool TapUntilScreen(Game& game, unsigned long key, const std::function<bool(const Image&)>& before,
                    const std::function<bool(const Image&)>& after, Clock::time_point notBefore, Ms timeout,
                    Image* shot = nullptr, Clock::time_point* seenAt = nullptr);

// Taps Escape once, no earlier than notBefore, and waits for the exit.
bool QuitWithEscape(Game& game, Clock::time_point notBefore, Ms timeout, int* exitCode);

// What a normal shutdown leaves: standard output ends with the three service
// stop notices and the log with the sound system's stop line; neither holds a
// warning of a picture released after the graphics library went down (the
// image set is freed before it). Adds test failures.
void ExpectNormalShutdown(Game& game);

}  // namespace e2e
