// Starting and clearing a game: the one path a new game takes, used by the
// entry point and the tests alike, and the one list that puts every table of
// the game back to its start values.
#pragma once

// The title menu; EXIT GAME (or the window's close button) sets QuitRequested.
void RunTitleMenu();

// What a new game does after the title menu, in this order: the star system,
// the deck maps with the crew, the space view as the first screen, an ambient
// track on the first pass, and the main-screen sound.
void StartNewGame();

// Every table of the game back to its start values, in the reverse of the
// order start-up fills them. Graphics, sound and the keyboard are left as
// they are.
void ResetGame();
