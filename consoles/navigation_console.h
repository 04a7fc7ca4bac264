// The navigation console (game state 5): a planet looked up by the name the
// player types, with its picture, type, government, distance and bearing from
// the player's ship. Return starts and ends typing; while typing, the letter
// keys type instead of opening consoles.
#pragma once

#include <cstdint>
#include <string>

#include "engine/screen_keys.h"

struct Planet;
struct Ship;

extern bool NavTyping;          // the console is taking typed characters
extern std::string NavInput;    // the name typed so far; kept across closing
extern char NavLastKey;         // the character accepted last, 0 for none
extern int64_t NavLastKeyTime;  // when it was accepted

// The first planet whose name is exactly name, or null.
const Planet* FindPlanetByName(const std::string& name);
// Whole SPACIALS (100 world units) from the ship to the planet, truncated.
long PlanetDistance(const Ship* ship, const Planet* planet);
// Absolute bearing of the planet seen from the ship, degrees counted
// counter-clockwise from screen right.
int PlanetBearing(const Ship* ship, const Planet* planet);
// The bearing relative to the ship's heading: positive means turn left.
int RelativeBearing(int bearing, int heading);

void DrawNavigationConsole();
ScreenKeysResult HandleNavigationConsoleKeys();
ScreenKeysResult RunNavigationConsole();

void ResetNavigationConsole();
