// The deck-map screen's picture: 24 x 18 cells of the current map around the
// current crew member, scrolled pixel by pixel so that it stays in the middle
// of the 768 x 576 view area at screen (16, 16) except near the map's edges,
// the crew members standing in view, the current crew member's picture and
// its map coordinates.
#pragma once

#include <cstdint>

constexpr int MAP_VIEW_LEFT = 16;
constexpr int MAP_VIEW_TOP = 16;
constexpr int MAP_VIEW_WIDTH = 768;
constexpr int MAP_VIEW_HEIGHT = 576;
constexpr int MAP_VIEW_COLUMNS = 24;
constexpr int MAP_VIEW_ROWS = 18;

// Where the view stands for a crew position: the first map cell and the
// pixel offset into it. Also written to ViewFirstColumn and ViewFirstRow by
// DrawMapView.
struct MapViewOrigin {
    int32_t firstColumn;
    int32_t firstRow;
    int32_t fracX;
    int32_t fracY;
};
MapViewOrigin ComputeMapViewOrigin(double x, double y);

// One tile piece of the view: the part of the tile's rectangle drawn and
// where on the screen.
struct ViewTilePiece {
    int32_t sourceLeft, sourceTop, width, height;
    int32_t screenX, screenY;
};
// The piece of tile code drawn for view cell (c, r) with the given offsets;
// false when the code has no rectangle.
bool ViewTileFor(int32_t code, int32_t c, int32_t r, int32_t fracX, int32_t fracY, ViewTilePiece& piece);

void DrawMapView();

// Forgets what the view worked out about the tile sheets.
void ResetMapView();
