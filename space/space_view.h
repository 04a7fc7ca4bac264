// The space view, the screen of game state 1: the player's ship at the
// centre, stars, suns, planets, hostile ships, bolts, beams and explosions
// around it, the speed, energy and weapon gauges, the scanner, the newest
// message, the computer log and the readouts.
#pragma once

#include <cstdint>

#include "engine/screen_keys.h"
#include "engine/sheet_rect.h"

// Draws one whole frame into the back buffer and presents it. Writes only the
// screen positions of the suns and planets it draws.
void DrawSpaceView();
// DrawSpaceView, then HandleSpaceKeys.
ScreenKeysResult RunSpaceViewScreen();

// The rectangle of cell 0..9 of an energy-bank column holding charge: full
// (the cell's 10000 units all there), more than half, some, or empty.
const SheetRect& BankCellRect(int32_t charge, int cell);
