// Copying rectangles and turning sprites between Allegro pictures: the
// drawing routines at the bottom of the engine. The masked-run tables and the
// rotation and text caches (engine/mask_runs.h, engine/rotation_cache.h,
// engine/text_cache.h) draw with these; the surfaces of engine/graphic.h draw
// with these and through the caches.
#pragma once

#include <cstdint>

struct BITMAP;

// Plain copy of a w x h rectangle from src (sx, sy) to dst (dx, dy), clipped
// like Allegro's blit. Between two 32-bit memory pictures it copies rows
// directly, which saves the library's per-call overhead on small rectangles
// such as glyphs.
void CopyRect(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);
// Like CopyRect, but source pixels of the mask colour leave the target as it
// was (Allegro's masked_blit, which it falls back to for other pictures).
void CopyRectMasked(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);
// Clips a copy to the source picture, then to the target's clipping
// rectangle, as Allegro's blits do. False when nothing is left.
bool ClipCopyRect(BITMAP* src, BITMAP* dst, int& sx, int& sy, int& dx, int& dy, int& w, int& h);
// Allegro's rotated sprite drawing: sprite turned by angle (fixed point, 256
// to the full turn) about its centre, its unturned top-left corner at (x, y).
// The caller keeps x and y within a few thousand pixels of the target.
void RotateSpriteInto(BITMAP* target, BITMAP* sprite, int x, int y, int32_t angle);
