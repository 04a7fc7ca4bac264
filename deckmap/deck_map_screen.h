// The deck-map screen (game state 2): one pass advances the doors, draws the
// map with the door and seat tiles in it, takes the passable ones out again
// so that movement sees only what blocks, and then reads the map keys.
#pragma once

#include "engine/screen_keys.h"

ScreenKeysResult RunDeckMapScreen();
