/*
 * Builds the deck-map picture in the back buffer around the current crew member. DrawMapView turns
 * that position into a MapViewOrigin, which the tile and crew passes share so that both scroll
 * together, and ViewTileFor cuts each tile at the view's edges. Tiles without mask pixels are
 * copied directly and the rest go through DrawRegion; the flags for that choice stay in
 * SheetOpacities until the sheet's bitmap changes or ResetMapView clears them.
 */
#include "deckmap/map_view.h"

#include <allegro.h>

#include <cmath>
#include <cstdio>

#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "engine/images.h"
#include "engine/text.h"
#include "space/messages.h"

namespace {

constexpr int COORDINATE_COLOUR = 3;

// Which tiles of a sheet hold no mask pixel. Those are copied straight into
// the back buffer, which leaves exactly the pixels masked drawing would and
// skips its per-call set-up; the view draws about 500 tiles a frame. Worked
// out once per sheet picture.
struct SheetOpacity {
    // Pointer and size are the key of the cached flags. Pixels are not compared, so a sheet
    // changed in place needs ResetMapView.
    const BITMAP* sheet = nullptr;
    int width = 0, height = 0;
    bool opaque[TILE_RECT_COUNT] = {};
};
SheetOpacity SheetOpacities[2];

bool TileHasNoMask(const BITMAP* sheet, const SheetRect& r)
{
    // An empty rectangle or one reaching outside the sheet counts as masked, which also keeps the
    // scan below within the bitmap's lines.
    if (r.left < 0 || r.top < 0 || r.right > sheet->w || r.bottom > sheet->h || r.right <= r.left ||
        r.bottom <= r.top)
        return false;
    const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(const_cast<BITMAP*>(sheet)));
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* line = reinterpret_cast<const uint32_t*>(sheet->line[y]);
        for (int x = r.left; x < r.right; ++x)
            if (line[x] == mask)
                return false;
    }
    return true;
}

const SheetOpacity* OpacityOf(ClientGraphic* tiles)
{
    const BITMAP* sheet = tiles ? tiles->bitmap : nullptr;
    // The scan reads pixels as uint32_t straight from memory, so other depths and video bitmaps
    // get null, and their tiles all go through DrawRegion.
    if (!sheet || bitmap_color_depth(const_cast<BITMAP*>(sheet)) != 32 || !is_memory_bitmap(const_cast<BITMAP*>(sheet)))
        return nullptr;
    SheetOpacity& o = SheetOpacities[tiles == GetImage(IMAGE_TILES_SHIP) ? 0 : 1];
    if (o.sheet != sheet || o.width != sheet->w || o.height != sheet->h) {
        o.sheet = sheet;
        o.width = sheet->w;
        o.height = sheet->h;
        for (int code = 0; code < TILE_RECT_COUNT; ++code)
            o.opaque[code] = TileHasNoMask(sheet, TileRects[code]);
    }
    return &o;
}

bool DrawsPlainly(const ClientGraphic& g)
{
    // A direct copy would ignore each of these settings, so a single one in use sends the whole
    // sheet through DrawRegion.
    return !g.dimmed && g.blendMode == 0 && g.opacity >= 255 && !g.scaled;
}

// x truncated toward zero, kept within int32 whatever the position holds.
int32_t Truncate(double v)
{
    // Written as a negated test so that NaN ends here too; casting NaN or an out-of-range double
    // to int32_t is undefined.
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Clamps to 0..maxFirst: with a limit of 76, 80 gives 76; with a limit of -4, 3 becomes -4 and
// then 0.
int32_t Limit(int32_t first, int32_t maxFirst)
{
    if (first < 0)
        return 0;
    if (first > maxFirst)
        first = maxFirst;
    // A map smaller than the view has a negative limit; it starts at 0.
    return first < 0 ? 0 : first;
}

int32_t ScrollOffset(double pos, int32_t viewMin, int32_t viewMax)
{
    // At or beyond either limit the view stops scrolling and stands on a whole cell, so the offset
    // is 0.
    if (pos > viewMin && pos < viewMax)
        return Truncate(pos) % MAP_CELL_SIZE;
    return 0;
}

void DrawCell(ClientGraphic* tiles, const SheetOpacity* opacity, int32_t code, int32_t c, int32_t r,
              const MapViewOrigin& o)
{
    ViewTilePiece piece;
    if (!tiles || !ViewTileFor(code, c, r, o.fracX, o.fracY, piece))
        return;
    // The flag covers the whole tile, so it holds for a clipped piece as well. ViewTileFor has
    // already turned away codes without a rectangle, which must not index the flags.
    if (opacity && opacity->opaque[code] && BackBuffer)
        CopyRect(tiles->bitmap, BackBuffer->bitmap, piece.sourceLeft, piece.sourceTop, piece.screenX, piece.screenY,
                 piece.width, piece.height);
    else
        tiles->DrawRegion(piece.screenX, piece.screenY, piece.sourceLeft, piece.sourceTop, piece.width, piece.height);
}

void DrawCells(const DeckMap& map, ClientGraphic* tiles, const MapViewOrigin& o)
{
    const SheetOpacity* opacity = tiles && DrawsPlainly(*tiles) ? OpacityOf(tiles) : nullptr;
    if (!map.baseLayer)
        return;
    // A pixel offset leaves part of a cell at both edges. With fracX 8 the first column shows 24
    // pixels, the next 23 show 736, and a 25th fills the last 8 of 768.
    int32_t rows = o.fracY != 0 ? MAP_VIEW_ROWS + 1 : MAP_VIEW_ROWS;
    int32_t columns = o.fracX != 0 ? MAP_VIEW_COLUMNS + 1 : MAP_VIEW_COLUMNS;
    for (int32_t r = 0; r < rows; ++r) {
        int32_t row = o.firstRow + r;
        if (row >= map.height)
            break;
        for (int32_t c = 0; c < columns; ++c) {
            int32_t column = o.firstColumn + c;
            if (column >= map.width)
                break;
            int32_t cell = row * map.width + column;
            DrawCell(tiles, opacity, map.baseLayer[cell], c, r, o);
            // Drawn second, so the base tile shows through the object's masked pixels; 0 is an
            // empty cell.
            if (map.hasObjectLayer && map.objectLayer && map.objectLayer[cell] != 0)
                DrawCell(tiles, opacity, map.objectLayer[cell], c, r, o);
        }
    }
}

void DrawCrew(const DeckMap& map, const MapViewOrigin& o)
{
    double viewLeft = double(o.firstColumn) * MAP_CELL_SIZE + o.fracX;
    double viewTop = double(o.firstRow) * MAP_CELL_SIZE + o.fracY;
    for (const CrewMember* m = map.crew; m; m = m->nextOnMap) {
        int32_t column = Truncate(m->x / MAP_CELL_SIZE);
        int32_t row = Truncate(m->y / MAP_CELL_SIZE);
        // The upper bounds are inclusive to take in the extra, partly visible column and row.
        if (column < o.firstColumn || column > o.firstColumn + MAP_VIEW_COLUMNS || row < o.firstRow ||
            row > o.firstRow + MAP_VIEW_ROWS)
            continue;
        if (m->frame < 0 || m->frame >= CREW_FRAME_COUNT)
            continue;
        // The angle is turned the other way round: heading 90 is passed as 270.
        CrewFrames[m->frame].DrawRotated(Truncate(m->x - viewLeft), Truncate(m->y - viewTop),
                                         static_cast<float>(360 - m->heading));
    }
}

void DrawPicture(const CrewMember& m)
{
    SheetRect r = SenderPicture(m.slot);
    ClientGraphic* pictures = GetImage(IMAGE_PICTURES);
    if (pictures && r.right > r.left && r.bottom > r.top)
        pictures->DrawRegion(0, 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void DrawCoordinates(const CrewMember& m)
{
    char line[32];
    std::snprintf(line, sizeof line, "MAP X: %d", Truncate(m.x));
    DrawText(line, 0, 87, 0, 0, 0, COORDINATE_COLOUR);
    std::snprintf(line, sizeof line, "MAP Y: %d", Truncate(m.y));
    DrawText(line, 0, 100, 0, 0, 0, COORDINATE_COLOUR);
}

}  // namespace

MapViewOrigin ComputeMapViewOrigin(double x, double y)
{
    // For x = 1000 between the scroll limits, with 32-pixel cells, fracX is 8 and firstColumn is
    // 31.25 - 12 cut to 19. The view then starts at 19 * 32 + 8 = 616, which puts the crew member
    // 384 pixels in, the middle of 768.
    MapViewOrigin o;
    o.fracX = ScrollOffset(x, ViewMinX, ViewMaxX);
    o.fracY = ScrollOffset(y, ViewMinY, ViewMaxY);
    o.firstColumn = Limit(Truncate(x / MAP_CELL_SIZE - MAP_VIEW_COLUMNS / 2), MaxFirstColumn);
    o.firstRow = Limit(Truncate(y / MAP_CELL_SIZE - MAP_VIEW_ROWS / 2), MaxFirstRow);
    return o;
}

bool ViewTileFor(int32_t code, int32_t c, int32_t r, int32_t fracX, int32_t fracY, ViewTilePiece& piece)
{
    const SheetRect* rect = TileRectFor(code);
    if (!rect)
        return false;
    SheetRect src = *rect;
    int32_t ox = c * MAP_CELL_SIZE - fracX;
    int32_t oy = r * MAP_CELL_SIZE - fracY;
    piece.screenX = MAP_VIEW_LEFT + ox;
    piece.screenY = MAP_VIEW_TOP + oy;
    // Only cell 0 can start left of the view, so the cut is exactly fracX. With fracX 8, cell 0
    // loses its left 8 pixels and is drawn at 16; cell 24 starts at 760, loses its right 24 and
    // keeps 8.
    if (ox < 0) {
        src.left += fracX;
        piece.screenX = MAP_VIEW_LEFT;
    } else if (ox + MAP_CELL_SIZE > MAP_VIEW_WIDTH) {
        src.right -= ox + MAP_CELL_SIZE - MAP_VIEW_WIDTH;
    }
    if (oy < 0) {
        src.top += fracY;
        piece.screenY = MAP_VIEW_TOP;
    } else if (oy + MAP_CELL_SIZE > MAP_VIEW_HEIGHT) {
        src.bottom -= oy + MAP_CELL_SIZE - MAP_VIEW_HEIGHT;
    }
    piece.sourceLeft = src.left;
    piece.sourceTop = src.top;
    piece.width = src.right - src.left;
    piece.height = src.bottom - src.top;
    // A piece cut to nothing is refused too, such as a 32-pixel tile in cell 24 with no offset.
    return piece.width > 0 && piece.height > 0;
}

void DrawMapView()
{
    // Done before the check, so without a map or a current crew member the picture is empty and
    // not the previous frame.
    ClearBackBuffer();
    CrewMember* m = CurrentCrewMember;
    if (CurrentMap && m) {
        MapViewOrigin o = ComputeMapViewOrigin(m->x, m->y);
        ViewFirstColumn = o.firstColumn;
        ViewFirstRow = o.firstRow;
        ClientGraphic* tiles = GetImage(CurrentMap == &DeckMaps[MAP_SLOT_SHIP] ? IMAGE_TILES_SHIP : IMAGE_TILES_PLANET);
        // Each step paints over the one before: crew over tiles, then the picture and coordinates
        // on top.
        DrawCells(*CurrentMap, tiles, o);
        DrawCrew(*CurrentMap, o);
        DrawPicture(*m);
        DrawCoordinates(*m);
    }
}

void ResetMapView()
{
    // A null sheet matches no bitmap, so the next draw that can use the flags scans its sheet
    // again.
    for (SheetOpacity& o : SheetOpacities)
        o = SheetOpacity{};
}
