// The deck-map screen (game state 2): one pass advances the doors, draws the
// map with the door and seat tiles in it, takes the passable ones out again
// so that movement sees only what blocks, and then reads the map keys.
#pragma once

#include "engine/screen_keys.h"

ScreenKeysResult RunDeckMapScreen();
// The same apart: the frame (the doors' and nodes' tiles as they stand), and
// a pass of the map's rules and keys (the doors move, then the crew).
void DrawDeckMapScreen();
ScreenKeysResult UpdateDeckMapScreen();
