// The ship deck tile sheet (images/tiles2.bmp). The codes are the map files'
// vocabulary; data/content/README.md lists them for map makers.
//
// Fixed by the game: seats at 8, 9, 32 and 33; doors in column 0 of rows 8
// to 15 (codes 192, 216, .. 360) with their four opening frames to the right.
// Door rows 8 to 11 hold doors across north-south walls (passed east-west),
// rows 12 to 15 the same styles across east-west walls (passed north-south).
#include <cmath>

#include "noise.h"
#include "ship_fittings.h"
#include "tile_sheet.h"

namespace {

// Sparse stars on near-black: outside the hull.
void PaintSpace(Canvas& t, uint32_t seed, bool nebula, const ContentContext& ctx)
{
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Every pixel is set before any star goes on, so the tile has no gaps and the stars
            // below overwrite finished background.
            Colour c = ctx.Paint("space");
            // SmoothStep gives 0 for noise up to 0.45, so the glow shows in patches and adds at
            // most a quarter of the nebula colour. Dividing by 8 spreads the 32 pixels over 4
            // noise cells, the period passed in, so the glow carries on across the tile's edges.
            if (nebula)
                c = c + ctx.Paint("nebula") * (0.25f * SmoothStep(0.45f, 0.8f, TileableFbm(x / 8.0f, y / 8.0f, 4, 4, seed)));
            t.Set(x, y, c);
        }
    // A fixed seed gives the same stars on each run. The draws must keep their order, x, y, then
    // brightness, or the pattern changes.
    Rng rng(seed);
    for (int i = 0; i < 4; ++i) {
        // Staying within 1 to 30 leaves room for the spill at x + 1 and y + 1. Two stars may land
        // on the same pixel; the later one replaces the earlier.
        int x = rng.Int(1, 30), y = rng.Int(1, 30);
        float b = rng.Range(0.35f, 1.0f);
        t.Set(x, y, ctx.Paint("star.mid") * b);
        // Only the brightest stars spill, to the right and below, at 0.3 of the full star colour
        // whatever b is.
        if (b > 0.85f) {
            t.Set(x + 1, y, ctx.Paint("star.mid") * 0.3f);
            t.Set(x, y + 1, ctx.Paint("star.mid") * 0.3f);
        }
    }
}

// Bars and holes come from x and y alone; the seed only changes the fine shading, so two gratings
// with different seeds still line up side by side.
void PaintGrating(Canvas& t, const ContentContext& ctx, uint32_t seed)
{
    Colour bar = ctx.Paint("deck.grating"), hole = ctx.Paint("deck.pit");
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Bars fill columns 0, 4, 8 and so on, and the first two rows of each group of 8,
            // leaving holes 3 wide and 6 high. The last column and row are holes, closed by the
            // bars that start the next tile.
            bool open = (x % 4) != 0 && (y % 8) > 1;
            float n = TileableFbm(x / 4.0f, y / 4.0f, 8, 2, seed);
            // The first row of each crossbar is lit at 1.2 without noise, which reads as a raised
            // upper edge; its second row is ordinary bar.
            t.Set(x, y, open ? hole * (0.8f + 0.4f * n) : bar * ((y % 8) == 0 ? 1.2f : 0.95f + 0.1f * n));
        }
}

// borderSides is a mask of SIDE_ bits, 0 for plain carpet. The weave does not depend on it, so
// bordered and plain tiles match where they meet.
void PaintCarpet(Canvas& t, int borderSides, const ContentContext& ctx)
{
    Colour a = ctx.Paint("carpet"), b = ctx.Paint("carpet.light"), gold = ctx.Paint("carpet.border");
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            float n = TileableFbm(x / 2.0f, y / 2.0f, 16, 2, 71);
            // Draws the outline of a diamond in each 16 x 16 cell, four to a tile. In the first
            // cell it is centred on 8, 8 with its top at 8, 2, where 0 + 6 gives 6.
            bool diamond = (std::abs((x % 16) - 8) + std::abs((y % 16) - 8)) == 6;
            Colour c = Mix(a, b, n * 0.5f) * (diamond ? 1.25f : 1.0f);
            // 99 stands for no border, being larger than any distance within the tile. With
            // several sides named the smallest distance wins, so borders would join at a corner.
            int edge = 99;
            if (borderSides & SIDE_N) edge = std::min(edge, y);
            if (borderSides & SIDE_S) edge = std::min(edge, 31 - y);
            if (borderSides & SIDE_W) edge = std::min(edge, x);
            if (borderSides & SIDE_E) edge = std::min(edge, 31 - x);
            // Two pixels of darkened deck come first, then two of gold. With SIDE_E, columns 31
            // and 30 are deck, 29 and 28 gold, and carpet starts at 27.
            if (edge < 2)
                c = ctx.Paint("deck.floor") * 0.8f;
            else if (edge < 4)
                c = gold;
            t.Set(x, y, c);
        }
}

// Plating with a coloured guide stripe along the named sides' axis.
void PaintStripe(Canvas& t, int sides, const ContentContext& ctx)
{
    // The plating covers the whole tile first; the arms then overwrite it, so a side that is not
    // named keeps bare deck.
    PaintPlating(t, ctx.Paint("deck.floor"), 16, 17, 0.3f);
    Colour stripe = ctx.Paint("deck.stripe");
    // Fills a rectangle whose end coordinates are left out. The shade depends on x + y alone, so
    // where two arms overlap the second repaints the same pixels identically.
    auto arm = [&](float x0, float y0, float x1, float y1) {
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                t.Set(x, y, stripe * ((x + y) % 6 < 3 ? 1.0f : 0.86f));
    };
    // Each arm runs from its edge through the centre square, 14 to 17 both ways, so any two meet
    // without a notch. For a north-east turn, the north arm covers rows 0 to 17 and the east arm
    // columns 14 to 31.
    if (sides & SIDE_N) arm(14, 0, 18, 18);
    if (sides & SIDE_S) arm(14, 14, 18, 32);
    if (sides & SIDE_W) arm(0, 14, 18, 18);
    if (sides & SIDE_E) arm(14, 14, 32, 18);
}

void PaintHazard(Canvas& t, const ContentContext& ctx)
{
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Diagonal bands 8 pixels wide repeat every 16, which divides 32, so they run on into
            // the next tile. In row 0, columns 0 to 7 are light and 24 to 31 dark, and the
            // neighbour starts light again.
            bool yellow = ((x + y) / 8) % 2 == 0;
            float n = TileableFbm(x / 4.0f, y / 4.0f, 8, 2, 33);
            t.Set(x, y, (yellow ? ctx.Paint("hazard.light") : ctx.Paint("hazard.dark")) * (0.9f + 0.15f * n));
        }
}

void PaintHull(Canvas& t, bool windows, const ContentContext& ctx)
{
    PaintPlating(t, ctx.Paint("hull.outside"), 32, 81, 0.5f);
    // The three windows start at x 6, 15 and 24, each 4 wide with 5 between them. They go on after
    // the plating, which would otherwise cover them.
    if (windows)
        for (int i = 0; i < 3; ++i)
            t.FillRect(6 + i * 9, 14, 10 + i * 9, 18, ctx.Paint("kalveron.window"));
}

// Kinds 0 to 3 each have their own branch; any other value gets the tread, which the floor table
// asks for with 4.
void PaintFloorDetail(Canvas& t, int kind, const ContentContext& ctx)
{
    Colour base = ctx.Paint("deck.floor");
    PaintPlating(t, base, 32, 40 + kind, 0.25f);
    // Both rings of the hatch share the tile's centre, 16, 16, so only radius, width and colour
    // are passed.
    auto ring = [&](float r, float w, Colour c) {
        t.Draw(0, 0, 32, 32, [=](float px, float py) { return SdRing(px, py, 16, 16, r, w); }, Flat{c});
    };
    if (kind == 0) {  // vent
        // Six dark slots, one pixel high and three apart, start at y 8 and end at 23, with plating
        // left between them.
        for (int i = 0; i < 6; ++i)
            t.FillRect(8, 8 + i * 3, 24, 9 + i * 3, base * 0.35f);
    } else if (kind == 1) {  // light panel
        t.FillRect(6, 13, 26, 19, ctx.Paint("deck.light"));
        // A dark line directly above and below the lit area makes the panel look sunk into the
        // deck.
        t.FillRect(6, 12, 26, 13, base * 0.5f);
        t.FillRect(6, 19, 26, 20, base * 0.5f);
    } else if (kind == 2) {  // hatch
        ring(10.0f, 1.0f, base * 0.5f);
        ring(8.0f, 0.6f, base * 1.25f);
        // The marker spans y 5 to 8 and crosses the outer ring, whose top is at y 6, so it has to
        // be drawn after the rings.
        t.FillRect(14, 5, 18, 8, ctx.Paint("hazard.light"));
    } else if (kind == 3) {  // drain
        t.Draw(0, 0, 32, 32, [](float px, float py) { return SdCircle(px, py, 16, 16, 5); }, Flat{base * 0.3f});
        // Three lighter bars at y 12, 15 and 18 cross the dark hole, so the circle must be drawn
        // before them.
        for (int i = -1; i <= 1; ++i)
            t.FillRect(12, 15 + i * 3, 20, 16 + i * 3, base * 0.8f);
    } else {  // diamond tread
        // Raised dashes 3 by 3 pixels repeat every 8 columns. Each band of 4 rows moves them 2
        // pixels left: columns 0 to 2 in the first band, then 6, 7 and 0 in the second. Reading
        // the pixel back and brightening it keeps the plating's detail.
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                if (((x + 2 * (y / 4)) % 8) < 3 && (y % 4) != 0)
                    t.Set(x, y, t.TrueColourAt(x, y) * 1.18f);
    }
}

// The 2 x 2 ship's emblem set into the bridge carpet.
Canvas PaintEmblem(const ContentContext& ctx)
{
    Canvas c(64, 64);
    // q counts the quarters row by row: 1 is the upper right, 2 the lower left. Each is the same
    // borderless carpet as tile 4, so the emblem blends into carpet laid around it.
    for (int q = 0; q < 4; ++q) {
        Canvas t = NewTile();
        PaintCarpet(t, 0, ctx);
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x)
                c.Set((q % 2) * 32 + x, (q / 2) * 32 + y, t.TrueColourAt(x, y));
    }
    Colour gold = ctx.Paint("carpet.border");
    c.Draw(0, 0, 64, 64, [](float px, float py) { return SdRing(px, py, 32, 32, 24, 1.6f); }, Flat{gold});
    std::vector<Vec2> star;
    // Eight points at 45 degree steps, starting straight up, alternate between radius 20 and 6.5
    // and form a four-pointed star. Point 0 is 32, 12 and point 1 about 36.6, 27.4. The tips stay
    // inside the ring of radius 24.
    for (int i = 0; i < 8; ++i) {
        float a = i * 0.785398f - 1.570796f, r = (i % 2 == 0) ? 20.0f : 6.5f;
        star.push_back({32 + std::cos(a) * r, 32 + std::sin(a) * r});
    }
    c.DrawBevelled(0, 0, 64, 64, [&](float px, float py) { return SdPolygon(px, py, star); }, Flat{gold}, 2.0f, 0.8f);
    return c;
}

// Fixes the kind to Floor, so the entries below give only code, name and painter. Paint is a
// template parameter so that each lambda can be passed as it is.
template <class Paint>
void FloorTile(TileSheet& sheet, int code, const char* name, Paint paint)
{
    PaintTile(sheet, code, TileKind::Floor, name, paint);
}

// Rows 0 and 1: the floors, and space outside the hull.
void PutShipFloors(TileSheet& sheet, const ContentContext& ctx)
{
    FloorTile(sheet, 0, "space", [&](Canvas& t) { PaintSpace(t, 1, false, ctx); });
    FloorTile(sheet, 16, "space, second pattern", [&](Canvas& t) { PaintSpace(t, 2, false, ctx); });
    FloorTile(sheet, 17, "space with nebula glow", [&](Canvas& t) { PaintSpace(t, 3, true, ctx); });
    FloorTile(sheet, 1, "deck plating", [&](Canvas& t) { PaintPlating(t, ctx.Paint("deck.floor"), 16, 1, 0.25f); });
    FloorTile(sheet, 2, "deck plating, worn", [&](Canvas& t) { PaintPlating(t, ctx.Paint("deck.floor"), 32, 2, 0.8f); });
    // The two gratings differ only in the seed, here the tile's own code, and so only in their
    // shading.
    FloorTile(sheet, 3, "grating", [&](Canvas& t) { PaintGrating(t, ctx, 3); });
    FloorTile(sheet, 24, "grating, second pattern", [&](Canvas& t) { PaintGrating(t, ctx, 24); });
    FloorTile(sheet, 4, "bridge carpet", [&](Canvas& t) { PaintCarpet(t, 0, ctx); });
    FloorTile(sheet, 20, "bridge carpet, north edge", [&](Canvas& t) { PaintCarpet(t, SIDE_N, ctx); });
    FloorTile(sheet, 21, "bridge carpet, east edge", [&](Canvas& t) { PaintCarpet(t, SIDE_E, ctx); });
    FloorTile(sheet, 22, "bridge carpet, south edge", [&](Canvas& t) { PaintCarpet(t, SIDE_S, ctx); });
    FloorTile(sheet, 23, "bridge carpet, west edge", [&](Canvas& t) { PaintCarpet(t, SIDE_W, ctx); });
    FloorTile(sheet, 5, "corridor stripe west-east", [&](Canvas& t) { PaintStripe(t, SIDE_W | SIDE_E, ctx); });
    FloorTile(sheet, 6, "corridor stripe north-south", [&](Canvas& t) { PaintStripe(t, SIDE_N | SIDE_S, ctx); });
    FloorTile(sheet, 28, "corridor stripe north-east turn", [&](Canvas& t) { PaintStripe(t, SIDE_N | SIDE_E, ctx); });
    FloorTile(sheet, 29, "corridor stripe south-east turn", [&](Canvas& t) { PaintStripe(t, SIDE_S | SIDE_E, ctx); });
    FloorTile(sheet, 30, "corridor stripe south-west turn", [&](Canvas& t) { PaintStripe(t, SIDE_S | SIDE_W, ctx); });
    FloorTile(sheet, 31, "corridor stripe north-west turn", [&](Canvas& t) { PaintStripe(t, SIDE_N | SIDE_W, ctx); });
    FloorTile(sheet, 7, "hazard stripes", [&](Canvas& t) { PaintHazard(t, ctx); });
    FloorTile(sheet, 10, "engineering floor", [&](Canvas& t) {
        PaintPlating(t, ctx.Paint("deck.engineering"), 16, 10, 0.5f);
        // The strip lies over the plating along the south edge only, so it marks one side of each
        // tile.
        t.FillRect(0, 30, 32, 32, ctx.Paint("hazard.light") * 0.8f);
    });
    FloorTile(sheet, 11, "medical floor", [&](Canvas& t) { PaintPlating(t, ctx.Paint("deck.medical"), 8, 11, 0.1f); });
    FloorTile(sheet, 12, "quarters floor", [&](Canvas& t) {
        for (int y = 0; y < TILE_SIZE; ++y)
            for (int x = 0; x < TILE_SIZE; ++x) {
                // x is stretched far more than y, so the grain runs west-east. Adding y / 8 to the
                // seed gives each of the four planks its own grain.
                float grain = TileableFbm(x / 12.0f, y / 1.5f, 3, 3, 12 + y / 8);
                Colour c = ctx.Paint("deck.wood") * (0.85f + 0.3f * grain);
                // Dark seams: the top row of each 8-pixel plank, and one end joint per plank,
                // shifted by 11 so the joints do not line up. They fall at x 0, 21, 10 and 31.
                if (y % 8 == 0 || (x + (y / 8) * 11) % 32 == 0)
                    c = c * 0.6f;
                t.Set(x, y, c);
            }
    });
    FloorTile(sheet, 13, "cargo floor", [&](Canvas& t) {
        PaintPlating(t, ctx.Paint("deck.dark"), 32, 13, 0.6f);
        for (Vec2 p : {Vec2{6, 6}, Vec2{26, 6}, Vec2{6, 26}, Vec2{26, 26}})
            t.Draw(0, 0, 32, 32, [=](float px, float py) { return SdRing(px, py, p.x, p.y, 2.0f, 0.6f); },
                   Flat{ctx.Paint("deck.floor")});
    });
    FloorTile(sheet, 14, "floor vent", [&](Canvas& t) { PaintFloorDetail(t, 0, ctx); });
    FloorTile(sheet, 15, "floor light panel", [&](Canvas& t) { PaintFloorDetail(t, 1, ctx); });
    FloorTile(sheet, 26, "floor hatch", [&](Canvas& t) { PaintFloorDetail(t, 2, ctx); });
    FloorTile(sheet, 27, "floor drain", [&](Canvas& t) { PaintFloorDetail(t, 3, ctx); });
    // Kind 4 has no branch of its own in PaintFloorDetail and reaches the tread through its final
    // else.
    FloorTile(sheet, 25, "tread plate", [&](Canvas& t) { PaintFloorDetail(t, 4, ctx); });
    FloorTile(sheet, 18, "outer hull", [&](Canvas& t) { PaintHull(t, false, ctx); });
    FloorTile(sheet, 19, "outer hull with windows", [&](Canvas& t) { PaintHull(t, true, ctx); });
}

// The emblem in four quarters and the teleport pads and platform.
void PutEmblemAndTeleportPads(TileSheet& sheet, const ContentContext& ctx)
{
    // Painted once and then cut, so ring and star meet across the four tiles. A map has to lay 34
    // and 35 above 36 and 37.
    Canvas emblem = PaintEmblem(ctx);
    sheet.Put(34, CutTile(emblem, 0, 0), TileKind::Floor, "emblem, north-west quarter");
    sheet.Put(35, CutTile(emblem, 1, 0), TileKind::Floor, "emblem, north-east quarter");
    // The bottom half sits at 36 and 37: row 2 belongs to the walls.
    sheet.Put(36, CutTile(emblem, 0, 1), TileKind::Floor, "emblem, south-west quarter");
    sheet.Put(37, CutTile(emblem, 1, 1), TileKind::Floor, "emblem, south-east quarter");
    FloorTile(sheet, 40, "teleport pad", [&](Canvas& t) { PaintTeleportPad(t, true, ctx); });
    FloorTile(sheet, 41, "teleport pad, dim", [&](Canvas& t) { PaintTeleportPad(t, false, ctx); });
    FloorTile(sheet, 42, "teleport platform", [&](Canvas& t) { PaintPlating(t, ctx.Paint("deck.dark"), 32, 61, 0.2f); });
}

// The four seats of row 0 and 1.
void PutShipSeats(TileSheet& sheet, const ContentContext& ctx)
{
    PaintTile(sheet, 8, TileKind::Seat, "command chair", [&](Canvas& t) { PaintSeat(t, SeatStyle::Command, ctx); });
    PaintTile(sheet, 9, TileKind::Seat, "crew chair", [&](Canvas& t) { PaintSeat(t, SeatStyle::Crew, ctx); });
    PaintTile(sheet, 32, TileKind::Seat, "stool", [&](Canvas& t) { PaintSeat(t, SeatStyle::Stool, ctx); });
    PaintTile(sheet, 33, TileKind::Seat, "console operator chair", [&](Canvas& t) { PaintSeat(t, SeatStyle::Operator, ctx); });
}

// Rows 2 and 3: walls, 48 + the sides facing the floor (N 1, E 2, S 4, W 8), their inner
// corners and the walls with viewports, lights and conduits.
void PutShipWalls(TileSheet& sheet, const ContentContext& ctx)
{
    BlockPaint wall{ctx.Paint("wall.top"), ctx.Paint("wall.top.dark"), ctx.Paint("wall.rim"), ctx.Paint("wall.trim"), 4.5f, 7};
    // Set before the first PaintBlock because this one wall description serves every tile below,
    // the viewport, light and conduit walls included; they match the plain walls that way.
    wall.plate = 16;
    // Indexed by the side mask, so the order must follow the bits: entry 6 is 2 + 4, E and S, and
    // entry 9 is 1 + 8, N and W.
    static const char* sideNames[16] = {"solid", "N", "E", "N E", "S", "N S", "E S", "N E S",
                                        "W", "N W", "E W", "N E W", "S W", "N S W", "E S W", "all sides"};
    // The mask is added straight to the code, giving 48 to 63: a wall open to north and south has
    // mask 5 and code 53.
    for (int mask = 0; mask < 16; ++mask) {
        Canvas t = NewTile();
        PaintBlock(t, mask, wall);
        sheet.Put(48 + mask, t, TileKind::Object, std::string("wall, open ") + sideNames[mask]);
    }
    static const char* cornerNames[4] = {"NE", "SE", "SW", "NW"};
    // Corners go clockwise from the north-east and take codes 64 to 67; the names must keep the
    // order PaintBlockInnerCorner is given.
    for (int corner = 0; corner < 4; ++corner) {
        Canvas t = NewTile();
        PaintBlockInnerCorner(t, corner, wall);
        sheet.Put(64 + corner, t, TileKind::Object, std::string("wall, inner corner ") + cornerNames[corner]);
    }
    PaintTile(sheet, 68, TileKind::Object, "wall with viewport, west-east", [&](Canvas& t) {
        PaintBlock(t, SIDE_N | SIDE_S, wall);
        // The window fills rows 10 to 21 across the full width, so neighbouring viewports join
        // into one. Hashing the position makes about one pixel in 32 a star, the same ones on each
        // run.
        for (int y = 10; y < 22; ++y)
            for (int x = 0; x < 32; ++x)
                t.Set(x, y, (Hash2(x, y, 68) & 31) == 0 ? ctx.Paint("star.mid") : ctx.Paint("space") * 2.0f);
        t.FillRect(0, 9, 32, 10, ctx.Paint("wall.rim"));
        t.FillRect(0, 22, 32, 23, ctx.Paint("wall.rim"));
    });
    // Painted afresh with the axes swapped instead of turning tile 68; the different hash argument
    // gives it stars of its own.
    PaintTile(sheet, 69, TileKind::Object, "wall with viewport, north-south", [&](Canvas& t) {
        PaintBlock(t, SIDE_E | SIDE_W, wall);
        for (int y = 0; y < 32; ++y)
            for (int x = 10; x < 22; ++x)
                t.Set(x, y, (Hash2(x, y, 69) & 31) == 0 ? ctx.Paint("star.mid") : ctx.Paint("space") * 2.0f);
        t.FillRect(9, 0, 10, 32, ctx.Paint("wall.rim"));
        t.FillRect(22, 0, 23, 32, ctx.Paint("wall.rim"));
    });
    PaintTile(sheet, 70, TileKind::Object, "wall with light, open south", [&](Canvas& t) {
        PaintBlock(t, SIDE_S, wall);
        t.FillRect(8, 25, 24, 28, ctx.Paint("deck.light"));
    });
    PaintTile(sheet, 71, TileKind::Object, "wall with conduit, open south", [&](Canvas& t) {
        PaintBlock(t, SIDE_S, wall);
        t.FillRect(0, 18, 32, 22, ctx.Paint("pipe"));
        // Brightens the top row of the pipe just drawn, so it must follow the full fill. Both run
        // edge to edge, and adjoining conduit tiles connect.
        t.FillRect(0, 18, 32, 19, ctx.Paint("pipe") * 1.3f);
    });
}

// Rows 3 and 4: fittings, bunks and medical beds, the reactor and the main viewscreen.
void PutShipFittings(TileSheet& sheet, const ContentContext& ctx)
{
    const struct {
        int code;
        Fitting f;
        const char* name;
    } fittings[] = {
        {72, Fitting::Locker, "locker"},          {73, Fitting::Crate, "crate"},
        {74, Fitting::CrateStack, "crates"},      {75, Fitting::Tank, "tank"},
        {76, Fitting::Plant, "plant"},            {77, Fitting::RoundTable, "round table"},
        {78, Fitting::SquareTable, "desk"},       {79, Fitting::Cabinet, "cabinet"},
        {80, Fitting::CabinetLights, "computer cabinet"}, {81, Fitting::Machinery, "machinery"},
        {82, Fitting::Pump, "pump"},              {83, Fitting::Shelf, "shelf"},
        {84, Fitting::WashUnit, "wash basin"},    {85, Fitting::Dispenser, "food dispenser"},
        {86, Fitting::WallScreen, "wall screen"}, {87, Fitting::Pillar, "pillar"},
    };
    for (const auto& f : fittings)
        PaintTile(sheet, f.code, TileKind::Object, f.name, [&](Canvas& t) { PaintFitting(t, f.f, ctx); });
    // Each bed is two tiles wide with its head in the western one, so the pair must be placed side
    // by side in that order.
    Canvas bunk = PaintBunk(ctx, false), medBed = PaintBunk(ctx, true);
    sheet.Put(88, CutTile(bunk, 0, 0), TileKind::Object, "bunk, head (west)");
    sheet.Put(89, CutTile(bunk, 1, 0), TileKind::Object, "bunk, foot (east)");
    sheet.Put(90, CutTile(medBed, 0, 0), TileKind::Object, "medical bed, head (west)");
    sheet.Put(91, CutTile(medBed, 1, 0), TileKind::Object, "medical bed, foot (east)");
    Canvas reactor = PaintReactor(ctx);
    sheet.Put(92, CutTile(reactor, 0, 0), TileKind::Object, "reactor, north-west quarter");
    sheet.Put(93, CutTile(reactor, 1, 0), TileKind::Object, "reactor, north-east quarter");
    // 116 and 117 are 92 and 93 plus one sheet row of 24, so the reactor appears whole on the
    // sheet.
    sheet.Put(116, CutTile(reactor, 0, 1), TileKind::Object, "reactor, south-west quarter");
    sheet.Put(117, CutTile(reactor, 1, 1), TileKind::Object, "reactor, south-east quarter");
    Canvas screen = PaintViewscreen(ctx);
    sheet.Put(94, CutTile(screen, 0, 0), TileKind::Object, "main viewscreen, west end (in a wall, facing south)");
    sheet.Put(95, CutTile(screen, 1, 0), TileKind::Object, "main viewscreen, middle");
    // 94 and 95 end their sheet row and 96 belongs to the consoles, so the third piece goes one
    // row down, at 118, under the first.
    sheet.Put(118, CutTile(screen, 2, 0), TileKind::Object, "main viewscreen, east end");
}

// The console desks, each with its operator to the west; the plain console also
// turned to the other three sides.
void PutShipConsoles(TileSheet& sheet, const ContentContext& ctx)
{
    const struct {
        int code;
        ConsoleScreen s;
        const char* name;
    } consoles[] = {
        {96, ConsoleScreen::Status, "ship status console"},
        {97, ConsoleScreen::Navigation, "navigation console"},
        {98, ConsoleScreen::Weapons, "weapons console"},
        {99, ConsoleScreen::Communications, "communications console"},
        {100, ConsoleScreen::Helm, "manual control console"},
        {101, ConsoleScreen::Generic, "console"},
    };
    // Each desk is painted once, facing its operator to the west; that same canvas is the source
    // for the turned copies.
    for (const auto& c : consoles) {
        Canvas desk = NewTile();
        PaintConsoleDesk(desk, c.s, ctx);
        sheet.Put(c.code, desk, TileKind::Object, (std::string(c.name) + ", operator to the west").c_str());
        // Only the plain console is turned. The labels count quarter turns from west as south,
        // east, north, so they depend on the direction RotateQuarter turns.
        if (c.s == ConsoleScreen::Generic) {
            sheet.Put(102, RotateQuarter(desk, 2), TileKind::Object, "console, operator to the east");
            sheet.Put(103, RotateQuarter(desk, 1), TileKind::Object, "console, operator to the south");
            sheet.Put(104, RotateQuarter(desk, 3), TileKind::Object, "console, operator to the north");
        }
    }
}

// Rows 8 to 15: doors, closed and four opening frames each.
void PutShipDoors(TileSheet& sheet, const ContentContext& ctx)
{
    // Jamb and rim use the walls' own colours, so a door frame blends into the wall on either
    // side.
    Colour jamb = ctx.Paint("wall.top"), rim = ctx.Paint("wall.rim");
    // The order is shared with styleNames and with the sheet rows: entry 0 serves rows 8 and 12,
    // entry 1 rows 9 and 13, and so on. Moving an entry changes which door existing maps show.
    const DoorLook looks[4] = {{ctx.Paint("door.standard"), jamb, rim, false},
                               {ctx.Paint("door.bridge"), jamb, rim, false},
                               {ctx.Paint("door.engineering"), jamb, rim, true},
                               {ctx.Paint("door.security"), jamb, rim, false}};
    static const char* styleNames[4] = {"standard", "bridge", "engineering", "security"};
    for (int row = 8; row < 16; ++row)
        for (int frame = 0; frame < 5; ++frame) {
            int style = (row - 8) % 4;
            bool acrossEastWestWall = row >= 12;
            Canvas door = NewTile();
            PaintDoor(door, looks[style], frame, ctx);
            // PaintDoor draws the door for a north-south wall; a quarter turn makes the other set,
            // so both sets always show the same style and frame.
            if (acrossEastWestWall)
                door = RotateQuarter(door, 1);
            std::string name = std::string(styleNames[style]) + " door in a " +
                               (acrossEastWestWall ? "west-east wall" : "north-south wall") +
                               (frame == 0 ? ", closed" : ", opening frame " + std::to_string(frame));
            // Frame 0 is the closed door and the opening frames follow to its right. Row 13, frame
            // 2 gives 13 * 24 + 2 = 314, the bridge door in a west-east wall.
            sheet.Put(row * TILE_SHEET_COLUMNS + frame, door, TileKind::Door, name);
        }
}

}  // namespace

// Collects all tiles in one sheet in memory and writes the picture once at the end. The Put
// functions use separate codes, so none replaces another's tile; a new tile needs a code not yet
// taken. The result is that of SavePicture.
bool WriteShipTiles(const ContentContext& ctx)
{
    TileSheet sheet;
    PutShipFloors(sheet, ctx);
    PutEmblemAndTeleportPads(sheet, ctx);
    PutShipSeats(sheet, ctx);
    PutShipWalls(sheet, ctx);
    PutShipFittings(sheet, ctx);
    PutShipConsoles(sheet, ctx);
    PutShipDoors(sheet, ctx);
    return SavePicture(sheet.Sheet(), ctx.ImagePath("tiles2.bmp"));
}
