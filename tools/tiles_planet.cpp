// The planet surface tile sheet (images/tiles1.bmp): ground, paths, water,
// rock, plants, an outpost and the teleport pad. The game makes nodes of the
// seat and door codes on every map, so this sheet has seats at 8, 9, 32 and
// 33 and gates and doors at the door codes too. data/content/README.md lists
// the codes.
#include <cmath>

#include "noise.h"
#include "ship_fittings.h"
#include "tile_sheet.h"

namespace {

// Ground: seamless noise between two colours plus scattered specks.
void PaintGround(Canvas& t, Colour a, Colour b, uint32_t seed, Colour speck, int specks)
{
    // Scale 8 puts four noise cells across the tile, and contrast 1.3 pushes more of it to the two
    // end colours.
    PaintNoiseFill(t, a, b, 8.0f, seed, 1.3f);
    // Noise and specks share one seed, so a tile comes out the same on every run. Adding or
    // reordering random draws in the loop moves all the specks that follow.
    Rng rng(seed);
    for (int i = 0; i < specks; ++i) {
        int x = rng.Int(0, 31), y = rng.Int(0, 31);
        // A speck covers 40 to 90 percent of the colour already there, so some ground shows
        // through and specks on the same pixel build up.
        t.Set(x, y, Mix(t.TrueColourAt(x, y), speck, rng.Range(0.4f, 0.9f)));
    }
}

// Noise ground without specks, then 46 blades on top. The names a and b are looked up through
// ctx.Paint, which lets dry, dark and tall grass share this painter. The blades draw from seed +
// 1, apart from the generator inside PaintGround.
void PaintGrass(Canvas& t, uint32_t seed, const ContentContext& ctx, const char* a = "grass", const char* b = "grass.light")
{
    PaintGround(t, ctx.Paint(a), ctx.Paint(b), seed, ctx.Paint("grass.blade"), 0);
    // Short blades: a light and a dark pixel stacked.
    Rng rng(seed + 1);
    for (int i = 0; i < 46; ++i) {
        // y stops at 30 because the dark pixel goes on the row below.
        int x = rng.Int(0, 31), y = rng.Int(0, 30);
        // Both factors act on the colour already in place, so overlapping blades compound: a light
        // pixel later hit by a dark one ends at 1.25 * 0.78 = 0.975 of the ground colour.
        t.Set(x, y, t.TrueColourAt(x, y) * 1.25f);
        t.Set(x, y + 1, t.TrueColourAt(x, y + 1) * 0.78f);
    }
}

// Stamps 2 x 2 pixel flowers: one full petal pixel, two dimmer ones and a yellow one at the lower
// right. Positions run from 1 to 30, so x + 1 and y + 1 stay within the tile. Flowers may overlap,
// so fewer than count can be visible.
void PaintFlowers(Canvas& t, uint32_t seed, Colour petal, int count)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.Int(1, 30), y = rng.Int(1, 30);
        t.Set(x, y, petal);
        t.Set(x + 1, y, petal * 0.8f);
        t.Set(x, y + 1, petal * 0.8f);
        t.Set(x + 1, y + 1, Rgb(250, 230, 120));
    }
}

// A dirt path over grass, continuing toward the named sides.
void PaintPath(Canvas& t, int sides, const ContentContext& ctx)
{
    // The grass seed is fixed, so the 16 path tiles differ only in their path.
    PaintGrass(t, 5, ctx);
    // Returns a signed distance, negative on the path, and is used both for the outline and for
    // the darker rim. The noise shifts the edge by at most 1.5 pixels either way; its 8 cells of 4
    // pixels repeat every 32 pixels, so the ragged edge continues on the next tile.
    auto shape = [&](float px, float py) {
        // A round patch forms the middle and each named side adds an arm; the minimum of the
        // distances is their union. Arms run past the tile, the north one from y = -12 to 20, so
        // the tile border cuts the path straight off. With no sides only the patch remains.
        float d = SdCircle(px, py, 16, 16, 8.5f);
        if (sides & SIDE_N) d = std::min(d, SdBox(px, py, 16, 4, 8.5f, 16));
        if (sides & SIDE_S) d = std::min(d, SdBox(px, py, 16, 28, 8.5f, 16));
        if (sides & SIDE_W) d = std::min(d, SdBox(px, py, 4, 16, 16, 8.5f));
        if (sides & SIDE_E) d = std::min(d, SdBox(px, py, 28, 16, 16, 8.5f));
        // Ragged edge from seamless noise.
        return d + (TileableFbm(px / 4.0f, py / 4.0f, 8, 3, 55) - 0.5f) * 3.0f;
    };
    Colour dirt = ctx.Paint("dirt"), dirtLight = ctx.Paint("dirt.light");
    t.Draw(0, 0, 32, 32, shape, [&](float px, float py) {
        float n = TileableFbm(px / 3.0f, py / 3.0f, 11, 3, 56);
        // Dirt within 1.5 pixels of the ragged edge is darkened to 80 percent.
        float edge = -shape(px, py);
        return Mix(dirt, dirtLight, n) * (edge < 1.5f ? 0.8f : 1.0f);
    });
}

// Water with a foam line and a strip of wet sand on the sides that face land.
void PaintWater(Canvas& t, int landSides, const ContentContext& ctx, uint32_t seed)
{
    // A side facing land pulls the water's edge in to 4 pixels from the border; other sides lie 10
    // pixels outside so that water runs on. For SIDE_N alone y goes from 4 to 42, giving centre 23
    // and half height 19.
    float x0 = (landSides & SIDE_W) ? 4.0f : -10.0f, x1 = (landSides & SIDE_E) ? 28.0f : 42.0f;
    float y0 = (landSides & SIDE_N) ? 4.0f : -10.0f, y1 = (landSides & SIDE_S) ? 28.0f : 42.0f;
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    // Sand, water and foam all measure from this one distance, so they follow the same wavering
    // line. Its noise seed is fixed, while the caller's seed changes only the shading and ripples.
    auto water = [&](float px, float py) {
        return SdBox(px, py, cx, cy, hw, hh, 6.0f) + (TileableFbm(px / 5.0f, py / 5.0f, 6, 2, 90) - 0.5f) * 2.0f;
    };
    // Sand first, one band wider than the water's edge.
    t.Draw(0, 0, 32, 32, [&](float px, float py) { return water(px, py) - 3.0f; }, [&](float px, float py) {
        // Taking 3 from the distance widens the shape by three pixels, so on a land side the sand
        // ends about one pixel from the border. The water is drawn over it next and leaves only
        // the strip visible.
        return Mix(ctx.Paint("sand.wet"), ctx.Paint("sand"), TileableFbm(px / 3.0f, py / 3.0f, 11, 2, 91));
    });
    Colour deep = ctx.Paint("water.deep"), shallow = ctx.Paint("water.shallow"), foam = ctx.Paint("water.foam");
    t.Draw(0, 0, 32, 32, water, [&](float px, float py) {
        // d is the depth in from the shore: at 2 pixels the colour is a quarter of the way to
        // deep, and from 8 it is fully deep. Without land sides d stays around 10 or more, so
        // there is no foam.
        float d = -water(px, py);
        // x is divided by twice as much as y, which stretches the noise sideways.
        float n = TileableFbm(px / 6.0f, py / 3.0f, 5, 3, seed);
        Colour c = Mix(shallow, deep, Clamp01(d / 8.0f)) * (0.9f + 0.2f * n);
        // Ripple highlights in short horizontal dashes.
        float ripple = std::sin(py * 1.6f + TileableFbm(px / 8.0f, py / 8.0f, 4, 2, seed + 3) * 9.0f);
        // The sine advances 1.6 radians a row, so crests come about four rows apart, and only some
        // 12 percent of each cycle exceeds 0.93. The noise added to its phase bends and breaks the
        // lines.
        if (ripple > 0.93f)
            c = Mix(c, foam, 0.45f);
        // Tested last, so foam replaces any ripple at the shore.
        if (d < 1.4f)
            c = foam;
        return c;
    });
}

// Draws a tree seen from above, centred on (16, 16). The conifer branch makes no random draws, so
// the seed changes only the broadleaf tree.
void PaintTree(Canvas& t, bool conifer, const ContentContext& ctx, uint32_t seed)
{
    Rng rng(seed);
    // The shadow goes down first with its centre 4 pixels right of and below the tree, so the
    // crown hides all but the lower right part.
    PaintShadow(t, 20, 20, 14, 12, 0.6f);
    if (conifer) {
        // Layers of needles, darker toward the rim.
        for (int layer = 0; layer < 3; ++layer) {
            // Layers are drawn from the widest up, with radii 14, 10 and 6, so each smaller,
            // lighter one leaves a ring of the one below visible.
            float r = 14.0f - layer * 4.0f;
            std::vector<Vec2> star;
            for (int i = 0; i < 16; ++i) {
                // 0.3927 radians is a sixteenth of a turn. Alternating full and 72 percent radius
                // makes a star of eight points, 14 and 10.08 pixels out on the lowest layer. The
                // extra 0.2 per layer keeps the points from lining up.
                float a = i * 0.3927f + layer * 0.2f, rr = (i % 2 == 0) ? r : r * 0.72f;
                star.push_back({16 + std::cos(a) * rr, 16 + std::sin(a) * rr});
            }
            Colour c = Mix(ctx.Paint("conifer.dark"), ctx.Paint("conifer"), layer / 2.0f);
            t.DrawBevelled(0, 0, 32, 32, [&](float px, float py) { return SdPolygon(px, py, star); }, Flat{c}, 2.5f, 0.7f);
        }
        return;
    }
    Colour dark = ctx.Paint("leaf"), light = ctx.Paint("leaf.light");
    for (int i = 0; i < 11; ++i) {
        float a = rng.Range(0, 6.283f), r = rng.Range(0.0f, 8.0f);
        // The centre is at most 8 pixels out and the disc at most 7.5 in radius, so the crown
        // stays within 15.5 pixels of the middle and inside the tile.
        float cx = 16 + std::cos(a) * r, cy = 16 + std::sin(a) * r, rr = rng.Range(5.0f, 7.5f);
        t.DrawBevelled(cx - rr, cy - rr, cx + rr, cy + rr, [=](float px, float py) { return SdCircle(px, py, cx, cy, rr); },
                       [&](float px, float py) {
                           // The noise is read at tile coordinates, so the mottling runs unbroken
                           // across the discs and only the bevels set them apart.
                           float n = ValueNoise(px * 0.7f, py * 0.7f, seed);
                           return Mix(dark, light, n * 0.6f);
                       },
                       3.0f, 0.8f);
    }
}

// Draws a stone as a nine-cornered polygon over its shadow. The seed sets both the outline and the
// surface noise, while size is the nominal radius in pixels.
void PaintRock(Canvas& t, float size, uint32_t seed, const ContentContext& ctx)
{
    Rng rng(seed);
    PaintShadow(t, 18, 19, size + 3, size + 2, 0.6f);
    std::vector<Vec2> pts;
    for (int i = 0; i < 9; ++i) {
        // 0.698 radians is a ninth of a turn, and since the angles only increase the outline can't
        // cross itself. With size 12 a corner lies at most 12.6 pixels out sideways, and 10.71
        // vertically after the 0.85 squash.
        float a = i * 0.698f, r = size * rng.Range(0.75f, 1.05f);
        pts.push_back({16 + std::cos(a) * r, 16 + std::sin(a) * r * 0.85f});
    }
    t.DrawBevelled(0, 0, 32, 32, [&](float px, float py) { return SdPolygon(px, py, pts); }, [&](float px, float py) {
        return Mix(ctx.Paint("rock.dark"), ctx.Paint("rock"), Fbm(px / 4.0f, py / 4.0f, 3, seed));
    }, 3.0f, 0.9f);
}

// Draws one of two seats, a planked bench or a rounded log, both longer from north to south and
// both over the same shadow.
void PaintLogSeat(Canvas& t, bool bench, const ContentContext& ctx)
{
    Colour wood = ctx.Paint("wood"), bark = ctx.Paint("bark");
    PaintShadow(t, 18, 18, 12, 15, 0.5f);
    if (bench) {
        // Planks running north-south, backrest on the west side.
        t.DrawBevelled(4, 3, 10, 29, [](float px, float py) { return SdBox(px, py, 7, 16, 2.5f, 12.5f, 1.0f); }, Flat{bark}, 1.5f, 0.8f);
        for (int i = 0; i < 3; ++i) {
            // Plank centres fall at 12, 17 and 22; a half width of 2.2 leaves gaps of 0.6 pixel
            // between them.
            float x = 12.0f + i * 5.0f;
            t.DrawBevelled(x - 3, 3, x + 3, 29, [=](float px, float py) { return SdBox(px, py, x, 16, 2.2f, 12.5f, 0.8f); },
                           Flat{wood}, 1.2f, 0.7f);
        }
    } else {
        t.DrawBevelled(6, 2, 26, 30, [](float px, float py) { return SdBox(px, py, 16, 16, 8, 13, 7.0f); }, Flat{bark}, 2.0f, 0.8f);
        t.Draw(0, 0, 32, 32, [](float px, float py) { return SdBox(px, py, 16, 16, 5.5f, 10.5f, 5.0f); }, [&](float px, float py) {
            // The weights 2 and 0.5 turn the rings into ellipses twice as tall as wide, to suit
            // the long log. The remainder by 3 restarts for each ring, and its first 0.7 is the
            // dark line.
            float ring = std::fmod(std::sqrt((px - 16) * (px - 16) * 2.0f + (py - 16) * (py - 16) * 0.5f), 3.0f);
            return wood * (ring < 0.7f ? 0.8f : 1.0f);
        });
    }
}

// Draws a round tree stump or a squared stone. There is no seed parameter, so each form always
// comes out the same.
void PaintStoneSeat(Canvas& t, bool stump, const ContentContext& ctx)
{
    PaintShadow(t, 18, 18, 13, 13, 0.5f);
    if (stump) {
        t.DrawBevelled(4, 4, 28, 28, [](float px, float py) { return SdCircle(px, py, 16, 16, 11); }, Flat{ctx.Paint("bark")}, 2.0f, 0.8f);
        t.Draw(0, 0, 32, 32, [](float px, float py) { return SdCircle(px, py, 16, 16, 8.5f); }, [&](float px, float py) {
            // Distance from the centre gives circular rings 2.5 pixels apart, with the first 0.6
            // of each darkened.
            float r = std::sqrt((px - 16) * (px - 16) + (py - 16) * (py - 16));
            return ctx.Paint("wood") * (std::fmod(r, 2.5f) < 0.6f ? 0.78f : 1.0f);
        });
    } else {
        t.DrawBevelled(5, 5, 27, 27, [](float px, float py) { return SdBox(px, py, 16, 16, 10, 10, 4.0f); }, [&](float px, float py) {
            return Mix(ctx.Paint("rock.dark"), ctx.Paint("rock"), Fbm(px / 3.0f, py / 3.0f, 3, 9));
        }, 3.0f, 0.9f);
    }
}

void PaintFence(Canvas& t, int sides, const ContentContext& ctx)
{
    Colour wood = ctx.Paint("wood");
    // Draws one rail as a thick line; a and b are copied into the shape so that each call draws
    // its own segment.
    auto rail = [&](Vec2 a, Vec2 b) {
        t.DrawBevelled(0, 0, 32, 32, [=](float px, float py) { return SdSegment(px, py, a, b, 1.6f); }, Flat{wood}, 1.0f, 0.7f);
    };
    // Rails end 2 pixels outside the tile, more than their 1.6 half thickness, so the rounded ends
    // are hidden and rails of adjoining tiles meet flush.
    if (sides & SIDE_N) rail({16, -2}, {16, 16});
    if (sides & SIDE_S) rail({16, 16}, {16, 34});
    if (sides & SIDE_W) rail({-2, 16}, {16, 16});
    if (sides & SIDE_E) rail({16, 16}, {34, 16});
    // The post comes last because it covers the joint where the rails meet.
    t.DrawBevelled(11, 11, 21, 21, [](float px, float py) { return SdBox(px, py, 16, 16, 3.5f, 3.5f, 1.0f); },
                   Flat{ctx.Paint("bark")}, 1.5f, 0.8f);
}

// Names of the 16 side masks, N 1, E 2, S 4, W 8.
const char* const SIDE_NAMES[16] = {"alone", "N", "E", "N E", "S", "N S", "E S", "N E S",
                                    "W", "N W", "E W", "N E W", "S W", "N S W", "E S W", "all sides"};

// Row 0: bare ground, grass, sand, stone, mud, moss and snow.
void PutGround(TileSheet& sheet, const ContentContext& ctx)
{
    // Each tile here has a seed of its own, so no two share a noise pattern even where their
    // colours match.
    const TileKind F = TileKind::Floor;
    PaintTile(sheet, 0, F, "grass", [&](Canvas& t) { PaintGrass(t, 100, ctx); });
    PaintTile(sheet, 1, F, "grass, second pattern", [&](Canvas& t) { PaintGrass(t, 101, ctx); });
    PaintTile(sheet, 2, F, "grass with flowers", [&](Canvas& t) {
        PaintGrass(t, 102, ctx);
        PaintFlowers(t, 103, ctx.Paint("flower.red"), 5);
    });
    PaintTile(sheet, 3, F, "dry grass", [&](Canvas& t) { PaintGrass(t, 104, ctx, "grass.dry", "grass.dry.light"); });
    PaintTile(sheet, 4, F, "dirt", [&](Canvas& t) { PaintGround(t, ctx.Paint("dirt"), ctx.Paint("dirt.light"), 105, ctx.Paint("rock"), 12); });
    PaintTile(sheet, 5, F, "sand", [&](Canvas& t) { PaintGround(t, ctx.Paint("sand"), ctx.Paint("sand.wet"), 106, ctx.Paint("sand") * 1.1f, 20); });
    PaintTile(sheet, 6, F, "stone pavement", [&](Canvas& t) {
        PaintGround(t, ctx.Paint("rock.dark"), ctx.Paint("rock"), 107, ctx.Paint("rock"), 0);
        // Lays joints in a staggered bond: rows 0 and 16 are dark right across, and upright joints
        // stand at x = 0 and 16 in the upper course but at 8 and 24 in the lower one.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (y % 16 == 0 || (x + (y / 16) * 8) % 16 == 0)
                    t.Set(x, y, ctx.Paint("rock.dark") * 0.6f);
    });
    PaintTile(sheet, 7, F, "gravel", [&](Canvas& t) { PaintGround(t, ctx.Paint("rock.dark"), ctx.Paint("rock"), 108, ctx.Paint("rock") * 1.3f, 90); });
    // Codes 8 and 9 are passed over here because they are seats, placed by PutPadsAndSeats.
    PaintTile(sheet, 10, F, "mud", [&](Canvas& t) { PaintGround(t, ctx.Paint("dirt") * 0.7f, ctx.Paint("dirt"), 110, ctx.Paint("water.shallow"), 6); });
    PaintTile(sheet, 11, F, "moss", [&](Canvas& t) { PaintGround(t, ctx.Paint("moss"), ctx.Paint("grass.light"), 111, ctx.Paint("moss") * 1.3f, 30); });
    PaintTile(sheet, 12, F, "snow", [&](Canvas& t) { PaintGround(t, ctx.Paint("snow"), ctx.Paint("snow.shade"), 112, ctx.Paint("snow.shade"), 10); });
}

// Row 0: grass with pebbles, flowers and mushrooms, dark and tall grass.
void PutDecoratedGrass(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind F = TileKind::Floor;
    PaintTile(sheet, 13, F, "grass with pebbles", [&](Canvas& t) {
        PaintGrass(t, 113, ctx);
        PaintFlowers(t, 114, ctx.Paint("rock"), 4);
    });
    PaintTile(sheet, 14, F, "dark grass", [&](Canvas& t) { PaintGrass(t, 115, ctx, "grass.dark", "grass"); });
    PaintTile(sheet, 15, F, "tall grass", [&](Canvas& t) {
        PaintGrass(t, 116, ctx, "grass.dark", "grass.light");
        Rng rng(117);
        for (int i = 0; i < 40; ++i) {
            // y starts at 2 because each blade rises two pixels above its foot. Its brightness
            // falls from 1.1 at the foot to 0.9 at the tip.
            int x = rng.Int(0, 31), y = rng.Int(2, 31);
            for (int k = 0; k < 3; ++k)
                t.Set(x, y - k, ctx.Paint("grass.light") * (1.1f - 0.1f * k));
        }
    });
    PaintTile(sheet, 16, F, "grass with red flowers", [&](Canvas& t) {
        PaintGrass(t, 118, ctx);
        PaintFlowers(t, 119, ctx.Paint("flower.red"), 14);
    });
    PaintTile(sheet, 17, F, "grass with yellow flowers", [&](Canvas& t) {
        PaintGrass(t, 120, ctx);
        PaintFlowers(t, 121, ctx.Paint("flower.yellow"), 14);
    });
    PaintTile(sheet, 18, F, "grass with mushrooms", [&](Canvas& t) {
        PaintGrass(t, 122, ctx);
        for (Vec2 p : {Vec2{9, 10}, Vec2{21, 15}, Vec2{13, 24}})
            t.DrawBevelled(p.x - 3, p.y - 3, p.x + 3, p.y + 3, [=](float px, float py) { return SdCircle(px, py, p.x, p.y, 2.2f); },
                           Flat{ctx.Paint("flower.red")}, 1.0f, 0.8f);
    });
}

// Row 0: the outpost's floor and its landing pad.
void PutOutpostGround(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind F = TileKind::Floor;
    // Plates of 16 divide the tile evenly into four, so the seams also fall on the borders between
    // tiles.
    PaintTile(sheet, 19, F, "outpost floor", [&](Canvas& t) { PaintPlating(t, ctx.Paint("deck.floor"), 16, 119, 0.4f); });
    PaintTile(sheet, 20, F, "landing pad", [&](Canvas& t) {
        PaintGround(t, ctx.Paint("concrete"), ctx.Paint("concrete") * 0.9f, 120, ctx.Paint("concrete") * 0.8f, 10);
        // The stripe covers only the top two rows, over the concrete already painted.
        t.FillRect(0, 0, 32, 2, ctx.Paint("hazard.light"));
    });
}

// Row 1: the teleport pads and the seats.
void PutPadsAndSeats(TileSheet& sheet, const ContentContext& ctx)
{
    // Seats are drawn over the floor like objects but stay walkable, so the kind matters as well
    // as the code. With 24 codes to a row, 8 and 9 lie in row 0 and 32 and 33 in row 1.
    const TileKind F = TileKind::Floor, S = TileKind::Seat;
    PaintTile(sheet, 24, F, "teleport pad", [&](Canvas& t) { PaintTeleportPad(t, true, ctx); });
    PaintTile(sheet, 25, F, "teleport pad, dim", [&](Canvas& t) { PaintTeleportPad(t, false, ctx); });
    PaintTile(sheet, 8, S, "log bench", [&](Canvas& t) { PaintLogSeat(t, false, ctx); });
    PaintTile(sheet, 9, S, "stone seat", [&](Canvas& t) { PaintStoneSeat(t, false, ctx); });
    PaintTile(sheet, 32, S, "tree-stump seat", [&](Canvas& t) { PaintStoneSeat(t, true, ctx); });
    PaintTile(sheet, 33, S, "wooden bench", [&](Canvas& t) { PaintLogSeat(t, true, ctx); });
}

// Row 1: plants, trees, rocks and a fallen log.
void PutPlantsAndRocks(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind O = TileKind::Object;
    PaintTile(sheet, 26, O, "bush", [&](Canvas& t) {
        PaintShadow(t, 18, 18, 13, 12, 0.5f);
        // Five overlapping discs of radius 6 make a clump from x = 5 to 27 and y = 6 to 26; later
        // discs lie over earlier ones.
        for (Vec2 p : {Vec2{12, 13}, Vec2{20, 12}, Vec2{16, 20}, Vec2{11, 20}, Vec2{21, 19}})
            t.DrawBevelled(p.x - 7, p.y - 7, p.x + 7, p.y + 7, [=](float px, float py) { return SdCircle(px, py, p.x, p.y, 6.0f); },
                           Flat{ctx.Paint("leaf")}, 2.5f, 0.8f);
    });
    PaintTile(sheet, 27, O, "berry bush", [&](Canvas& t) {
        PaintShadow(t, 18, 18, 13, 12, 0.5f);
        for (Vec2 p : {Vec2{12, 13}, Vec2{20, 12}, Vec2{16, 20}, Vec2{11, 20}, Vec2{21, 19}})
            t.DrawBevelled(p.x - 7, p.y - 7, p.x + 7, p.y + 7, [=](float px, float py) { return SdCircle(px, py, p.x, p.y, 6.0f); },
                           Flat{ctx.Paint("leaf") * 0.9f}, 2.5f, 0.8f);
        // Berries are added after the leaf discs, which would otherwise paint over them.
        PaintFlowers(t, 127, ctx.Paint("berry"), 6);
    });
    PaintTile(sheet, 28, O, "conifer", [&](Canvas& t) { PaintTree(t, true, ctx, 128); });
    PaintTile(sheet, 29, O, "broadleaf tree", [&](Canvas& t) { PaintTree(t, false, ctx, 129); });
    PaintTile(sheet, 30, O, "dead tree", [&](Canvas& t) {
        PaintShadow(t, 18, 18, 12, 12, 0.4f);
        Rng rng(130);
        for (int i = 0; i < 7; ++i) {
            // Seven steps of 0.9 radians come to 6.3, almost exactly a full turn, and each branch
            // strays by up to 0.2.
            float a = i * 0.9f + rng.Range(-0.2f, 0.2f);
            // Braces evaluate their items from left to right, so the two random lengths come in a
            // fixed order. As they are separate draws, the branch also leans a little off angle a.
            Vec2 tip{16 + std::cos(a) * rng.Range(9, 14), 16 + std::sin(a) * rng.Range(9, 14)};
            t.DrawBevelled(0, 0, 32, 32, [=](float px, float py) { return SdSegment(px, py, {16, 16}, tip, 1.3f); },
                           Flat{ctx.Paint("bark")}, 1.0f, 0.7f);
        }
        // The trunk is drawn over the inner ends of the branches and hides where they meet.
        t.DrawBevelled(10, 10, 22, 22, [](float px, float py) { return SdCircle(px, py, 16, 16, 4.0f); }, Flat{ctx.Paint("bark")}, 2.0f, 0.8f);
    });
    PaintTile(sheet, 31, O, "boulder", [&](Canvas& t) { PaintRock(t, 12.0f, 131, ctx); });
    PaintTile(sheet, 34, O, "rock", [&](Canvas& t) { PaintRock(t, 7.0f, 134, ctx); });
    PaintTile(sheet, 35, O, "crystal outcrop", [&](Canvas& t) {
        // The rock brings its own shadow and must come first, as the crystals stand on it.
        PaintRock(t, 8.0f, 135, ctx);
        for (int i = 0; i < 4; ++i) {
            // a runs through -0.8, -0.3, 0.2 and 0.7; less 1.2 that gives directions from -2.0 to
            // -0.5 radians. Since y grows downward, these fan out from upper left to upper right,
            // with bases at x = 13, 15, 17 and 19.
            float a = -0.8f + i * 0.5f;
            Vec2 base{16 + i * 2.0f - 3, 18}, tip{base.x + std::cos(a - 1.2f) * 11, base.y + std::sin(a - 1.2f) * 11};
            t.DrawBevelled(0, 0, 32, 32, [=](float px, float py) { return SdSegment(px, py, base, tip, 2.0f); },
                           Flat{ctx.Paint("crystal")}, 1.5f, 0.9f);
        }
    });
    PaintTile(sheet, 36, O, "fallen log", [&](Canvas& t) {
        PaintShadow(t, 17, 19, 15, 8, 0.5f);
        t.DrawBevelled(0, 0, 32, 32, [](float px, float py) { return SdSegment(px, py, {4, 19}, {28, 13}, 5.0f); },
                       Flat{ctx.Paint("bark")}, 2.5f, 0.8f);
        // The sawn end is centred on the end point of the log's segment, so the two have to be
        // moved together.
        t.Draw(0, 0, 32, 32, [](float px, float py) { return SdEllipse(px, py, 28, 13, 3.0f, 4.2f); }, Flat{ctx.Paint("wood")});
    });
}

// Row 2: dirt paths (48 + the sides the path continues to: N 1, E 2, S 4, W 8).
void PutPaths(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind F = TileKind::Floor;
    // The mask is both the offset of the code and the set of sides: mask 5 is N and S, giving code
    // 53 and the name "path, to N S". The SIDE_ bits and SIDE_NAMES must therefore keep the same
    // order.
    for (int mask = 0; mask < 16; ++mask)
        PaintTile(sheet, 48 + mask, F, (std::string("path, to ") + SIDE_NAMES[mask]).c_str(), [&](Canvas& t) { PaintPath(t, mask, ctx); });
}

// Row 3: water (72 + the sides that face land), open water and reeds.
void PutWater(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind O = TileKind::Object;
    // Each mask gets its own seed, so neighbouring tiles don't repeat the same ripples. The object
    // kind is what makes water block walking.
    for (int mask = 0; mask < 16; ++mask)
        PaintTile(sheet, 72 + mask, O, (std::string("water, land to ") + SIDE_NAMES[mask]).c_str(),
             [&](Canvas& t) { PaintWater(t, mask, ctx, 172 + mask); });
    PaintTile(sheet, 88, O, "water with lily pads", [&](Canvas& t) {
        // A mask of 0 means no land on any side, so the pads float on open water.
        PaintWater(t, 0, ctx, 188);
        for (Vec2 p : {Vec2{9, 10}, Vec2{22, 20}, Vec2{13, 24}})
            t.DrawBevelled(p.x - 4, p.y - 4, p.x + 4, p.y + 4, [=](float px, float py) {
                // The maximum with the negated box cuts a notch into the pad, from 0.4 to 3.6
                // pixels right of its centre and 0.9 to 2.1 above it.
                return std::max(SdCircle(px, py, p.x, p.y, 3.2f), -SdBox(px, py, p.x + 2, p.y - 1.5f, 1.6f, 0.6f));
            }, Flat{ctx.Paint("leaf.light")}, 1.0f, 0.7f);
    });
    PaintTile(sheet, 89, O, "reeds in water", [&](Canvas& t) {
        PaintWater(t, 0, ctx, 189);
        Rng rng(189);
        for (int i = 0; i < 14; ++i) {
            // The ranges leave room for the tip, 2 pixels right and 7 up: at the limits it reaches
            // x = 30 and y = 1, still inside the tile.
            Vec2 a{rng.Range(4, 28), rng.Range(8, 30)};
            t.DrawBevelled(0, 0, 32, 32, [=](float px, float py) { return SdSegment(px, py, a, {a.x + 2, a.y - 7}, 0.9f); },
                           Flat{ctx.Paint("grass.dry")}, 0.8f, 0.6f);
        }
    });
}

// Row 4: rock walls (96 + the sides that face open ground).
void PutRockWalls(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind O = TileKind::Object;
    // The values are matched to the fields of BlockPaint by position, ending with rimWidth 5 and
    // seed 196, so reordering that struct would change the walls. Sides and inner corners share
    // this one description and so agree in colour, rim and rock pattern.
    BlockPaint cliff{ctx.Paint("rock"), ctx.Paint("rock.dark"), ctx.Paint("rock.dark") * 0.4f, ctx.Paint("rock") * 1.25f, 5.0f, 196};
    cliff.rocky = true;
    for (int mask = 0; mask < 16; ++mask)
        PaintTile(sheet, 96 + mask, O, (std::string("rock wall, open ") + SIDE_NAMES[mask]).c_str(), [&](Canvas& t) { PaintBlock(t, mask, cliff); });
    // Corners follow the order NE, SE, SW, NW, which gives them codes 112 to 115.
    for (int corner = 0; corner < 4; ++corner)
        PaintTile(sheet, 112 + corner, O, "rock wall, inner corner", [&](Canvas& t) { PaintBlockInnerCorner(t, corner, cliff); });
}

// Row 5: fences (120 + the sides the fence runs to).
void PutFences(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind O = TileKind::Object;
    // Starts at 1, so a post with no rails is not drawn and code 120 gets no tile.
    for (int mask = 1; mask < 16; ++mask)
        PaintTile(sheet, 120 + mask, O, (std::string("fence, to ") + SIDE_NAMES[mask]).c_str(), [&](Canvas& t) { PaintFence(t, mask, ctx); });
}

// Row 6: outpost walls (144 + the sides that face the floor).
void PutOutpostWalls(TileSheet& sheet, const ContentContext& ctx)
{
    const TileKind O = TileKind::Object;
    BlockPaint outpost{ctx.Paint("outpost.wall"), ctx.Paint("outpost.wall") * 0.8f, ctx.Paint("wall.rim"), ctx.Paint("outpost.trim"), 4.5f, 144};
    // A plate as large as the tile gives a single panel, with seams only along the first row and
    // column.
    outpost.plate = 32;
    for (int mask = 0; mask < 16; ++mask)
        PaintTile(sheet, 144 + mask, O, (std::string("outpost wall, open ") + SIDE_NAMES[mask]).c_str(), [&](Canvas& t) { PaintBlock(t, mask, outpost); });
}

// Rows 8 to 15: gates and doors, closed and four opening frames.
void PutGatesAndDoors(TileSheet& sheet, const ContentContext& ctx)
{
    Colour fence = ctx.Paint("wood"), wall = ctx.Paint("outpost.wall"), stone = ctx.Paint("rock");
    // looks and styleNames are both indexed by style, so their entries must stay in the same
    // order.
    const DoorLook looks[4] = {{ctx.Paint("wood") * 0.8f, fence, ctx.Paint("bark"), false},
                               {ctx.Paint("door.standard"), wall, ctx.Paint("wall.rim"), false},
                               {ctx.Paint("force.gate"), wall, ctx.Paint("wall.rim"), false},
                               {ctx.Paint("bark"), stone, ctx.Paint("rock.dark"), true}};
    static const char* styleNames[4] = {"wooden gate", "outpost door", "force gate", "stone gate"};
    for (int row = 8; row < 16; ++row)
        for (int frame = 0; frame < 5; ++frame) {
            // The four styles repeat over two groups of rows: 8 to 11 for north-south lines and 12
            // to 15 for west-east ones. Row 13, frame 2 is style 1 turned, with code 13 * 24 + 2 =
            // 314.
            int style = (row - 8) % 4;
            bool acrossEastWest = row >= 12;
            Canvas door = NewTile();
            PaintDoor(door, looks[style], frame, ctx);
            // Doors are painted in one direction only; the quarter turn gives the other, so a
            // change to PaintDoor affects both.
            if (acrossEastWest)
                door = RotateQuarter(door, 1);
            std::string name = std::string(styleNames[style]) + (acrossEastWest ? " in a west-east line" : " in a north-south line") +
                               (frame == 0 ? ", closed" : ", opening frame " + std::to_string(frame));
            // Put is called directly rather than through PaintTile, because the canvas may be
            // replaced by its turned copy after painting.
            sheet.Put(row * TILE_SHEET_COLUMNS + frame, door, TileKind::Door, name);
        }
}

}  // namespace

// Builds the whole sheet in memory and writes it once at the end, returning what SavePicture
// reports. The groups use separate codes, so their order doesn't affect the picture, only the
// order of the sheet's entries.
bool WritePlanetTiles(const ContentContext& ctx)
{
    TileSheet sheet;
    PutGround(sheet, ctx);
    PutDecoratedGrass(sheet, ctx);
    PutOutpostGround(sheet, ctx);
    PutPadsAndSeats(sheet, ctx);
    PutPlantsAndRocks(sheet, ctx);
    PutPaths(sheet, ctx);
    PutWater(sheet, ctx);
    PutRockWalls(sheet, ctx);
    PutFences(sheet, ctx);
    PutOutpostWalls(sheet, ctx);
    PutGatesAndDoors(sheet, ctx);
    return SavePicture(sheet.Sheet(), ctx.ImagePath("tiles1.bmp"));
}
