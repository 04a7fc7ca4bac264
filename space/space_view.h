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

// The scanner (697, 497, 103 x 103) keeps a dark strip inside its frame along
// the bottom for the name of the detector range; the name starts at its left,
// a pixel clear of the frame and of the line above the strip. Left, not
// centred: blips are drawn over the name, and the start's sun lies south and
// a little east, right of a short name.
constexpr SheetRect SCANNER_LABEL_STRIP{698, 586, 799, 599};
constexpr int SCANNER_LABEL_X = SCANNER_LABEL_STRIP.left + 1;
constexpr int SCANNER_LABEL_Y = 587;
constexpr int SCANNER_LABEL_COLOUR = 2;
// SHORT, MEDIUM, LONG or EXTRA for settings 1 to 4; "" for any other.
const char* ScannerRangeName(int range);

// The newest message's box at the top right, right of its sender's picture.
constexpr SheetRect NEWEST_MESSAGE_BOX{465, 0, 800, 75};

// The bearing marker of the nearest hostile, shown at levels that have it
// while that hostile is outside the view: a red square of BEARING_MARKER_SIZE
// pixels centred on the edge point toward the hostile, BEARING_MARKER_INSET
// pixels inside the frame. False, with nothing drawn, when there is none.
constexpr int BEARING_MARKER_SIZE = 7;
constexpr int BEARING_MARKER_INSET = 6;
bool BearingMarker(int& x, int& y);
