#include "platform/present_scale.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t OPAQUE = 0xff000000u;

// a + (b - a) * weight / 256 on each of the three colour channels.
inline uint32_t Blend(uint32_t a, uint32_t b, int weight)
{
    if (weight == 0 || a == b)
        return a;
    uint32_t rbA = a & 0xff00ffu, gA = a & 0x00ff00u;
    uint32_t rbB = b & 0xff00ffu, gB = b & 0x00ff00u;
    uint32_t w = static_cast<uint32_t>(weight), v = 256u - w;
    uint32_t rb = ((rbA * v + rbB * w) >> 8) & 0xff00ffu;
    uint32_t g = ((gA * v + gB * w) >> 8) & 0x00ff00u;
    return rb | g;
}

}  // namespace

PresentLayout FitPicture(int windowW, int windowH, int pictureW, int pictureH)
{
    PresentLayout layout;
    if (windowW <= 0 || windowH <= 0 || pictureW <= 0 || pictureH <= 0)
        return layout;
    // Width-bound when the window is relatively narrower than the picture.
    long long wide = static_cast<long long>(windowW) * pictureH;
    long long tall = static_cast<long long>(windowH) * pictureW;
    if (wide <= tall) {
        layout.width = windowW;
        layout.height = static_cast<int>(wide / pictureW);
    } else {
        layout.height = windowH;
        layout.width = static_cast<int>(tall / pictureH);
    }
    layout.x = (windowW - layout.width) / 2;
    layout.y = (windowH - layout.height) / 2;
    layout.wholeScale = (layout.width + pictureW - 1) / pictureW;
    if (layout.wholeScale < 1)
        layout.wholeScale = 1;
    layout.exact = layout.width == layout.wholeScale * pictureW && layout.height == layout.wholeScale * pictureH;
    return layout;
}

int LargestWholeScale(int areaW, int areaH, int pictureW, int pictureH, int maxScale)
{
    int k = 1;
    while (k < maxScale && pictureW * (k + 1) <= areaW && pictureH * (k + 1) <= areaH)
        ++k;
    return k;
}

void ScaleWhole(const uint32_t* src, int srcPitch, int w, int h, int k, uint32_t* dst, int dstPitch)
{
    const size_t rowBytes = static_cast<size_t>(w) * k * sizeof(uint32_t);
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = src + static_cast<size_t>(y) * srcPitch;
        uint32_t* first = dst + static_cast<size_t>(y) * k * dstPitch;
        if (k == 1) {
            std::memcpy(first, in, rowBytes);
            continue;
        }
        uint32_t* out = first;
        if (k == 2) {
            // Two pixels at a time as one 64-bit word.
            for (int x = 0; x < w; ++x) {
                uint64_t pair = in[x] | static_cast<uint64_t>(in[x]) << 32;
                std::memcpy(out + 2 * x, &pair, sizeof pair);
            }
        } else {
            for (int x = 0; x < w; ++x)
                for (int i = 0; i < k; ++i)
                    *out++ = in[x];
        }
        // The other rows of the band are copies of its first.
        for (int i = 1; i < k; ++i)
            std::memcpy(first + static_cast<size_t>(i) * dstPitch, first, rowBytes);
    }
}

// Output pixel centre x + 0.5 lands at u in the picture enlarged k times;
// linear filtering there blends enlarged pixels floor(u) and floor(u) + 1,
// which come from one source pixel except across a band edge.
void SharpBilinearPlan::FillTaps(std::vector<Tap>& taps, int size, int outSize)
{
    taps.assign(static_cast<size_t>(outSize), Tap{0, 0});
    int k = (outSize + size - 1) / size;
    if (k < 1)
        k = 1;
    const double enlarged = static_cast<double>(size) * k;
    for (int x = 0; x < outSize; ++x) {
        double u = (x + 0.5) * enlarged / outSize - 0.5;
        double whole = std::floor(u);
        int i = static_cast<int>(whole);
        int left = i < 0 ? 0 : i / k;
        int right = (i + 1) / k;
        if (left > size - 1)
            left = size - 1;
        if (right > size - 1)
            right = size - 1;
        int weight = right == left ? 0 : static_cast<int>(std::lround((u - whole) * 256.0));
        taps[static_cast<size_t>(x)] = {left, weight > 256 ? 256 : weight};
    }
}

void SharpBilinearPlan::Build(int srcW, int srcH, int outWidth, int outHeight)
{
    w = srcW;
    h = srcH;
    outW = outWidth;
    outH = outHeight;
    FillTaps(columns, w, outW);
    FillTaps(rows, h, outH);
    for (std::vector<uint32_t>& buffer : wide)
        buffer.assign(static_cast<size_t>(outW), 0);
    wideRow[0] = wideRow[1] = -1;
}

const uint32_t* SharpBilinearPlan::WideRow(const uint32_t* src, int srcPitch, int row)
{
    for (int i = 0; i < 2; ++i)
        if (wideRow[i] == row)
            return wide[i].data();
    // Rows come in order: the buffer of the lower row is the one to reuse.
    int slot = wideRow[0] < wideRow[1] ? 0 : 1;
    wideRow[slot] = row;
    const uint32_t* in = src + static_cast<size_t>(row) * srcPitch;
    uint32_t* out = wide[slot].data();
    const Tap* tap = columns.data();
    for (int x = 0; x < outW; ++x, ++tap)
        out[x] = (tap->weight ? Blend(in[tap->first], in[tap->first + 1], tap->weight) : in[tap->first]) | OPAQUE;
    return out;
}

void SharpBilinearPlan::Scale(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch)
{
    wideRow[0] = wideRow[1] = -1;  // a new picture
    for (int y = 0; y < outH; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        uint32_t* out = dst + static_cast<size_t>(y) * dstPitch;
        const uint32_t* upper = WideRow(src, srcPitch, r.first);
        if (!r.weight) {
            std::memcpy(out, upper, static_cast<size_t>(outW) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* lower = WideRow(src, srcPitch, r.first + 1);
        for (int x = 0; x < outW; ++x)
            out[x] = Blend(upper[x], lower[x], r.weight) | OPAQUE;
    }
}
