/*
 * Paints deck furniture as layers of distance-field shapes on a Canvas, where a later shape covers
 * an earlier one, so the order of calls inside a painter decides what is seen. The tile painters
 * draw into a canvas the caller hands them, while the bunk, reactor and viewscreen create and
 * return their own larger canvas. CutTile splits such a canvas into tiles, and RotateQuarter turns
 * a square one to face another way. Colours are mostly looked up by name in the ContentContext.
 * Irregular details come from hashes of fixed numbers or a generator with a fixed seed, not from
 * state kept between calls.
 */
#include "ship_fittings.h"

#include <cmath>

#include "noise.h"
#include "tile_sheet.h"

// Walks the output pixels and asks where each came from, so every output pixel is written exactly
// once. The width is used for both sides, so the source must be square. One turn makes a seat that
// faces right face up: with n = 32, output (16, 0) reads source (31, 16).
Canvas RotateQuarter(const Canvas& src, int quarterTurns)
{
    int n = src.Width();
    Canvas out(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int sx = x, sy = y;
            // The double modulo brings negative turns into 0..3, since % keeps the sign in C++: -1
            // becomes 3, which is one clockwise turn. Zero or any multiple of four copies the
            // picture unchanged.
            for (int q = 0; q < ((quarterTurns % 4) + 4) % 4; ++q) {
                // One counter-clockwise quarter turn: output (x, y) comes from (n-1-y, x).
                int tx = n - 1 - sy, ty = sx;
                // Both new coordinates are worked out from the old pair before either is replaced;
                // assigning sx directly would spoil the value of sy.
                sx = tx;
                sy = ty;
            }
            out.SetLight(x, y, src.ColourAt(sx, sy), src.CoverageAt(sx, sy));
        }
    return out;
}

// Column and row count tiles, not pixels, and must lie inside the larger canvas. A 64 x 32 bunk
// has columns 0 and 1 in row 0, and column 1 starts at pixel 32.
Canvas CutTile(const Canvas& big, int column, int row)
{
    Canvas t = NewTile();
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x)
            t.SetLight(x, y, big.ColourAt(column * TILE_SIZE + x, row * TILE_SIZE + y),
                       big.CoverageAt(column * TILE_SIZE + x, row * TILE_SIZE + y));
    return t;
}

namespace {

// Takes corners and turns them into the centre and half extents that SdBox works with: corners
// (10, 10) and (24, 22) give centre (17, 16) and half extents 7 and 6. The corners also serve as
// the drawing bounds, so the shape fills them exactly.
template <class Paint>
void Box(Canvas& t, float x0, float y0, float x1, float y1, float radius, Paint paint, float bevel = 1.5f,
         float strength = 0.7f)
{
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    t.DrawBevelled(x0, y0, x1, y1, [=](float px, float py) { return SdBox(px, py, cx, cy, hw, hh, radius); }, paint,
                   bevel, strength);
}

void Disc(Canvas& t, float cx, float cy, float r, Colour c, float bevel = 1.5f, float strength = 0.7f)
{
    t.DrawBevelled(cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return SdCircle(px, py, cx, cy, r); }, Flat{c},
                   bevel, strength);
}

void Dot(Canvas& t, float cx, float cy, float r, Colour c)
{
    t.Draw(cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return SdCircle(px, py, cx, cy, r); }, Flat{c});
}

// Here r is half the thickness. The bounds are widened by r on all sides, because a level or
// upright line would otherwise have bounds of no height or width, and the round ends would be cut
// off.
void Line(Canvas& t, Vec2 a, Vec2 b, float r, Colour c)
{
    t.Draw(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
           [=](float px, float py) { return SdSegment(px, py, a, b, r); }, Flat{c});
}

}  // namespace

void PaintSeat(Canvas& t, SeatStyle style, const ContentContext& ctx)
{
    Colour frame = ctx.Paint("seat.frame");
    Colour cushion = ctx.Paint(style == SeatStyle::Command    ? "seat.command"
                               : style == SeatStyle::Operator ? "seat.operator"
                                                              : "seat.crew");
    // A stool looks the same from every side, so it needs no backrest or armrests and is finished
    // here. The cushion is 2 pixels smaller in radius than the frame and leaves a rim of it
    // showing.
    if (style == SeatStyle::Stool) {
        Disc(t, 16, 16, 9.5f, frame);
        Disc(t, 16, 16, 7.5f, cushion, 2.0f, 0.8f);
        PaintShadow(t, 17.5f, 17.5f, 12, 12);
        return;
    }
    // The command seat is the same chair pushed outwards. With 1.5 the backrest runs from y 4.5 to
    // 27.5 instead of 6 to 26, and the armrests grow by the same amount above and below, so the
    // seat stays centred on y 16.
    float grow = style == SeatStyle::Command ? 1.5f : 0.0f;
    // Backrest behind the sitter (left), armrests to both sides, cushion.
    Box(t, 5 - grow, 6 - grow, 11, 26 + grow, 2.5f, Flat{cushion * 0.8f}, 1.5f, 0.8f);
    Box(t, 10, 6 - grow, 25 + grow, 10 - grow * 0.3f, 1.8f, Flat{frame});
    Box(t, 10, 22 + grow * 0.3f, 25 + grow, 26 + grow, 1.8f, Flat{frame});
    Box(t, 10, 10, 24, 22, 3.0f, Flat{cushion}, 2.2f, 0.7f);
    if (style == SeatStyle::Command) {
        Dot(t, 23.5f, 8.0f, 1.0f, ctx.Paint("light.green"));
        Dot(t, 23.5f, 24.0f, 1.0f, ctx.Paint("light.amber"));
    }
    PaintShadow(t, 18, 18, 14, 14);
}

void PaintConsoleDesk(Canvas& t, ConsoleScreen screen, const ContentContext& ctx)
{
    // Indexed by the value of ConsoleScreen, so the names must stay in the order of that enum, and
    // a new screen needs an entry at the same position.
    static const char* screenColours[] = {"screen.status", "screen.nav", "screen.weapons", "screen.comms", "screen.helm",
                                          "screen.generic"};
    Colour glow = ctx.Paint(screenColours[static_cast<int>(screen)]);
    Colour body = ctx.Paint("desk.body"), top = ctx.Paint("desk.top");
    Box(t, 2, 2, 31, 30, 3.0f, Flat{body}, 2.0f, 0.7f);
    Box(t, 4, 4, 14, 28, 1.5f, Flat{top}, 1.0f, 0.5f);
    // Control keys on the near edge.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 2; ++col) {
            // The screen is part of the hash seed, so each kind of desk has its own key pattern,
            // the same on every run. The low two bits choose the colour: 0 is amber, 1 is green,
            // and 2 and 3 both give a plain key.
            uint32_t h = Hash2(row, col, static_cast<uint32_t>(screen) + 40);
            Colour key = (h & 3) == 0 ? ctx.Paint("light.amber") : (h & 3) == 1 ? ctx.Paint("light.green") : top * 1.5f;
            Box(t, 6 + col * 4, 6 + row * 4.5f, 8.6f + col * 4, 8.6f + row * 4.5f, 0.5f, Flat{key}, 0.8f, 0.3f);
        }
    // The screen, facing the operator.
    Box(t, 16, 5, 29, 27, 1.5f, Flat{glow * 0.18f}, 1.2f, 0.4f);
    Colour ink = glow;
    switch (screen) {
    case ConsoleScreen::Status:
        // The multiplier scatters the bar lengths without a table: i * 7 % 8 runs 0, 7, 6, 5, 4,
        // giving widths 3, 10, 9, 8, 7. The longest ends at x 28, inside the screen's edge at 29.
        for (int i = 0; i < 5; ++i)
            Box(t, 18, 7.5f + i * 4, 18 + 3 + (i * 7 % 8), 9.5f + i * 4, 0.0f, Flat{ink}, 0.1f, 0.0f);
        break;
    case ConsoleScreen::Navigation:
        for (int i = 0; i < 9; ++i) {
            // The remainders keep the dots on the screen: x falls in 18.5..26.5 and y in
            // 7.5..24.5. The ring that follows is centred on (22.5, 16), the middle of the screen
            // box, as are those of the other screens.
            uint32_t h = Hash2(i, 7, 77);
            Dot(t, 18.5f + (h % 9), 7.5f + ((h >> 8) % 18), 0.6f, ink);
        }
        t.Draw(15, 5, 30, 27, [](float px, float py) { return SdRing(px, py, 22.5f, 16, 6.5f, 0.4f); }, Flat{ink * 0.7f});
        break;
    case ConsoleScreen::Weapons:
        t.Draw(15, 5, 30, 27, [](float px, float py) { return SdRing(px, py, 22.5f, 16, 5.0f, 0.5f); }, Flat{ink});
        Line(t, {22.5f, 8}, {22.5f, 24}, 0.45f, ink);
        Line(t, {17.5f, 16}, {27.5f, 16}, 0.45f, ink);
        break;
    case ConsoleScreen::Communications:
        // Each stroke starts on the centre line x 22.5 and leans out by w, at most 2.5 pixels
        // either way. The slower sine swells and shrinks the faster one, which gives the trace its
        // bursts.
        for (int i = 0; i < 20; ++i) {
            float y = 7.0f + i, w = 2.5f * std::sin(i * 1.3f) * std::sin(i * 0.4f + 1.0f);
            Line(t, {22.5f, y}, {22.5f + w, y + 1.0f}, 0.45f, ink);
        }
        break;
    case ConsoleScreen::Helm:
        t.Draw(15, 5, 30, 27, [](float px, float py) { return SdRing(px, py, 22.5f, 16, 5.5f, 0.45f); }, Flat{ink});
        Line(t, {22.5f, 16}, {26.5f, 12}, 0.6f, ink);
        break;
    case ConsoleScreen::Generic:
        // Same trick as the status bars: i * 5 % 7 runs 0, 5, 3, 1, 6, 4, so the lines are 3 to 9
        // pixels long and look like uneven text.
        for (int i = 0; i < 6; ++i)
            Line(t, {18.5f, 8.0f + i * 3.3f}, {18.5f + 3.0f + (i * 5 % 7), 8.0f + i * 3.3f}, 0.5f, ink);
        break;
    }
    PaintShadow(t, 18, 18, 16, 16, 0.4f);
}

void PaintDoor(Canvas& t, const DoorLook& look, int frame, const ContentContext& ctx)
{
    Colour panel = look.panel, jamb = look.jamb, rim = look.rim, dark = ctx.Paint("door.track");
    Colour light = frame == 0 ? ctx.Paint("light.red") : frame == 4 ? ctx.Paint("light.green") : ctx.Paint("light.amber");
    // Track in the floor, then the two halves sliding into the jambs.
    t.FillRect(13, 0, 19, 32, dark);
    // Each half loses 3 pixels per frame from its inner end while its outer end stays at the jamb.
    // Frame 0 meets at y 16, frame 3 leaves 1 pixel slivers at 6..7 and 25..26, and at frame 4 the
    // height is -2, so the test in the lambda skips the half altogether.
    float shift = frame * 3.0f;
    auto half = [&](float y0, float y1, bool upper) {
        if (y1 - y0 < 0.5f)
            return;
        Box(t, 11, y0, 21, y1, 1.0f, [&](float px, float py) {
            Colour c = panel;
            // Diagonal bands 3 units wide in px + py: a sum of 24 gives 8, even and dark, and 27
            // gives 9, the panel colour. The pattern is fixed to the tile, so the stripes stand
            // still while the halves shorten.
            if (look.striped && (static_cast<int>(px + py) / 3) % 2 == 0)
                c = ctx.Paint("hazard.dark");
            // Comes after the stripes so that the groove down the middle of the slab darkens both
            // colours.
            if (std::fabs(px - 16.0f) < 1.0f)
                c = c * 0.7f;
            return c;
        }, 1.2f, 0.8f);
        // Bright edge where the halves meet.
        float edge = upper ? y1 - 1.0f : y0 + 1.0f;
        Line(t, {12.0f, edge}, {20.0f, edge}, 0.5f, panel * 1.4f);
    };
    half(6.0f, 16.0f - shift, true);
    half(16.0f + shift, 26.0f, false);
    // Jambs continue the wall at both ends.
    Box(t, -4, -4, 36, 6, 2.0f, Flat{jamb}, 1.5f, 0.6f);
    // Both jambs reach 4 pixels past the tile, which puts their rounded corners and outer bevels
    // outside it; only the edges facing the opening show. They are painted after the halves so
    // that they cover the ends of the slab.
    Box(t, -4, 26, 36, 36, 2.0f, Flat{jamb}, 1.5f, 0.6f);
    Line(t, {-1, 5.3f}, {33, 5.3f}, 0.6f, rim);
    Line(t, {-1, 26.7f}, {33, 26.7f}, 0.6f, rim);
    // The two lights mirror each other through the tile's centre, so there is one on either side
    // of the slab.
    Dot(t, 24.5f, 3.0f, 1.1f, light);
    Dot(t, 7.5f, 29.0f, 1.1f, light);
}

void PaintTeleportPad(Canvas& t, bool bright, const ContentContext& ctx)
{
    Colour base = ctx.Paint("teleport.base"), ring = ctx.Paint("teleport.ring"), glow = ctx.Paint("teleport.glow");
    PaintPlating(t, ctx.Paint("deck.dark"), 32, 61, 0.2f);
    Disc(t, 16, 16, 14.0f, base, 2.0f, 0.8f);
    t.Draw(0, 0, 32, 32, [](float px, float py) { return SdRing(px, py, 16, 16, 11.5f, 1.1f); }, Flat{ring});
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn put the lights evenly on the ring of radius 11.5.
        float a = i * 0.785398f;
        Dot(t, 16 + std::cos(a) * 11.5f, 16 + std::sin(a) * 11.5f, 1.0f, glow);
    }
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Measured from pixel centres, hence the half. The glow fades linearly to nothing at
            // 9.5, inside the ring, and is added to the paint below rather than replacing it.
            // Halfway out, at 4.75, the bright pad adds 0.275 of the glow colour and the dim one
            // 0.15. This is the only difference between the two.
            float d = std::sqrt((x + 0.5f - 16) * (x + 0.5f - 16) + (y + 0.5f - 16) * (y + 0.5f - 16));
            if (d < 9.5f)
                t.Add(x, y, glow * ((bright ? 0.55f : 0.3f) * (1.0f - d / 9.5f)));
        }
}

// Each case paints a complete tile, and cases that share a body, such as the crates and the
// cabinets, test f again for what differs. There is no default, so a new fitting paints nothing
// until it has a case.
void PaintFitting(Canvas& t, Fitting f, const ContentContext& ctx)
{
    Colour metal = ctx.Paint("fitting.metal"), dark = ctx.Paint("fitting.dark"), accent = ctx.Paint("fitting.accent");
    switch (f) {
    case Fitting::Locker:
        Box(t, 3, 4, 29, 28, 1.5f, Flat{accent}, 2.0f, 0.7f);
        Line(t, {16, 5}, {16, 27}, 0.5f, accent * 0.5f);
        Line(t, {13, 13}, {13, 19}, 0.6f, metal * 1.3f);
        Line(t, {19, 13}, {19, 19}, 0.6f, metal * 1.3f);
        PaintShadow(t, 18, 18, 15, 15, 0.4f);
        break;
    case Fitting::Crate:
    case Fitting::CrateStack: {
        Colour wood = ctx.Paint("crate");
        // Takes the top left corner and the side length, with the cross braces inset by 2 pixels
        // from the corners.
        auto crate = [&](float x0, float y0, float s) {
            Box(t, x0, y0, x0 + s, y0 + s, 1.0f, Flat{wood}, 2.0f, 0.8f);
            Line(t, {x0 + 2, y0 + 2}, {x0 + s - 2, y0 + s - 2}, 0.8f, wood * 0.7f);
            Line(t, {x0 + s - 2, y0 + 2}, {x0 + 2, y0 + s - 2}, 0.8f, wood * 0.7f);
        };
        if (f == Fitting::Crate)
            crate(5, 5, 22);
        else {
            crate(2, 2, 16);
            // Overlaps the first crate in x 14..18 and y 13..18, and looks stacked on it because
            // it is painted second.
            crate(14, 13, 16);
        }
        PaintShadow(t, 18, 18, 15, 15, 0.5f);
        break;
    }
    case Fitting::Tank:
        Disc(t, 16, 16, 12.0f, metal, 3.0f, 0.8f);
        t.Draw(0, 0, 32, 32, [](float px, float py) { return SdRing(px, py, 16, 16, 8.5f, 0.7f); }, Flat{dark});
        Disc(t, 16, 16, 3.0f, ctx.Paint("light.amber"));
        PaintShadow(t, 18, 18, 14, 14, 0.5f);
        break;
    case Fitting::Plant: {
        Disc(t, 16, 16, 9.0f, ctx.Paint("pot"), 2.0f, 0.7f);
        // The seed is fixed, so the plant is always the same. Each leaf draws its angle, length
        // and then shade from one sequence; an extra draw anywhere changes all the leaves after
        // it.
        Rng rng(91);
        for (int i = 0; i < 9; ++i) {
            // Nine steps of about 40 degrees close the circle, and the jitter is too small for
            // neighbouring leaves to swap places. A tip at most 12 from the centre plus the leaf's
            // 2.4 radius stays within the tile.
            float a = i * 0.698f + rng.Range(-0.2f, 0.2f), r = rng.Range(7.0f, 12.0f);
            Vec2 tip{16 + std::cos(a) * r, 16 + std::sin(a) * r};
            t.DrawBevelled(0, 0, 32, 32, [=](float px, float py) { return SdSegment(px, py, {16, 16}, tip, 2.4f); },
                           Flat{Mix(ctx.Paint("leaf"), ctx.Paint("leaf.light"), rng.Unit())}, 1.5f, 0.8f);
        }
        PaintShadow(t, 18, 18, 14, 14, 0.4f);
        break;
    }
    case Fitting::RoundTable:
        Disc(t, 16, 16, 12.5f, ctx.Paint("table"), 2.5f, 0.7f);
        Disc(t, 12, 13, 2.5f, ctx.Paint("cup"));
        Disc(t, 20, 19, 2.2f, ctx.Paint("cup"));
        PaintShadow(t, 18, 18, 15, 15, 0.45f);
        break;
    case Fitting::SquareTable:
        Box(t, 3, 5, 29, 27, 2.0f, Flat{ctx.Paint("table")}, 2.0f, 0.7f);
        Box(t, 7, 9, 17, 16, 0.5f, Flat{ctx.Paint("paper")}, 0.8f, 0.3f);
        Box(t, 19, 17, 25, 23, 1.0f, Flat{ctx.Paint("screen.generic") * 0.8f}, 0.8f, 0.3f);
        PaintShadow(t, 18, 18, 16, 14, 0.45f);
        break;
    case Fitting::Cabinet:
    case Fitting::CabinetLights:
        Box(t, 2, 3, 30, 29, 1.5f, Flat{dark * 1.6f}, 2.0f, 0.7f);
        for (int i = 0; i < 5; ++i)
            Line(t, {5, 7.0f + i * 4.5f}, {27, 7.0f + i * 4.5f}, 0.5f, dark);
        if (f == Fitting::CabinetLights)
            for (int i = 0; i < 12; ++i) {
                // Separate parts of the hash give colour, column and row. The rows start at y 9
                // and step by 4.5 like the seams above, so each lamp sits 2 pixels below a seam.
                // Two lamps may land on the same spot.
                uint32_t h = Hash2(i, 3, 55);
                Colour c = (h & 1) ? ctx.Paint("light.green") : ctx.Paint("light.amber");
                Dot(t, 6.5f + (h >> 4) % 19, 9.0f + 4.5f * ((h >> 12) % 5), 0.8f, c);
            }
        break;
    case Fitting::Machinery:
        Box(t, 2, 2, 30, 30, 2.0f, Flat{metal * 0.8f}, 2.0f, 0.7f);
        Disc(t, 11, 11, 6.0f, metal, 1.5f, 0.8f);
        Disc(t, 22, 21, 5.0f, metal, 1.5f, 0.8f);
        Line(t, {11, 11}, {22, 21}, 1.6f, ctx.Paint("pipe"));
        Dot(t, 25, 7, 1.2f, ctx.Paint("light.red"));
        break;
    case Fitting::Pump:
        // Runs from edge to edge with its round ends outside the tile, so the pipe meets both
        // sides at full width. The pump body then covers the middle.
        Line(t, {0, 16}, {32, 16}, 3.2f, ctx.Paint("pipe"));
        Disc(t, 16, 16, 8.0f, metal, 2.0f, 0.8f);
        Disc(t, 16, 16, 3.0f, dark);
        break;
    case Fitting::Shelf:
        Box(t, 2, 9, 30, 23, 1.0f, Flat{ctx.Paint("table")}, 1.5f, 0.6f);
        for (int i = 0; i < 5; ++i) {
            uint32_t h = Hash2(i, 1, 31);
            Box(t, 3.5f + i * 5.3f, 11, 7.5f + i * 5.3f, 21, 0.6f,
                Flat{Mix(ctx.Paint("crate"), ctx.Paint("screen.generic"), (h & 0xFF) / 255.0f)}, 1.0f, 0.5f);
        }
        break;
    case Fitting::WashUnit:
        Box(t, 4, 6, 28, 26, 3.0f, Flat{ctx.Paint("porcelain")}, 2.0f, 0.6f);
        t.DrawBevelled(8, 9, 24, 23, [](float px, float py) { return -SdEllipse(px, py, 16, 16, 7.5f, 5.5f) - 0.01f; },
                       Flat{ctx.Paint("porcelain") * 0.8f}, 1.5f, -0.6f);
        Dot(t, 16, 16, 1.0f, dark);
        break;
    case Fitting::Dispenser:
        Box(t, 3, 4, 29, 28, 2.0f, Flat{metal}, 2.0f, 0.7f);
        Box(t, 8, 8, 24, 16, 1.0f, Flat{ctx.Paint("screen.helm") * 0.9f}, 1.0f, 0.3f);
        Box(t, 11, 19, 21, 25, 1.0f, Flat{dark}, 1.0f, -0.5f);
        break;
    case Fitting::WallScreen:
        Box(t, 1, 4, 31, 28, 1.0f, Flat{dark * 1.4f}, 1.5f, 0.6f);
        Box(t, 4, 7, 28, 25, 0.5f, Flat{ctx.Paint("screen.nav") * 0.3f}, 0.5f, 0.0f);
        // The three segments share their end points and so form one unbroken trace.
        Line(t, {6, 20}, {12, 14}, 0.5f, ctx.Paint("screen.nav"));
        Line(t, {12, 14}, {18, 17}, 0.5f, ctx.Paint("screen.nav"));
        Line(t, {18, 17}, {26, 10}, 0.5f, ctx.Paint("screen.nav"));
        break;
    case Fitting::Pillar:
        Disc(t, 16, 16, 10.0f, metal, 3.5f, 0.9f);
        t.Draw(0, 0, 32, 32, [](float px, float py) { return SdRing(px, py, 16, 16, 7.0f, 0.6f); }, Flat{dark});
        PaintShadow(t, 18, 18, 13, 13, 0.5f);
        break;
    }
}

Canvas PaintBunk(const ContentContext& ctx, bool medical)
{
    Canvas c(64, 32);
    Colour frame = ctx.Paint(medical ? "porcelain" : "fitting.metal");
    Colour sheet = ctx.Paint(medical ? "bed.medical" : "bed.blanket");
    c.DrawBevelled(2, 4, 62, 28, [](float px, float py) { return SdBox(px, py, 32, 16, 29, 11, 2.5f); }, Flat{frame}, 2.0f, 0.7f);
    // Darkens the first 0.8 of every 6 pixels along the bed as folds in the blanket, for example x
    // 18 to 18.8 and then 24 to 24.8.
    c.DrawBevelled(16, 6, 60, 26, [](float px, float py) { return SdBox(px, py, 38, 16, 21, 9, 2.0f); },
                   [&](float px, float) { return sheet * (std::fmod(px, 6.0f) < 0.8f ? 0.85f : 1.0f); }, 2.5f, 0.6f);
    c.DrawBevelled(4, 7, 17, 25, [](float px, float py) { return SdBox(px, py, 10, 16, 5.5f, 8, 3.0f); },
                   Flat{ctx.Paint("pillow")}, 2.0f, 0.6f);
    if (medical) {
        // A scanner arch over the bed and a monitor light.
        c.DrawBevelled(34, 0, 42, 32, [](float px, float py) { return SdBox(px, py, 38, 16, 3, 15.5f, 1.5f); },
                       Flat{ctx.Paint("fitting.metal")}, 1.5f, 0.8f);
        c.Draw(36, 2, 40, 30, [](float px, float py) { return SdBox(px, py, 38, 16, 0.8f, 13, 0.5f); },
               Flat{ctx.Paint("screen.comms")});
    }
    return c;
}

Canvas PaintReactor(const ContentContext& ctx)
{
    Canvas c(64, 64);
    Colour metal = ctx.Paint("fitting.metal"), pipe = ctx.Paint("pipe"), core = ctx.Paint("reactor.core");
    for (int i = 0; i < 4; ++i) {
        // Starts an eighth of a turn round, so the four pipes point to the corners. They are
        // painted first and the casing of radius 21 hides their inner part.
        float a = 0.785398f + i * 1.570796f;
        c.DrawBevelled(0, 0, 64, 64, [=](float px, float py) {
            return SdSegment(px, py, {32, 32}, {32 + std::cos(a) * 29, 32 + std::sin(a) * 29}, 3.5f);
        }, Flat{pipe}, 1.5f, 0.8f);
    }
    c.DrawBevelled(0, 0, 64, 64, [](float px, float py) { return SdCircle(px, py, 32, 32, 21); }, Flat{metal}, 3.0f, 0.8f);
    c.Draw(0, 0, 64, 64, [](float px, float py) { return SdRing(px, py, 32, 32, 17, 1.0f); }, Flat{metal * 0.5f});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::sqrt((x + 0.5f - 32) * (x + 0.5f - 32) + (y + 0.5f - 32) * (y + 0.5f - 32));
            if (d < 15.0f) {
                // The factor 3 makes three arms and must stay a whole number: atan2 jumps by a
                // full turn at the left, and only then does the sine match across the jump. The
                // distance term bends the arms into a spiral.
                float swirl = 0.5f + 0.5f * std::sin(std::atan2(y - 32.0f, x - 32.0f) * 3.0f + d * 0.6f);
                // The weight stays within 0..1: closeness to the centre gives up to 0.7 and the
                // swirl up to 0.3. So the centre is always bright, while at the rim only the arms
                // lift the colour above its darkest.
                c.Set(x, y, Mix(core * 0.6f, core * 1.25f, (1.0f - d / 15.0f) * 0.7f + swirl * 0.3f));
            }
        }
    return c;
}

Canvas PaintViewscreen(const ContentContext& ctx)
{
    Canvas c(96, 32);
    Colour frame = ctx.Paint("wall.top");
    // The box spans x -4 to 100 and y -2 to 26, so its left, right and top edges lie off the
    // canvas and only the lower edge shows.
    c.DrawBevelled(0, 0, 96, 32, [](float px, float py) { return SdBox(px, py, 48, 12, 52, 14, 0); }, Flat{frame}, 2.0f, 0.6f);
    c.DrawBevelled(4, 14, 92, 30, [](float px, float py) { return SdBox(px, py, 48, 21, 44, 8, 2.0f); },
                   Flat{ctx.Paint("fitting.dark")}, 1.5f, 0.7f);
    // The screen shows space with a planet at its edge.
    for (int y = 16; y < 28; ++y)
        for (int x = 7; x < 89; ++x) {
            Colour s = Rgb(2, 4, 14);
            // Lights about one pixel in 64, always the same ones for these coordinates.
            if ((Hash2(x, y, 5) & 63) == 0)
                s = Rgb(200, 210, 255);
            // The planet's centre is below the screen's last row, 27, so only its cap shows, from
            // row 22 down, hiding any stars there. Its brightness is full up to x 74 and falls to
            // 0.3 at x 88, which puts the right side in shade.
            float d = std::sqrt((x - 78.0f) * (x - 78.0f) + (y - 34.0f) * (y - 34.0f));
            if (d < 13.0f)
                s = Mix(ctx.Paint("planet.ocean.shallow"), ctx.Paint("planet.cloud"), Clamp01((13.0f - d) / 20.0f)) *
                    Clamp01(1.2f - (x - 70.0f) / 20.0f);
            c.Set(x, y, s);
        }
    return c;
}
