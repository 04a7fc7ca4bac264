// The rectangle copies and the sprite rotation under the surfaces and the
// caches: they work on bare Allegro pictures and know nothing of surfaces,
// serials or cached entries, so the caches can draw with them while the
// surfaces draw through the caches.
#include "engine/blit.h"

#include <allegro.h>

#include <cstring>

#include "engine/pixel_copy.h"

namespace {

bool DirectlyCopyable(BITMAP* src, BITMAP* dst)
{
    return bitmap_color_depth(src) == 32 && bitmap_color_depth(dst) == 32 && is_memory_bitmap(src) &&
           is_memory_bitmap(dst);
}

}  // namespace

bool ClipCopyRect(BITMAP* src, BITMAP* dst, int& sx, int& sy, int& dx, int& dy, int& w, int& h)
{
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx < dst->cl) { w -= dst->cl - dx; sx += dst->cl - dx; dx = dst->cl; }
    if (dy < dst->ct) { h -= dst->ct - dy; sy += dst->ct - dy; dy = dst->ct; }
    if (dx + w > dst->cr) w = dst->cr - dx;
    if (dy + h > dst->cb) h = dst->cb - dy;
    return w > 0 && h > 0;
}

namespace {

// One row of a masked copy. A select rather than a branch, and the vector
// cost model of -O3, so the row is done several pixels per step.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void CopyRowMasked(const uint32_t* __restrict s, uint32_t* __restrict d, int w, uint32_t mask)
{
    for (int i = 0; i < w; ++i)
        d[i] = s[i] != mask ? s[i] : d[i];
}

}  // namespace

void CopyRect(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h)
{
    if (!src || !dst)
        return;
    if (!DirectlyCopyable(src, dst)) {
        blit(src, dst, sx, sy, dx, dy, w, h);
        return;
    }
    if (!ClipCopyRect(src, dst, sx, sy, dx, dy, w, h))
        return;
    if (src == dst) {
        // Within one picture the rectangles may overlap: rows go bottom up
        // when moving down, so no row is overwritten before it is read.
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        bool bottomUp = dy > sy;
        for (int i = 0; i < h; ++i) {
            int row = bottomUp ? h - 1 - i : i;
            std::memmove(dst->line[dy + row] + static_cast<size_t>(dx) * 4,
                         src->line[sy + row] + static_cast<size_t>(sx) * 4, rowBytes);
        }
        return;
    }
    for (int row = 0; row < h; ++row)
        CopyPixels(reinterpret_cast<const uint32_t*>(src->line[sy + row]) + sx,
                   reinterpret_cast<uint32_t*>(dst->line[dy + row]) + dx, w);
}

void CopyRectMasked(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h)
{
    if (!src || !dst)
        return;
    if (!DirectlyCopyable(src, dst) || src == dst) {
        masked_blit(src, dst, sx, sy, dx, dy, w, h);
        return;
    }
    if (!ClipCopyRect(src, dst, sx, sy, dx, dy, w, h))
        return;
    const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(dst));
    for (int row = 0; row < h; ++row)
        CopyRowMasked(reinterpret_cast<const uint32_t*>(src->line[sy + row]) + sx,
                      reinterpret_cast<uint32_t*>(dst->line[dy + row]) + dx, w, mask);
}

// Allegro's rotate_sprite shifts the position left by 16 bits, which is
// undefined for a negative position (a sprite partly off the left or top
// edge). This is the same call with the shifts written as multiplications.
void RotateSpriteInto(BITMAP* target, BITMAP* sprite, int x, int y, int32_t angle)
{
    const fixed one = 0x10000;
    target->vtable->pivot_scaled_sprite_flip(target, sprite, x * one + (sprite->w * one) / 2,
                                             y * one + (sprite->h * one) / 2, sprite->w * (one / 2),
                                             sprite->h * (one / 2), angle, one, FALSE);
}
