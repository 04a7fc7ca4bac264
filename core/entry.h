// The game's entry point: brings the services up in a fixed order, shows the
// title picture and menu, loads the star system and the deck maps, runs the
// main loop until the player quits and takes the services down again.
#pragma once

// Returns the process exit code: 0 after a normal quit, 1 after a failed start.
int RunGame();

// Starts the title music and shows the title picture at (80, 60) until more
// than 2000 ms have passed on the platform timer. Meanwhile the rest of the
// image set and the ambient tracks are read: only the title picture is
// loaded before it shows (LoadTitlePicture).
void ShowTitlePicture();
