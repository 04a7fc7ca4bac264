// The teleport pads as the built game draws them, from its compiled deck maps
// and tile sheets: every teleport cell, on the ship and on the planet, shows
// the same pad picture, and no other cell shows anything a player could take
// for a pad (a step onto it would do nothing); and the map view draws the
// ship's pad picture at the planet's two pads.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "deckmap/map_view.h"
#include "crew/crew.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "support/console_screen.h"
#include "support/game_world.h"

namespace fs = std::filesystem;

namespace {

const std::string GAME_DIR = VANTRELL_GAME_DIR;

// Mean difference per colour channel below which two tiles look alike: the
// pad and a dimmed copy of it differ by under 5, the plainest floors near a
// pad by over 30.
constexpr double LOOKS_ALIKE = 16.0;

struct MapSheet {
    int slot;
    const char* file;
};
const MapSheet MAP_SHEETS[] = {{MAP_SLOT_SHIP, "tiles2.bmp"}, {MAP_SLOT_PLANET, "tiles1.bmp"}};

bool IsTeleportCell(int slot, int32_t column, int32_t row)
{
    for (const TeleportCell& t : TELEPORT_CELLS)
        if (t.map == slot && t.column == column && t.row == row)
            return true;
    return false;
}

class TeleportPadTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        fs::create_directories("DAT");
        for (const auto& entry : fs::directory_iterator(GAME_DIR + "/DAT"))
            fs::copy_file(entry.path(), fs::path("DAT") / entry.path().filename());
        LoadWorld();
        for (int i = 0; i < 2; ++i) {
            sheets[i].reset(LoadImage(GAME_DIR + "/images/" + MAP_SHEETS[i].file));
            ASSERT_TRUE(sheets[i] && sheets[i]->bitmap) << MAP_SHEETS[i].file;
            CurrentMap = &DeckMaps[MAP_SHEETS[i].slot];
            LoadDeckMap(MAP_SHEETS[i].slot);
            ASSERT_NE(CurrentMap->baseLayer, nullptr);
        }
    }

    BITMAP* SheetOf(int slot) { return sheets[slot == MAP_SLOT_SHIP ? 0 : 1]->bitmap; }

    int32_t FloorAt(int slot, int32_t column, int32_t row)
    {
        const DeckMap& map = DeckMaps[slot];
        return map.baseLayer[row * map.width + column];
    }

    // Mean absolute difference per channel between two tiles' pictures.
    double Difference(BITMAP* a, int32_t codeA, BITMAP* b, int32_t codeB)
    {
        const SheetRect& ra = TileRects[codeA];
        const SheetRect& rb = TileRects[codeB];
        long sum = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int pa = getpixel(a, ra.left + x, ra.top + y), pb = getpixel(b, rb.left + x, rb.top + y);
                sum += std::abs(getr(pa) - getr(pb)) + std::abs(getg(pa) - getg(pb)) + std::abs(getb(pa) - getb(pb));
            }
        return sum / (32.0 * 32.0 * 3.0);
    }

    std::unique_ptr<ClientGraphic> sheets[2];
};

}  // namespace

TEST_F(TeleportPadTest, EveryTeleportCellShowsTheShipsPadAndNoOtherCellLooksLikeOne)
{
    const TeleportCell& first = TELEPORT_CELLS[0];
    ASSERT_EQ(first.map, MAP_SLOT_SHIP);
    BITMAP* shipSheet = SheetOf(MAP_SLOT_SHIP);
    const int32_t shipPad = FloorAt(MAP_SLOT_SHIP, first.column, first.row);

    int planetPads = 0;
    for (const TeleportCell& t : TELEPORT_CELLS) {
        SCOPED_TRACE(testing::Message() << "teleport cell (" << t.column << ", " << t.row << ") of map " << t.map);
        const DeckMap& map = DeckMaps[t.map];
        EXPECT_EQ(map.objectLayer[t.row * map.width + t.column], 0) << "nothing stands on a pad";
        EXPECT_EQ(Difference(SheetOf(t.map), FloorAt(t.map, t.column, t.row), shipSheet, shipPad), 0.0)
            << "the pad picture, pixel for pixel";
        planetPads += t.map == MAP_SLOT_PLANET;
    }
    EXPECT_EQ(planetPads, 2) << "the way back from the planet";
    EXPECT_TRUE(IsTeleportCell(MAP_SLOT_PLANET, 6, 46) && IsTeleportCell(MAP_SLOT_PLANET, 6, 47));

    for (const MapSheet& m : MAP_SHEETS) {
        const DeckMap& map = DeckMaps[m.slot];
        BITMAP* sheet = SheetOf(m.slot);
        for (int32_t row = 0; row < map.height; ++row)
            for (int32_t column = 0; column < map.width; ++column) {
                if (IsTeleportCell(m.slot, column, row))
                    continue;
                double d = Difference(sheet, FloorAt(m.slot, column, row), shipSheet, shipPad);
                EXPECT_GT(d, LOOKS_ALIKE) << m.file << ": cell (" << column << ", " << row << ") looks like a pad "
                                          << "but is no teleport cell";
            }
    }
}

// Drawn by the map view: a crew member on the planet just north of the pads
// sees, at both teleport cells, the very picture the ship's pads have.
class PlanetPadViewTest : public ConsoleTest {};

TEST_F(PlanetPadViewTest, TheMapViewDrawsTheShipsPadAtBothPlanetPads)
{
    const TeleportCell& ship = TELEPORT_CELLS[0];
    ASSERT_EQ(ship.map, MAP_SLOT_SHIP);
    const int32_t shipPad = DeckMaps[MAP_SLOT_SHIP].baseLayer[ship.row * DeckMaps[MAP_SLOT_SHIP].width + ship.column];
    const SheetRect& pad = TileRects[shipPad];

    CrewMember& m = *CurrentCrewMember;
    m.mapIndex = MAP_SLOT_PLANET;
    CurrentMap = &DeckMaps[MAP_SLOT_PLANET];
    LoadDeckMap(MAP_SLOT_PLANET);
    m.x = 6 * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
    m.y = 44 * MAP_CELL_SIZE;
    DrawMapView();
    const MapViewOrigin o = ComputeMapViewOrigin(m.x, m.y);
    for (const TeleportCell& t : TELEPORT_CELLS) {
        if (t.map != MAP_SLOT_PLANET)
            continue;
        SCOPED_TRACE(testing::Message() << "pad (" << t.column << ", " << t.row << ")");
        const int x = MAP_VIEW_LEFT + (t.column - o.firstColumn) * MAP_CELL_SIZE - o.fracX;
        const int y = MAP_VIEW_TOP + (t.row - o.firstRow) * MAP_CELL_SIZE - o.fracY;
        ASSERT_TRUE(x >= MAP_VIEW_LEFT && y >= MAP_VIEW_TOP && x + 32 <= 784 && y + 32 <= 592) << "in view";
        EXPECT_TRUE(RegionShows(x, y, GetImage(IMAGE_TILES_SHIP), pad.left, pad.top, 32, 32));
    }
    SaveScreenshot("planet-pads");
}
