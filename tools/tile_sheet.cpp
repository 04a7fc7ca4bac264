/*
 * Paints the surfaces, blocks and shadows that tile sheets share, and places finished tiles in the
 * sheet picture. The painters draw into a canvas the caller owns; Put then flattens that canvas,
 * copies it to the rectangle of its code and records an entry. Both block painters work from a
 * signed distance, negative inside the block, which gives the outline and also decides between
 * rim, highlight and top colour.
 */
#include "tile_sheet.h"

#include <cmath>

#include "noise.h"

// Putting a code twice redraws its rectangle but leaves both entries in the list.
void TileSheet::Put(int code, const Canvas& tile, TileKind kind, const std::string& name)
{
    Picture flat = kind == TileKind::Floor ? FlattenCutout(tile, Key::Black, 0.0f) : FlattenCutout(tile, Key::Black, 0.5f);
    sheet.Blit(flat, TileSheetRect(code).left, TileSheetRect(code).top);
    entries.push_back({code, kind, name});
}

void PaintNoiseFill(Canvas& t, Colour a, Colour b, float scale, uint32_t seed, float contrast)
{
    // The period counts noise cells across the tile: scale 8 gives 32 / 8 = 4.
    int period = static_cast<int>(TILE_SIZE / scale + 0.5f);
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            float n = TileableFbm(x / scale, y / scale, period, 4, seed);
            // Contrast stretches the noise about its middle before clamping: n = 0.6 at contrast
            // 1.3 gives 0.5 + 0.1 * 2 * 1.3 = 0.76.
            t.Set(x, y, Mix(a, b, Clamp01(0.5f + (n - 0.5f) * 2.0f * contrast)));
        }
}

void PaintPlating(Canvas& t, Colour base, int plate, uint32_t seed, float wear)
{
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            int px = x % plate, py = y % plate;
            float grain = TileableFbm(x / 4.0f, y / 4.0f, TILE_SIZE / 4, 3, seed);
            float scuff = TileableFbm(x / 8.0f, y / 8.0f, TILE_SIZE / 8, 3, seed + 9);
            // Each plate a slightly different shade.
            uint32_t h = Hash2(x / plate, y / plate, seed + 3);
            // The hash takes the plate's indices, so all pixels of a plate share one shade between
            // 0.94 and 1.04.
            float plateShade = 0.94f + 0.1f * ((h & 0xFF) / 255.0f);
            Colour c = base * (plateShade * (0.93f + 0.12f * grain));
            c = Mix(c, c * 0.78f, SmoothStep(0.55f, 0.8f, scuff) * wear);
            // Seam: dark line on the plate's first row and column, lit line next to it.
            if (px == 0 || py == 0)
                c = base * 0.52f;
            else if (px == 1 || py == 1)
                c = c * 1.16f;
            else if (px == plate - 1 || py == plate - 1)
                c = c * 0.86f;
            // Rivets near each plate corner.
            bool rivetX = px == 3 || px == plate - 3, rivetY = py == 3 || py == plate - 3;
            // A plate of 16 gets rivets where columns 3 and 13 cross rows 3 and 13.
            if (rivetX && rivetY)
                c = base * 1.3f;
            t.Set(x, y, c);
        }
}

// The top face of a block: noisy, with plate seams or rock cracks when asked.
static Colour BlockTop(float px, float py, const BlockPaint& p)
{
    float n = TileableFbm(px / 6.0f, py / 6.0f, 6, 3, p.seed);
    Colour top = Mix(p.topDark, p.top, n);
    if (p.plate > 0) {
        int x = static_cast<int>(px), y = static_cast<int>(py);
        if (x % p.plate == 0 || y % p.plate == 0)
            top = p.topDark * 0.75f;
        else if (x % p.plate == 1 || y % p.plate == 1)
            top = top * 1.12f;
    }
    // This branch computes the top afresh, so rock replaces plate seams if both are set.
    if (p.rocky) {
        // Cracks along the borders of seamless cells, lighter facets between.
        float cell = CellDistance(px / 9.0f, py / 9.0f, p.seed);
        float facet = TileableFbm(px / 3.0f, py / 3.0f, 11, 2, p.seed + 5);
        top = Mix(p.topDark, p.top, 0.35f + 0.65f * facet) * (0.8f + 0.35f * Clamp01(cell * 1.5f));
    }
    return top;
}

void PaintBlock(Canvas& t, int openSides, const BlockPaint& p)
{
    // Closed sides lie 10 pixels outside the tile, which keeps their rim out of view and lets
    // neighbours join. With only SIDE_N open the box runs from y = 0 to 42.
    float x0 = (openSides & SIDE_W) ? 0.0f : -10.0f, x1 = (openSides & SIDE_E) ? 32.0f : 42.0f;
    float y0 = (openSides & SIDE_N) ? 0.0f : -10.0f, y1 = (openSides & SIDE_S) ? 32.0f : 42.0f;
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    auto shape = [&](float px, float py) { return SdBox(px, py, cx, cy, hw, hh, 4.0f); };
    t.Draw(0, 0, 32, 32, shape, [&](float px, float py) {
        float d = -shape(px, py);
        Colour top = BlockTop(px, py, p);
        if (d < 1.2f)
            return p.rim;
        // The mix goes only halfway to the top colour, so the highlight ends in a visible step at
        // rimWidth.
        if (d < p.rimWidth)
            return Mix(p.rimLight, top, (d - 1.2f) / (p.rimWidth - 1.2f) * 0.5f);
        return top;
    });
}

void PaintBlockInnerCorner(Canvas& t, int corner, const BlockPaint& p)
{
    const float cornerX[4] = {32, 32, 0, 0}, cornerY[4] = {0, 32, 32, 0};
    float ccx = cornerX[corner], ccy = cornerY[corner];
    auto shape = [&](float px, float py) {
        float box = SdBox(px, py, 16, 16, 26, 26);
        // The box reaches 10 pixels past the tile on all sides; the maximum with the negated
        // circle cuts a 7-pixel bite out of the corner.
        return std::max(box, -SdCircle(px, py, ccx, ccy, 7.0f));
    };
    t.Draw(0, 0, 32, 32, shape, [&](float px, float py) {
        Colour top = BlockTop(px, py, p);
        float edge = SdCircle(px, py, ccx, ccy, 7.0f);
        if (edge < 1.2f)
            return p.rim;
        if (edge < p.rimWidth)
            return Mix(p.rimLight, top, (edge - 1.2f) / (p.rimWidth - 1.2f) * 0.5f);
        return top;
    });
}

void PaintShadow(Canvas& t, float cx, float cy, float rx, float ry, float strength)
{
    // Masked drawing has no translucency: the shadow is an ordered dither of
    // dark pixels that thins out toward its edge.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < TILE_SIZE; ++y)
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Pixels already painted are kept, so a shadow never darkens the object itself.
            if (t.CoverageAt(x, y) > 0.5f)
                continue;
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float k = strength * (1.0f - SmoothStep(0.5f, 1.0f, std::sqrt(dx * dx + dy * dy)));
            // The threshold grid turns darkness into density: k = 0.5 gives 8, which passes the
            // entries 0 to 7, half the pixels. The colour stays just off pure black, which would
            // count as transparent.
            if (k * 16.0f > bayer[y & 3][x & 3] + 0.5f)
                t.Set(x, y, Rgb(8, 9, 12));
        }
}
