// The one reset of the whole process's game state, for a clean start in
// tests and benchmarks and before the first game.
#pragma once

// The running game (play/new_game.h DiscardGame), the main loop with the
// autosave, the game state with the clock, the pause sign, the keys in force,
// the caches, the file lookup and the log, each back to its start values.
void ResetGame();
