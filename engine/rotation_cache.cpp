#include "engine/rotation_cache.h"

#include <allegro.h>

#include <cmath>

#include "engine/blit.h"
#include "engine/mask_runs.h"

namespace {

struct CacheEntry {
    BITMAP* cell = nullptr;
    MaskRuns runs;
    uint64_t serial = 0;  // 0: the entry is empty
    int32_t angle = 0;
    uint64_t lastUse = 0;
};

// The cells and their side; process-wide, owned here.
CacheEntry Entries[ROTATION_CACHE_ENTRIES];
int CellSide = 0;
uint64_t UseClock = 0;
RotationCacheStats Stats = {0, 0};

// A w x h sprite turned about its centre stays inside the circle through its
// corners; the side adds two pixels of margin on each side, for the centre
// lying half a pixel off the cell's middle and for Allegro's rounding.
int SideFor(int w, int h)
{
    double diagonal = std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
    return static_cast<int>(std::ceil(diagonal)) + 4;
}

bool Cacheable(int w, int h)
{
    return w > 0 && h > 0 && w <= ROTATION_CACHE_MAX_SPRITE && h <= ROTATION_CACHE_MAX_SPRITE;
}

bool ThirtyTwoBitMemory(BITMAP* bmp)
{
    return bitmap_color_depth(bmp) == 32 && is_memory_bitmap(bmp);
}

// Allegro's bitmaps vanish with its own exit handler; destroying one after
// that would crash.
void DestroyCell(CacheEntry& e)
{
    if (e.cell && system_driver)
        destroy_bitmap(e.cell);
    e.cell = nullptr;
    e.runs.Free();
    e.serial = 0;
}

// Where the sprite's top-left corner goes in a cell, so its centre lies in
// the cell's middle.
int CellOffset(int spriteSize) { return (CellSide - spriteSize) / 2; }

CacheEntry* Find(uint64_t serial, int32_t angle)
{
    for (CacheEntry& e : Entries)
        if (e.serial == serial && e.angle == angle)
            return &e;
    return nullptr;
}

CacheEntry& LeastRecentlyUsed()
{
    CacheEntry* oldest = &Entries[0];
    for (CacheEntry& e : Entries)
        if (e.lastUse < oldest->lastUse)
            oldest = &e;
    return *oldest;
}

// Rotates the sprite into the cell over the mask colour, so the cell's
// non-mask pixels are exactly the pixels the rotation draws.
void Fill(CacheEntry& e, BITMAP* sprite, uint64_t serial, int32_t angle)
{
    clear_to_color(e.cell, bitmap_mask_color(e.cell));
    RotateSpriteInto(e.cell, sprite, CellOffset(sprite->w), CellOffset(sprite->h), angle);
    e.runs.Build(e.cell);
    e.serial = serial;
    e.angle = angle;
}

}  // namespace

void ReserveRotationCache(int w, int h)
{
    if (!Cacheable(w, h))
        return;
    int side = SideFor(w, h);
    if (side <= CellSide)
        return;
    for (CacheEntry& e : Entries)
        DestroyCell(e);
    CellSide = side;
    for (CacheEntry& e : Entries) {
        e.cell = create_bitmap_ex(32, side, side);
        if (!e.cell) {
            FreeRotationCache();  // the cache stays off; sprites are rotated directly
            return;
        }
        e.runs.Reserve(side, side);
    }
}

bool DrawRotatedFromCache(BITMAP* target, BITMAP* sprite, uint64_t serial, int x, int y, int32_t angle)
{
    if (serial == 0 || CellSide == 0 || !target || !sprite || !Cacheable(sprite->w, sprite->h))
        return false;
    if (SideFor(sprite->w, sprite->h) > CellSide || !ThirtyTwoBitMemory(sprite) || !ThirtyTwoBitMemory(target))
        return false;
    CacheEntry* e = Find(serial, angle);
    if (e) {
        ++Stats.hits;
    } else {
        ++Stats.misses;
        e = &LeastRecentlyUsed();
        Fill(*e, sprite, serial, angle);
    }
    e->lastUse = ++UseClock;
    return e->runs.CopyRect(e->cell, target, 0, 0, x - CellOffset(sprite->w), y - CellOffset(sprite->h), CellSide,
                            CellSide);
}

RotationCacheStats GetRotationCacheStats() { return Stats; }

void ResetRotationCache()
{
    for (CacheEntry& e : Entries) {
        e.serial = 0;
        e.lastUse = 0;
        e.runs.Clear();
    }
    UseClock = 0;
    Stats = {0, 0};
}

void FreeRotationCache()
{
    for (CacheEntry& e : Entries)
        DestroyCell(e);
    CellSide = 0;
    ResetRotationCache();
}
