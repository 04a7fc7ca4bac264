// The navigation console (game state 5): a planet looked up by the name the
// player types, with its picture, type, government, distance and bearing from
// the player's ship. Return starts and ends typing; while typing, the letter
// keys type instead of opening consoles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/sheet_rect.h"
#include "engine/screen_keys.h"

struct Planet;
struct Ship;

// The longest typed name a saved game holds. Typing stops far sooner, where
// the input box ends.
constexpr size_t NAV_INPUT_LIMIT = 256;

extern bool NavTyping;          // the console is taking typed characters
extern std::string NavInput;    // the name typed so far; kept across closing
extern char NavLastKey;         // the character accepted last, 0 for none
extern int64_t NavLastKeyTime;  // when it was accepted

// While no planet is shown, the console lists the names of the star system's
// planets inside the grid, so that the player knows what to ask for.
struct PlanetListPlace {
    int x = 0, y = 0;  // pen position of the name
    int length = 0;    // characters of the name that fit; 0 for a name not shown
};
// The box the names are laid out in (right and bottom exclusive).
SheetRect PlanetListBox();
// Lays the names of count planets out top to bottom inside box, one a line,
// in a new column right of the widest name so far when a column is full. A
// name is cut short where it would cross the box's right edge; a planet
// without a name, or one with no room left, gets length 0. Fills count places.
void LayOutPlanetList(const Planet* planets, int count, const SheetRect& box, PlanetListPlace* places);

// The first planet whose name is exactly name, or null.
const Planet* FindPlanetByName(const std::string& name);
// Whole SPACIALS (100 world units) from the ship to the planet, truncated.
long PlanetDistance(const Ship* ship, const Planet* planet);
// Absolute bearing of the planet seen from the ship, degrees 0..359 counted
// counter-clockwise from screen right.
int PlanetBearing(const Ship* ship, const Planet* planet);
// Whether the typed name with one more character, and the "-" after it,
// still fits inside the input box.
bool NavInputTakes(char c);
// The bearing relative to the ship's heading: positive means turn left.
int RelativeBearing(int bearing, int heading);

void DrawNavigationConsole();
// Enter starts typing a planet's name; while typing, the typing keys are read
// instead (and the command keys are not).
enum NavKey { NAV_KEY_START_TYPING, NAV_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* NAV_KEYS = ActionGroupKeys(GROUP_NAVIGATION_CONSOLE);
static_assert(NAV_KEY_COUNT == ActionGroupSize(GROUP_NAVIGATION_CONSOLE), "one key row per action");
enum NavTypingKey {
    NAV_TYPING_CHARACTER,
    NAV_TYPING_RUB_OUT,
    NAV_TYPING_DONE,
    NAV_TYPING_LETTER_UP,
    NAV_TYPING_LETTER_DOWN,
    NAV_TYPING_NEXT_LETTER,
    NAV_TYPING_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* NAV_TYPING_KEYS = ActionGroupKeys(GROUP_NAVIGATION_TYPING);
static_assert(NAV_TYPING_KEY_COUNT == ActionGroupSize(GROUP_NAVIGATION_TYPING), "one key row per action");

ScreenKeysResult HandleNavigationConsoleKeys();
ScreenKeysResult RunNavigationConsole();
// True while one of the console's short waits (after Enter starts the
// typing, after Backspace or Enter while typing) holds the whole game.
bool NavigationConsoleWaiting();

void ResetNavigationConsole();
