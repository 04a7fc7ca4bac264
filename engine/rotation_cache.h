// Rotated sprites, kept between frames. Rotating a sprite costs many times
// more than copying the result, and a ship that keeps its heading is drawn at
// the same angle frame after frame; so the rotation is done once into a cell
// of this cache and later frames copy the cell's runs (engine/mask_runs.h).
// A sprite that turns pays for the rotation in each frame its angle changes.
//
// An entry is keyed by the picture's serial (ClientGraphic::NoteMaskPixels
// hands one out when a picture is final and never hands it out again, and any
// change to the picture drops it) and the angle, so an entry never shows a
// picture that has changed or been freed.
//
// The cells are allocated when a picture that may be rotated is noted (load
// time), never while drawing. Sprites larger than ROTATION_CACHE_MAX_SPRITE
// either way are not cached.
#pragma once

#include <cstdint>

struct BITMAP;

constexpr int ROTATION_CACHE_ENTRIES = 32;
constexpr int ROTATION_CACHE_MAX_SPRITE = 128;

// Makes sure every cell can hold a w x h sprite turned by any angle (nothing
// for a sprite over the size limit). Growing the cells forgets every entry.
void ReserveRotationCache(int w, int h);

// Draws sprite at (x, y) turned by angle (Allegro's fixed point, 256 to the
// full turn), exactly as RotateSpriteInto draws it, from the cache entry of
// (serial, angle), rotating into the least recently used cell on a miss.
// False, with nothing drawn, when the cache cannot serve the sprite (serial
// 0, too large, no cells, or not 32-bit memory pictures); the caller then
// rotates directly.
bool DrawRotatedFromCache(BITMAP* target, BITMAP* sprite, uint64_t serial, int x, int y, int32_t angle);

// Counts of the cache since the last reset, for tests and benchmarks.
struct RotationCacheStats {
    int hits;
    int misses;
};
RotationCacheStats GetRotationCacheStats();

// Forgets every entry and the counts; the cells stay allocated.
void ResetRotationCache();
// Frees the cells (before Allegro shuts down).
void FreeRotationCache();
