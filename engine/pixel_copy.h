// Copying a stretch of 32-bit pixels between two different pictures, the
// innermost step of the plain and masked copies.
#pragma once

#include <cstdint>
#include <cstring>

// Stretches of up to this many pixels (glyph rows, gauge bars, the edges of
// explosions) are copied inline: a call into memcpy for a few bytes costs
// more than the copy.
constexpr int SHORT_PIXEL_RUN = 16;

// Copies n pixels from source to target, which must not overlap. A short
// stretch goes in blocks of four pixels, the last block overlapping the one
// before it (it writes the same pixels again), so every length up to 16
// takes at most four block moves.
inline void CopyPixels(const uint32_t* source, uint32_t* target, int n)
{
    if (n > SHORT_PIXEL_RUN) {
        std::memcpy(target, source, static_cast<size_t>(n) * 4);
        return;
    }
    if (n < 4) {
        for (int i = 0; i < n; ++i)
            target[i] = source[i];
        return;
    }
    const int last = n - 4;
    for (int i = 0; i < last; i += 4)
        std::memcpy(target + i, source + i, 16);
    std::memcpy(target + last, source + last, 16);
}
