// Small deck maps built in memory for the deck-map unit tests, and helpers to
// put crew members on them. Runs inside a GameWorldTest (the tables are reset
// around each test).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CrewMember;

struct FixtureCell {
    int32_t column;
    int32_t row;
    int32_t code;
};

// Sets up slot as a width x height map with an object layer (and layer A when
// asked), every floor cell baseCode, the given object-layer codes, loads it
// through the game's loader (which makes the door and seat nodes) and makes
// it the current map. Also fills TileRects.
void BuildFixtureMap(int slot, int32_t width, int32_t height, const std::vector<FixtureCell>& objects,
                     int32_t baseCode = 1, bool hasLayerA = false);

// The same with every base cell given (row by row).
void BuildFixtureMapWithBase(int slot, int32_t width, int32_t height, const std::vector<int32_t>& baseCells,
                             const std::vector<FixtureCell>& objects);

// Crew record slot 3 + index, standing on slot's map at (x, y) facing
// heading, with the start corners of that heading; appended to the map's crew
// list. The first one placed becomes the current crew member.
CrewMember& PlaceCrew(int index, int slot, double x, double y, int32_t heading);

// The default corners turned by heading, as the game keeps them.
void ExpectCornersForHeading(const CrewMember& m, int32_t heading, double tolerance = 1e-6);
