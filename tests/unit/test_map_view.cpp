// The map view on small maps drawn from a synthetic tile sheet whose every
// tile is one flat colour of its own, so the back buffer tells which tile
// (and which part of it) landed where: scroll offsets and first cell at the
// map's edges, clipping of the partial first and last column and row, crew
// placement, and what stays inside the map's layers and the sheet.
#include <gtest/gtest.h>

#include <allegro.h>

#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "deckmap/map_view.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "support/deck_fixture.h"
#include "support/game_world.h"

namespace {

uint32_t TileColour(int32_t code) { return Rgb(20 + code % 200, 40 + (code / 200) * 60, 90); }
const uint32_t CREW_COLOUR = Rgb(250, 250, 10);
const uint32_t CLEARED = Rgba32(0, 0, 0, 255);  // what ClearBackBuffer leaves

class MapViewTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        for (int id : {IMAGE_TILES_SHIP, IMAGE_TILES_PLANET}) {
            BITMAP* sheet = create_bitmap_ex(32, 24 * 33 + 1, 18 * 33 + 1);
            clear_to_color(sheet, Rgb(1, 1, 1));
            for (int code = 0; code < TILE_RECT_COUNT; ++code) {
                int left = 1 + 33 * (code % 24), top = 1 + 33 * (code / 24);
                rectfill(sheet, left, top, left + 31, top + 31, TileColour(code));
            }
            // The left half of tile 1 differs, to show which half is drawn.
            rectfill(sheet, 1 + 33, 1, 1 + 33 + 15, 32, Rgb(200, 0, 0));
            // Tile 100 (row 4, column 4) is see-through on its left half.
            rectfill(sheet, 1 + 33 * 4, 1 + 33 * 4, 1 + 33 * 4 + 15, 1 + 33 * 4 + 31, bitmap_mask_color(sheet));
            Images[id].Attach(sheet);
        }
        for (ClientGraphic& frame : CrewFrames) {
            BITMAP* b = create_bitmap_ex(32, 32, 32);
            clear_to_color(b, CREW_COLOUR);
            frame.Attach(b);
        }
    }
    void TearDown() override
    {
        Images[IMAGE_TILES_SHIP].Release();
        Images[IMAGE_TILES_PLANET].Release();
        for (ClientGraphic& frame : CrewFrames)
            frame.Release();
        GameWorldTest::TearDown();
    }
    uint32_t At(int x, int y) { return Pixel(BackBuffer->bitmap, x, y); }
};

TEST_F(MapViewTest, ScrollOffsetsAndFirstCellFollowTheCrewMemberUpToTheEdges)
{
    struct Case {
        int slot;
        double x, y;
        int32_t firstColumn, firstRow, fracX, fracY;
    };
    const Case cases[] = {
        {MAP_SLOT_SHIP, 384.0, 288.0, 0, 0, 0, 0},      // not beyond the low limits
        {MAP_SLOT_SHIP, 400.7, 300.9, 0, 0, 16, 12},    // just beyond them
        {MAP_SLOT_SHIP, 2253, 2096, 58, 56, 13, 16},    // TAM RIVEK's start
        {MAP_SLOT_SHIP, 100, 50, 0, 0, 0, 0},           // negative first cell becomes 0
        {MAP_SLOT_SHIP, 5600, 3936, 163, 114, 0, 0},    // at the high limits
        {MAP_SLOT_SHIP, 5599.5, 3935.5, 162, 113, 31, 31},
        {MAP_SLOT_SHIP, 5983, 4223, 163, 114, 0, 0},    // the far corner
        {MAP_SLOT_PLANET, 200, 200, 0, 0, 0, 0},
        {MAP_SLOT_PLANET, 1599, 1599, 26, 32, 0, 0},
    };
    for (const Case& c : cases) {
        ResetGameTables();
        if (c.slot == MAP_SLOT_SHIP)
            BuildFixtureMap(MAP_SLOT_SHIP, 187, 132, {});
        else
            BuildFixtureMap(MAP_SLOT_PLANET, 50, 50, {}, 1, true);
        MapViewOrigin o = ComputeMapViewOrigin(c.x, c.y);
        EXPECT_EQ(o.firstColumn, c.firstColumn) << c.x << "," << c.y;
        EXPECT_EQ(o.firstRow, c.firstRow) << c.x << "," << c.y;
        EXPECT_EQ(o.fracX, c.fracX) << c.x << "," << c.y;
        EXPECT_EQ(o.fracY, c.fracY) << c.x << "," << c.y;
    }
}

TEST_F(MapViewTest, PartialCellsAreClippedToTheViewArea)
{
    struct Case {
        int32_t c, r, fracX, fracY;
        ViewTilePiece expected;  // rectangle of tile code 25 (column 1, row 1 of the sheet)
    };
    const Case cases[] = {
        {0, 0, 0, 0, {34, 34, 32, 32, 16, 16}},
        {0, 0, 16, 0, {34 + 16, 34, 16, 32, 16, 16}},   // first column: its right half
        {24, 0, 16, 0, {34, 34, 16, 32, 768, 16}},      // last column: its left half, ending at 784
        {0, 18, 0, 12, {34, 34, 32, 12, 16, 16 + 576 - 12}},
        {3, 0, 0, 5, {34, 34 + 5, 32, 27, 16 + 96, 16}},
        {23, 17, 0, 0, {34, 34, 32, 32, 16 + 736, 16 + 544}},
    };
    BuildFixtureMap(MAP_SLOT_SHIP, 187, 132, {});
    for (const Case& k : cases) {
        ViewTilePiece p{};
        ASSERT_TRUE(ViewTileFor(25, k.c, k.r, k.fracX, k.fracY, p));
        EXPECT_EQ(p.sourceLeft, k.expected.sourceLeft) << k.c << "," << k.r;
        EXPECT_EQ(p.sourceTop, k.expected.sourceTop) << k.c << "," << k.r;
        EXPECT_EQ(p.width, k.expected.width) << k.c << "," << k.r;
        EXPECT_EQ(p.height, k.expected.height) << k.c << "," << k.r;
        EXPECT_EQ(p.screenX, k.expected.screenX) << k.c << "," << k.r;
        EXPECT_EQ(p.screenY, k.expected.screenY) << k.c << "," << k.r;
    }
    ViewTilePiece p{};
    EXPECT_FALSE(ViewTileFor(432, 0, 0, 0, 0, p));
    EXPECT_FALSE(ViewTileFor(-1, 0, 0, 0, 0, p));
}

// At x = 400.7 the first column shows the right half of its tile from screen
// x 16 and the 25th column the left half, up to 784.
TEST_F(MapViewTest, DrawsFloorAndObjectsScrolledByTheOffset)
{
    std::vector<int32_t> base(187 * 132, 2);
    for (int r = 0; r < 132; ++r)
        base[r * 187 + 0] = 1;  // column 0: the tile with a red left half
    base[3 * 187 + 24] = 7;
    BuildFixtureMapWithBase(MAP_SLOT_SHIP, 187, 132, base, {{2, 1, 100}});
    PlaceCrew(0, MAP_SLOT_SHIP, 400.7, 100, 0);
    DrawMapView();
    EXPECT_EQ(ViewFirstColumn, 0);
    EXPECT_EQ(ViewFirstRow, 0);
    EXPECT_EQ(At(16, 200), TileColour(1)) << "the right half of column 0";
    EXPECT_EQ(At(31, 200), TileColour(1));
    EXPECT_EQ(At(32, 200), TileColour(2)) << "column 1 starts 16 pixels in";
    EXPECT_EQ(At(15, 200), CLEARED) << "nothing left of the view";
    EXPECT_EQ(At(783, 16 + 3 * 32), TileColour(7)) << "column 24's left half, up to 784";
    EXPECT_EQ(At(768, 16 + 3 * 32), TileColour(7));
    EXPECT_EQ(At(784, 16 + 3 * 32), CLEARED);
    EXPECT_EQ(At(16 + 2 * 32 - 16 + 20, 16 + 32 + 5), TileColour(100)) << "the object over its floor";
    EXPECT_EQ(At(16 + 2 * 32 - 16 + 5, 16 + 32 + 5), TileColour(2)) << "the floor through the object's clear part";
    EXPECT_EQ(At(400, 116), CREW_COLOUR) << "the crew frame's centre at screen x 400";
}

TEST_F(MapViewTest, CrewMembersInViewAreDrawnWhereTheyStand)
{
    BuildFixtureMap(MAP_SLOT_PLANET, 50, 50, {}, 2, true);
    BuildFixtureMap(MAP_SLOT_SHIP, 187, 132, {}, 2);
    CrewMember& me = PlaceCrew(0, MAP_SLOT_SHIP, 1000, 1000, 0);  // view from column 19, row 22
    (void)me;
    struct Other {
        double x, y;
        int32_t frame;
        bool drawn;
        const char* why;
    };
    const Other others[] = {
        {19 * 32 + 24 * 32 + 5, 1000, 0, true, "in view column 24, reaching beyond the area"},
        {19 * 32 + 25 * 32, 1100, 0, false, "view column 25"},
        {700, 22 * 32 + 18 * 32 + 3, 0, true, "in view row 18"},
        {700, 800, 11, false, "frame 11 is not drawn"},
        {700, 900, -3, false, "a negative frame is not drawn"},
    };
    for (int i = 0; i < 5; ++i)
        PlaceCrew(i + 1, MAP_SLOT_SHIP, others[i].x, others[i].y, 0).frame = others[i].frame;
    PlaceCrew(6, MAP_SLOT_PLANET, 1100, 900, 0);  // on the other map
    DrawMapView();
    int viewLeft = 19 * 32 + 8, viewTop = 22 * 32 + 8;  // 1000 mod 32 = 8
    EXPECT_EQ(At(1000 - viewLeft + 16, 1000 - viewTop + 16), CREW_COLOUR) << "the current crew member";
    EXPECT_NE(At(1100 - viewLeft + 3, 900 - viewTop + 3), CREW_COLOUR) << "a crew member on the other map";
    for (const Other& o : others) {
        int sx = int(o.x - viewLeft), sy = int(o.y - viewTop);
        ASSERT_LT(sx + 3, 800);
        ASSERT_LT(sy + 3, 600);
        EXPECT_EQ(At(sx + 3, sy + 3) == CREW_COLOUR, o.drawn) << o.why;
    }
}

// Whatever the layers hold, the view reads only inside them and the sheet:
// codes outside 0..431 draw nothing, and a map narrower and lower than the
// view draws its own cells only.
TEST_F(MapViewTest, StaysInsideTheLayersAndTheSheet)
{
    std::vector<int32_t> base(10 * 6, 3);
    base[0] = 432;
    base[1] = -7;
    BuildFixtureMapWithBase(MAP_SLOT_PLANET, 10, 6, base, {{2, 0, 100000}, {3, 0, 5}});
    PlaceCrew(0, MAP_SLOT_PLANET, 100, 100, 0);
    DrawMapView();
    EXPECT_EQ(At(16 + 5, 16 + 5), CLEARED) << "code 432";
    EXPECT_EQ(At(16 + 32 + 5, 16 + 5), CLEARED) << "a negative code";
    EXPECT_EQ(At(16 + 64 + 5, 16 + 5), TileColour(3)) << "floor under an object code beyond the sheet";
    EXPECT_EQ(At(16 + 96 + 5, 16 + 5), TileColour(5));
    EXPECT_EQ(At(16 + 9 * 32 + 5, 16 + 5 * 32 + 5), TileColour(3)) << "the last cell";
    EXPECT_EQ(At(16 + 10 * 32 + 5, 16 + 5), CLEARED) << "nothing right of the map";
    EXPECT_EQ(At(16 + 5, 16 + 6 * 32 + 5), CLEARED) << "nothing below the map";
}

}  // namespace
