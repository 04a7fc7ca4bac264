#include "engine/mask_runs.h"

#include <allegro.h>

#include <algorithm>

#include "engine/blit.h"
#include "engine/pixel_copy.h"

namespace {

constexpr int MAX_RUN_WIDTH = 65535;  // a run's ends are 16-bit

bool RunsPossible(BITMAP* picture)
{
    return picture && bitmap_color_depth(picture) == 32 && is_memory_bitmap(picture) && picture->w > 0 &&
           picture->h > 0 && picture->w <= MAX_RUN_WIDTH;
}

}  // namespace

void MaskRuns::Reserve(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // A row holds at most one run for every two pixels, plus one when its
    // width is odd.
    rowFirst.reserve(static_cast<size_t>(h) + 1);
    runs.reserve(static_cast<size_t>(h) * static_cast<size_t>((w + 1) / 2));
}

void MaskRuns::Clear()
{
    width = 0;
    height = 0;
    rowFirst.clear();
    runs.clear();
}

void MaskRuns::Free()
{
    Clear();
    rowFirst.shrink_to_fit();
    runs.shrink_to_fit();
}

bool MaskRuns::Build(BITMAP* picture)
{
    return picture ? Build(picture, picture->w, picture->h) : Build(picture, 0, 0);
}

bool MaskRuns::Build(BITMAP* picture, int w, int h)
{
    Clear();
    if (!RunsPossible(picture) || w <= 0 || h <= 0 || w > picture->w || h > picture->h)
        return false;
    const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(picture));
    for (int y = 0; y < h; ++y) {
        rowFirst.push_back(static_cast<uint32_t>(runs.size()));
        const auto* row = reinterpret_cast<const uint32_t*>(picture->line[y]);
        int x = 0;
        while (x < w) {
            while (x < w && row[x] == mask)
                ++x;
            if (x == w)
                break;
            int begin = x;
            while (x < w && row[x] != mask)
                ++x;
            runs.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x)});
        }
    }
    rowFirst.push_back(static_cast<uint32_t>(runs.size()));
    width = w;
    height = h;
    return true;
}

// target points at the target pixel of source pixel sx.
void MaskRuns::CopyRow(const uint32_t* source, uint32_t* target, int row, int sx, int w) const
{
    const Run* first = runs.data() + rowFirst[row];
    const Run* last = runs.data() + rowFirst[row + 1];
    const int right = sx + w;
    // The first run that ends right of sx: a short row is walked, which
    // beats a binary search on the few runs most rows have.
    constexpr int WALKED_RUNS = 16;
    if (last - first <= WALKED_RUNS) {
        while (first != last && first->end <= sx)
            ++first;
    } else {
        first = std::partition_point(first, last, [sx](const Run& r) { return r.end <= sx; });
    }
    for (const Run* r = first; r != last && r->begin < right; ++r) {
        int begin = r->begin > sx ? r->begin : sx;
        int end = r->end < right ? r->end : right;
        CopyPixels(source + begin, target + (begin - sx), end - begin);
    }
}

bool MaskRuns::CopyRect(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) const
{
    if (!src || !dst || src == dst || src->w < width || src->h < height || !Ready())
        return false;
    if (bitmap_color_depth(dst) != 32 || !is_memory_bitmap(dst))
        return false;
    // The area the runs cover, then the picture and the target.
    if (sx + w > width)
        w = width - sx;
    if (sy + h > height)
        h = height - sy;
    if (!ClipCopyRect(src, dst, sx, sy, dx, dy, w, h))
        return true;
    for (int row = 0; row < h; ++row)
        CopyRow(reinterpret_cast<const uint32_t*>(src->line[sy + row]),
                reinterpret_cast<uint32_t*>(dst->line[dy + row]) + dx, sy + row, sx, w);
    return true;
}
