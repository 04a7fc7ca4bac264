// The readers of the three star-system files (DAT/ships.dat,
// DAT/planets.dat, DAT/suns.dat), over text or any stream, so tests and
// fuzzing can feed them directly. The files are white-space separated
// tokens; reading stops at the first value that is missing or malformed, and
// that value and every later one keep what the table held (its defaults).
#pragma once

#include <istream>
#include <string_view>

#include "space/ship_records.h"

// Where reading stopped. complete is true when every record was read.
struct DatReadResult {
    bool complete = true;
    int record = 0;             // 0-based record of the first value not stored
    const char* field = "";     // its field name
    bool endedEarly = false;    // true: the file ended; false: a malformed value
};

struct ShipPlacement {
    double x = MISSING_SHIP_X;
    double y = MISSING_SHIP_Y;
};

// Each reads over the values already in its table (the defaults) and stops at
// the first missing or malformed value.
DatReadResult ReadShipsDat(std::string_view text, ShipPlacement placements[HOSTILE_SHIP_COUNT]);
DatReadResult ReadPlanetsDat(std::string_view text, Planet planets[PLANET_COUNT]);
DatReadResult ReadSunsDat(std::string_view text, Sun suns[SUN_COUNT]);
// The same over a stream, read whole first; a stream that fails part-way
// counts as ending there.
DatReadResult ReadShipsDat(std::istream& in, ShipPlacement placements[HOSTILE_SHIP_COUNT]);
DatReadResult ReadPlanetsDat(std::istream& in, Planet planets[PLANET_COUNT]);
DatReadResult ReadSunsDat(std::istream& in, Sun suns[SUN_COUNT]);
