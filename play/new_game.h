// Starting and clearing a game: the one path a new game takes, used by the
// entry point and the tests alike, and the one list that puts every table of
// the game back to its start values.
#pragma once

// The game's tables as a new game has them, in this order: the star system,
// the deck maps with the crew, the space view as the first screen, and an
// ambient track due on the first pass.
void SetUpNewGame();
// SetUpNewGame, then the main-screen sound: what START NEW GAME does.
void StartNewGame();

// Every table of the running game back to its start values, in the reverse
// of the order start-up fills them, the end of the battle included; the log,
// the game clock and the main loop's own state are left as they are
// (app/reset_game.h resets those too).
void DiscardGame();
