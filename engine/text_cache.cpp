/*
 * Stores finished texts in a fixed set of off-screen cells and replays them instead of laying them
 * out again. A lookup compares the whole key with each entry in turn; on a match the cell's runs
 * are copied to the target. Storing a text overwrites the entry with the oldest use stamp and then
 * draws through the same path as a hit. Until all cells exist no entry is ever marked used, so
 * lookups miss and storing is refused. The entries, clock and counts are shared without a lock, so
 * calls must not overlap.
 */
#include "engine/text_cache.h"

#include <allegro.h>

#include <cstring>

#include "engine/blit.h"
#include "engine/mask_runs.h"

namespace {

// What, besides the call itself, decides which pixels a text gives: the
// target's size and clipping rectangle.
struct TargetShape {
    // Only compared, never followed, once the entry is stored.
    BITMAP* target;
    int w, h, cl, ct, cr, cb;

    bool operator==(const TargetShape& o) const
    {
        return target == o.target && w == o.w && h == o.h && cl == o.cl && ct == o.ct && cr == o.cr && cb == o.cb;
    }
};

TargetShape ShapeOf(BITMAP* target)
{
    return {target, target->w, target->h, target->cl, target->ct, target->cr, target->cb};
}

struct TextEntry {
    BITMAP* cell = nullptr;
    MaskRuns runs;
    bool used = false;
    uint64_t lastUse = 0;
    // The key.
    TextKey call{};
    TargetShape shape{};
    // Not null-terminated; call.length gives its size. The pointer in call.text belongs to the
    // caller and may be stale later, so matching reads this copy.
    char text[TEXT_CACHE_MAX_LENGTH];
    // Where the cell's top-left area of w x h goes, and DrawText's result.
    int left = 0, top = 0, w = 0, h = 0;
    int result = 0;
};

// Process-wide, owned here.
TextEntry Entries[TEXT_CACHE_ENTRIES];
bool CellsReady = false;
uint64_t UseClock = 0;
TextCacheStats Stats = {0, 0};

bool SameCall(const TextEntry& e, const TextKey& key, const TargetShape& shape)
{
    const TextKey& c = e.call;
    return e.used && c.length == key.length && c.x == key.x && c.y == key.y && c.width == key.width &&
           c.height == key.height && c.align == key.align && c.colour == key.colour &&
           c.fontSerial == key.fontSerial && e.shape == shape &&
           std::memcmp(e.text, key.text, static_cast<size_t>(key.length)) == 0;
}

// Stamps of used entries start at 1 and reset ones are 0, so empty entries go first: stamps 5, 0,
// 0 pick the second entry.
TextEntry& LeastRecentlyUsed()
{
    TextEntry* oldest = &Entries[0];
    for (TextEntry& e : Entries)
        if (e.lastUse < oldest->lastUse)
            oldest = &e;
    return *oldest;
}

void Draw(TextEntry& e, BITMAP* target)
{
    e.lastUse = ++UseClock;
    // The area is empty when every glyph was clipped away; such an entry still counts as a hit and
    // returns its result.
    if (e.w > 0 && e.h > 0)
        e.runs.CopyRect(e.cell, target, 0, 0, e.left, e.top, e.w, e.h);
}

bool ThirtyTwoBitMemory(BITMAP* bmp)
{
    return bitmap_color_depth(bmp) == 32 && is_memory_bitmap(bmp);
}

}  // namespace

void PrepareTextCache()
{
    // Comes before the early return, so that refilling the glyph table drops old texts even when
    // the cells already exist.
    ResetTextCache();
    // The glyph table may be filled before Allegro runs (the content tool
    // does); bitmaps can only be made once it does.
    if (CellsReady || !system_driver)
        return;
    for (TextEntry& e : Entries) {
        e.cell = create_bitmap_ex(32, TEXT_CELL_WIDTH, TEXT_CELL_HEIGHT);
        if (!e.cell) {
            FreeTextCache();  // the cache stays off; texts are drawn directly
            return;
        }
        e.runs.Reserve(TEXT_CELL_WIDTH, TEXT_CELL_HEIGHT);
    }
    CellsReady = true;
}

bool TextCacheable(const TextKey& key, BITMAP* sheet, BITMAP* target)
{
    // The upper length limit also protects the fixed text array, because CacheText copies
    // key.length bytes without checking.
    return CellsReady && key.fontSerial != 0 && key.length >= TEXT_CACHE_MIN_LENGTH &&
           key.length <= TEXT_CACHE_MAX_LENGTH && sheet && target && sheet != target && ThirtyTwoBitMemory(sheet) &&
           ThirtyTwoBitMemory(target);
}

bool DrawCachedText(const TextKey& key, BITMAP* target, int& result)
{
    const TargetShape shape = ShapeOf(target);
    for (TextEntry& e : Entries) {
        if (SameCall(e, key, shape)) {
            ++Stats.hits;
            Draw(e, target);
            result = e.result;
            return true;
        }
    }
    return false;
}

bool CacheText(const TextKey& key, BITMAP* sheet, BITMAP* target, GlyphCopy* copies, int count, int result)
{
    if (!CellsReady)
        return false;
    // The area the clipped glyphs cover.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        GlyphCopy& c = copies[i];
        // Clips the caller's array in place, so its rectangles stay changed even when the text is
        // then refused.
        if (!ClipCopyRect(sheet, target, c.sx, c.sy, c.dx, c.dy, c.w, c.h)) {
            c.w = 0;
            continue;
        }
        if (!any || c.dx < left)
            left = c.dx;
        if (!any || c.dy < top)
            top = c.dy;
        if (!any || c.dx + c.w > right)
            right = c.dx + c.w;
        if (!any || c.dy + c.h > bottom)
            bottom = c.dy + c.h;
        any = true;
    }
    // Glyphs spanning rows 100 to 200 need 100 rows and are refused. Testing before an entry is
    // chosen means a refusal evicts nothing.
    if (right - left > TEXT_CELL_WIDTH || bottom - top > TEXT_CELL_HEIGHT)
        return false;

    ++Stats.misses;
    TextEntry& e = LeastRecentlyUsed();
    e.used = true;
    e.call = key;
    e.shape = ShapeOf(target);
    std::memcpy(e.text, key.text, static_cast<size_t>(key.length));
    e.left = left;
    e.top = top;
    e.w = right - left;
    e.h = bottom - top;
    e.result = result;
    e.runs.Clear();
    if (any) {
        // The cell still holds its previous text. Mask colour marks the gaps for Build, and
        // rectfill includes its far corner, hence the minus 1.
        rectfill(e.cell, 0, 0, e.w - 1, e.h - 1, bitmap_mask_color(e.cell));
        for (int i = 0; i < count; ++i)
            if (copies[i].w > 0)
                CopyRect(sheet, e.cell, copies[i].sx, copies[i].sy, copies[i].dx - left, copies[i].dy - top,
                         copies[i].w, copies[i].h);
        e.runs.Build(e.cell, e.w, e.h);
    }
    Draw(e, target);
    return true;
}

TextCacheStats GetTextCacheStats() { return Stats; }

void ResetTextCache()
{
    for (TextEntry& e : Entries) {
        e.used = false;
        e.lastUse = 0;
        e.runs.Clear();
    }
    // Stamps and clock restart together; stale high stamps would otherwise outlive newer entries.
    UseClock = 0;
    Stats = {0, 0};
}

// Allegro's bitmaps vanish with its own exit handler; destroying one after
// that would crash.
void FreeTextCache()
{
    for (TextEntry& e : Entries) {
        if (e.cell && system_driver)
            destroy_bitmap(e.cell);
        e.cell = nullptr;
        e.runs.Free();
    }
    CellsReady = false;
    ResetTextCache();
}
