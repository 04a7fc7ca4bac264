// Tile sheets: 24 x 18 tiles of 32 x 32 with a one-pixel line between them.
// The game turns pure black into the mask colour on both tile sheets: floor
// tiles are painted edge to edge and never pure black, object tiles leave
// black around what they show so the floor under them stays visible.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "layout.h"
#include "picture.h"

enum class TileKind {
    Floor,   // base layer: opaque, walkable
    Object,  // object layer: drawn over the floor, blocks walking
    Seat,    // object-layer seat code: drawn over the floor, walkable (a node)
    Door,    // object-layer door code or one of its opening frames
};

struct TileEntry {
    int code;
    TileKind kind;
    std::string name;
};

class TileSheet {
public:
    TileSheet() : sheet(TILE_SHEET_WIDTH, TILE_SHEET_HEIGHT, KEY_BLACK) {}

    // Places a finished tile; floors are flattened edge to edge, the others
    // cut out so that what they leave uncovered is transparent.
    void Put(int code, const Canvas& tile, TileKind kind, const std::string& name);
    const Picture& Sheet() const { return sheet; }
    const std::vector<TileEntry>& Entries() const { return entries; }

private:
    Picture sheet;
    std::vector<TileEntry> entries;
};

inline Canvas NewTile() { return Canvas(TILE_SIZE, TILE_SIZE); }

// Plate edges in four directions, as bits of a neighbour mask.
constexpr int SIDE_N = 1;
constexpr int SIDE_E = 2;
constexpr int SIDE_S = 4;
constexpr int SIDE_W = 8;

// Shared painters ---------------------------------------------------------

// Fills the tile with a seamless noisy surface between two colours.
void PaintNoiseFill(Canvas& t, Colour a, Colour b, float scale, uint32_t seed, float contrast = 1.0f);
// Metal deck plates of the given size with seams, rivets and wear.
void PaintPlating(Canvas& t, Colour base, int plate, uint32_t seed, float wear);
// A solid block with an edge trim on every side named in openSides (the
// sides that face walkable ground); used for walls, cliffs and shores.
struct BlockPaint {
    Colour top, topDark, rim, rimLight;
    float rimWidth;
    uint32_t seed;
    int plate = 0;         // > 0: the top is metal plates of this size with seams
    bool rocky = false;    // the top is broken rock instead
};
void PaintBlock(Canvas& t, int openSides, const BlockPaint& p);
// A block whose only opening is the diagonal corner (0 NE, 1 SE, 2 SW, 3 NW).
void PaintBlockInnerCorner(Canvas& t, int corner, const BlockPaint& p);
// A soft dark shadow under an object, so it sits on the floor.
void PaintShadow(Canvas& t, float cx, float cy, float rx, float ry, float strength = 0.5f);

// Paints a new tile with paint(tile) and places it.
template <class Paint>
void PaintTile(TileSheet& sheet, int code, TileKind kind, const std::string& name, Paint paint)
{
    Canvas t = NewTile();
    paint(t);
    sheet.Put(code, t, kind, name);
}
