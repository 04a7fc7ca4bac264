// The star system: the ship records of the player's ship and the hostile
// ships, the three planets, the three suns and the background star field, and
// the loading of the system from DAT/ships.dat, DAT/planets.dat and
// DAT/suns.dat.
//
// Ships are heap records owned by ShipList (newest first; the player's ship,
// created first, is the last element). Planets, suns and stars are fixed
// tables. Everything is loaded once at startup; ResetStarSystem frees the
// ships and puts every table back to its start values.
//
// The records are in space/ship_records.h, the readers of the DAT files in
// space/star_system_files.h and the ship queries in space/ship_queries.h;
// this header brings them all. A DAT file that stops early leaves the rest of
// its table at the defaults, with one log line naming the file, record and
// field.
#pragma once

#include "space/ship_queries.h"
#include "space/ship_records.h"
#include "space/star_system_files.h"

extern Ship* PlayerShip;
extern Ship* ShipList;
extern Planet Planets[PLANET_COUNT];
extern Sun Suns[SUN_COUNT];
extern Star Stars[STAR_COUNT];

// The star-system files, in the order LoadStarSystem reads them: ships,
// planets, suns.
constexpr int STAR_SYSTEM_FILE_COUNT = 3;
extern const char* const StarSystemFiles[STAR_SYSTEM_FILE_COUNT];

// Fills the HUD rectangles, the star field, the player's ship, the hostile
// ships, the planets and the suns. A file that is missing, or is not a
// regular file, or cannot be read, is skipped with one warning line (no
// hostile ships without ships.dat; planets and suns keep their defaults).
// Always returns 1.
int LoadStarSystem();

// Set every field to the start value of its kind (all but x, y and, for a
// hostile ship, homeX, homeY and leader) and push the ship at the front of
// ShipList.
void InitPlayerShip(Ship* ship);
void InitHostileShip(Ship* ship);

// Frees every ship of ShipList and the player's ship, leaving both null.
void FreeShips();

// Frees every ship and puts all tables (HUD rectangles included) back to
// their start values.
void ResetStarSystem();

// Start values of planet and sun index i (before any file is read).
Planet DefaultPlanet(int index);
Sun DefaultSun(int index);
