/*
 * Writes cell codes out as text and runs it through the game's own map loader, then links crew
 * records into the map's crew list. Both steps work on global tables. Building a map also fills
 * the direction tables if they are still empty, and crew placement and the corner check read them.
 */
#include "support/deck_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "space/star_system.h"

namespace {

void FillTileRects()
{
    for (int row = 0; row < TILE_SHEET_ROWS; ++row)
        for (int column = 0; column < TILE_SHEET_COLUMNS; ++column) {
            SheetRect& r = TileRects[row * TILE_SHEET_COLUMNS + column];
            // Tiles sit 33 pixels apart after a 1-pixel edge: column 2 starts at 1 + 66 = 67 and
            // ends at 99.
            r.left = 1 + 33 * column;
            r.top = 1 + 33 * row;
            r.right = r.left + 32;
            r.bottom = r.top + 32;
        }
}

}  // namespace

void BuildFixtureMapWithBase(int slot, int32_t width, int32_t height, const std::vector<int32_t>& baseCells,
                             const std::vector<FixtureCell>& objects)
{
    // The sine of 90 degrees is 1, so a zero here means the tables have not been filled yet.
    if (SinTable[90] == 0.0)
        FillDirectionTables();
    DeckMap& map = DeckMaps[slot];
    map.width = width;
    map.height = height;
    map.hasObjectLayer = true;
    map.mapFile = "DAT/fixture.map";
    std::vector<int32_t> object(static_cast<size_t>(width) * height, 0);
    // Cells are stored row by row: column 2, row 1 on a map 10 wide is index 12. The cell must lie
    // inside the map, and a later entry for the same cell wins.
    for (const FixtureCell& c : objects)
        object[static_cast<size_t>(c.row) * width + c.column] = c.code;
    std::ostringstream text;
    text << std::hex;
    // Hex output of a negative int gives its two's complement digits, so the sign is written
    // separately: -10 becomes "-a".
    for (int32_t v : baseCells)
        text << (v < 0 ? "-" : "") << (v < 0 ? -v : v) << ' ';
    if (map.hasLayerA)
        for (size_t i = 0; i < baseCells.size(); ++i)
            text << "0 ";
    for (int32_t v : object)
        text << (v < 0 ? "-" : "") << (v < 0 ? -v : v) << ' ';
    std::istringstream in(text.str());
    CurrentMap = &map;
    LoadDeckMapFromStream(slot, in, "fixture");
    FillTileRects();
}

void BuildFixtureMap(int slot, int32_t width, int32_t height, const std::vector<FixtureCell>& objects,
                     int32_t baseCode, bool hasLayerA)
{
    DeckMaps[slot].hasLayerA = hasLayerA;
    BuildFixtureMapWithBase(slot, width, height, std::vector<int32_t>(static_cast<size_t>(width) * height, baseCode),
                            objects);
}

CrewMember& PlaceCrew(int index, int slot, double x, double y, int32_t heading)
{
    CrewMember& m = Characters[FIRST_CREW_SLOT + index];
    m = CrewMember{};
    m.slot = FIRST_CREW_SLOT + index;
    m.name = "CREW " + std::to_string(index);
    m.mapIndex = slot;
    m.x = x;
    m.y = y;
    m.heading = heading;
    TurnCrewCorners(m, CosTable[heading], SinTable[heading]);
    m.turnCos = CosTable[4];
    m.turnSin = SinTable[4];
    m.posture = 1;
    m.ship = PlayerShip;
    // Following the link itself rather than the record lets an empty list take the same path.
    // Place each index once per map, or its record would end up linked to itself.
    CrewMember** tail = &DeckMaps[slot].crew;
    while (*tail)
        tail = &(*tail)->nextOnMap;
    *tail = &m;
    if (!CurrentCrewMember)
        CurrentCrewMember = &m;
    return m;
}

void ExpectCornersForHeading(const CrewMember& m, int32_t heading, double tolerance)
{
    CrewMember fresh;
    TurnCrewCorners(fresh, CosTable[heading], SinTable[heading]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m.cornerX[i], fresh.cornerX[i], tolerance) << "corner " << i << " at heading " << heading;
        EXPECT_NEAR(m.cornerY[i], fresh.cornerY[i], tolerance) << "corner " << i << " at heading " << heading;
    }
}
