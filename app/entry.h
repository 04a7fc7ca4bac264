// The game's entry point: brings the services up in a fixed order, shows the
// title picture and menu, loads the star system and the deck maps, runs the
// main loop until the player quits and takes the services down again.
#pragma once

#include <cstdint>

// Returns the process exit code: 0 after a normal quit, 1 after a failed start.
int RunGame();

// Draws the title picture at (80, 60) on a cleared screen and presents it;
// returns the platform time of the presentation. Only the title picture is
// loaded before it shows (LoadTitlePicture).
uint32_t PresentTitlePicture();
// Starts the title music (silent while the sound system is not up), reads
// the rest of the image set, the effects and the ambient tracks, and makes
// the title picture the main loop's first screen: it holds until more than
// 2000 ms have passed since presented, or the close button is pressed.
void HoldTitlePicture(uint32_t presented);
