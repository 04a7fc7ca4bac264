// The space view, the screen of game state 1: the player's ship at the
// centre, stars, suns, planets, hostile ships, bolts, beams and explosions
// around it, the speed, energy and weapon gauges, the scanner, the newest
// message, the computer log and the readouts.
#pragma once

#include "engine/screen_keys.h"

// Draws one whole frame into the back buffer and presents it. Writes only the
// screen positions of the suns and planets it draws.
void DrawSpaceView();
// DrawSpaceView, then HandleSpaceKeys.
ScreenKeysResult RunSpaceViewScreen();
