#include "platform/present_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 code is built into every x86 build, in functions of their own, and
// used only where the processor has it.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define SCALER_AVX2 1
#endif

namespace {

constexpr uint32_t OPAQUE = 0xff000000u;

// a + (b - a) * weight / 256 on each of the three colour channels, computed
// as (a * (256 - weight) + b * weight) >> 8 per channel: the vector code
// below computes the same sums, so both give the same pixels.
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

// Rows split for the blend of two of them: per four columns, one vector of
// their blue and red channels and one of their green and alpha, each channel
// in a 16-bit lane (SSE2 only; the other units keep whole pixels). A split
// row of `count` columns takes 2 * SplitWidth(count) words.
int SplitWidth(int count) { return (count + 3) & ~3; }

void CopyPixels(uint32_t* out, const uint32_t* in, int count)
{
    std::memcpy(out, in, static_cast<size_t>(count) * sizeof(uint32_t));
}

// The generic whole scale: the band's first row widened, the others copied.
void ScaleWholeAnyFactor(const uint32_t* src, int srcPitch, int w, int h, int k, uint32_t* dst, int dstPitch)
{
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = src + static_cast<size_t>(y) * srcPitch;
        uint32_t* first = dst + static_cast<size_t>(y) * k * dstPitch;
        uint32_t* out = first;
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < k; ++i)
                *out++ = in[x];
        for (int i = 1; i < k; ++i)
            CopyPixels(first + static_cast<size_t>(i) * dstPitch, first, w * k);
    }
}

#if defined(__SSE2__)

// The window's pixels are written once and read next by the display server,
// never by us: where the rows allow it they bypass the cache, which spares
// reading every destination line in before it is overwritten.
bool Streamable(const uint32_t* dst, int dstPitch)
{
    return (reinterpret_cast<uintptr_t>(dst) & 15) == 0 && (dstPitch & 3) == 0;
}

template <bool Stream>
inline void Put(uint32_t* at, __m128i v)
{
    if (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(at), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

template <bool Stream>
void CopyRow(uint32_t* out, const uint32_t* in, int count)
{
    if (!Stream) {
        CopyPixels(out, in, count);
        return;
    }
    int x = 0;
    for (; x + 4 <= count; x += 4)
        Put<true>(out + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
    for (; x < count; ++x)
        out[x] = in[x];
}

// Four source pixels spread to 4 * K destination pixels, K vectors.
template <int K>
inline void Spread(__m128i p, __m128i* part)
{
    if (K == 2) {
        part[0] = _mm_unpacklo_epi32(p, p);
        part[1] = _mm_unpackhi_epi32(p, p);
    } else if (K == 3) {
        part[0] = _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 0, 0));
        part[1] = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 1, 1));
        part[2] = _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 2));
    } else {
        part[0] = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 0, 0, 0));
        part[1] = _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 1, 1, 1));
        part[2] = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 2, 2));
        part[3] = _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 3));
    }
}

// Each source row is read once and written straight to the K rows of its
// band from registers.
template <int K, bool Stream>
void ScaleWholeBy(const uint32_t* src, int srcPitch, int w, int h, uint32_t* dst, int dstPitch)
{
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = src + static_cast<size_t>(y) * srcPitch;
        uint32_t* band = dst + static_cast<size_t>(y) * K * dstPitch;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            __m128i part[K];
            Spread<K>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), part);
            for (int r = 0; r < K; ++r)
                for (int i = 0; i < K; ++i)
                    Put<Stream>(band + static_cast<size_t>(r) * dstPitch + x * K + 4 * i, part[i]);
        }
        for (; x < w; ++x)
            for (int r = 0; r < K; ++r)
                for (int i = 0; i < K; ++i)
                    band[static_cast<size_t>(r) * dstPitch + x * K + i] = in[x];
    }
    if (Stream)
        _mm_sfence();
}

template <int K>
void ScaleWholeBy(const uint32_t* src, int srcPitch, int w, int h, uint32_t* dst, int dstPitch)
{
    if (Streamable(dst, dstPitch))
        ScaleWholeBy<K, true>(src, srcPitch, w, h, dst, dstPitch);
    else
        ScaleWholeBy<K, false>(src, srcPitch, w, h, dst, dstPitch);
}

// Pixels blended on every channel, as Blend does: per channel
// a + (b - a) * weight / 256 rounded down. Blue with red and green with alpha
// go in 16-bit lanes, two channels a lane pair, split by a mask and a shift
// (no shuffles, which are the scarcer unit); this blends one lane pair of
// four pixels. The product is taken as 2 (b - a) times weight * 128, whose
// upper 16 bits are (b - a) * weight / 256 rounded down: both factors fit
// signed 16-bit lanes for weights 0 to 255. weights128 holds each pixel's
// weight * 128 on both its lanes.
inline __m128i BlendLanes(__m128i a, __m128i b, __m128i weights128)
{
    __m128i d = _mm_sub_epi16(b, a);
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(d, d), weights128));
}

// The two lane pairs of four pixels put back together, opaque.
inline __m128i JoinLanes(__m128i br, __m128i ga)
{
    return _mm_or_si128(_mm_or_si128(br, _mm_slli_epi16(ga, 8)), _mm_set1_epi32(static_cast<int>(OPAQUE)));
}

// Writes the last count % 4 pixels of a row from their joined vector.
inline void PutTail(uint32_t* out, __m128i pixels, int left)
{
    alignas(16) uint32_t last[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), pixels);
    for (int i = 0; i < left; ++i)
        out[i] = last[i];
}

// One split row joined into count pixels.
template <bool Stream>
void JoinRow(uint32_t* out, const uint32_t* split, int count)
{
    const __m128i* in = reinterpret_cast<const __m128i*>(split);
    int x = 0;
    for (; x + 4 <= count; x += 4, in += 2)
        Put<Stream>(out + x, JoinLanes(_mm_load_si128(in), _mm_load_si128(in + 1)));
    if (x < count)
        PutTail(out + x, JoinLanes(_mm_load_si128(in), _mm_load_si128(in + 1)), count - x);
}

// Two split rows blended into count pixels, weight 1 to 255.
template <bool Stream>
void BlendSplitRows(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int count, int weight)
{
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight * 128));
    const __m128i* a = reinterpret_cast<const __m128i*>(upper);
    const __m128i* b = reinterpret_cast<const __m128i*>(lower);
    auto blended = [&]() {
        return JoinLanes(BlendLanes(_mm_load_si128(a), _mm_load_si128(b), w),
                         BlendLanes(_mm_load_si128(a + 1), _mm_load_si128(b + 1), w));
    };
    int x = 0;
    for (; x + 4 <= count; x += 4, a += 2, b += 2)
        Put<Stream>(out + x, blended());
    if (x < count)
        PutTail(out + x, blended(), count - x);
}

#endif  // __SSE2__

// The pattern of a group of four columns: the offsets of its second to fourth
// source pixels from its first, two bits each, as pshufd takes them from bit
// 2 on; PURE_GROUP when none of the four blends.
constexpr int PURE_GROUP = 64;
constexpr int GROUP_PATTERNS = 128;

// Blend of the pixels at a and a + 1 on one row, as Blend computes it.
inline uint32_t AcrossOne(const uint32_t* in, int first, int weight)
{
    return (weight ? Blend(in[first], in[first + 1], weight) : in[first]) | OPAQUE;
}

#if defined(__SSE2__)

// One shape's groups of a row scaled across: count groups starting at output
// columns out[] from source pixels source[].
// The row is written split (SplitRow): blue with red and green with alpha of
// each four columns, which the blend of two rows takes as they are.
template <int Pattern>
void AcrossGroups(const int* out, const int* source, int count, const uint16_t* weights, const uint32_t* in,
                  uint32_t* row)
{
    constexpr int order = (Pattern & 63) << 2;
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    for (int g = 0; g < count; ++g, weights += 8) {
        const uint32_t* at = in + source[g];
        __m128i left = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), order);
        __m128i br = _mm_and_si128(left, low), ga = _mm_srli_epi16(left, 8);
        if (!(Pattern & PURE_GROUP)) {
            __m128i right = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), order);
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
            br = BlendLanes(br, _mm_and_si128(right, low), w);
            ga = BlendLanes(ga, _mm_srli_epi16(right, 8), w);
        }
        __m128i* split = reinterpret_cast<__m128i*>(row + 2 * out[g]);
        _mm_store_si128(split, br);
        _mm_store_si128(split + 1, ga);
    }
}

using AcrossKernel = void (*)(const int*, const int*, int, const uint16_t*, const uint32_t*, uint32_t*);

template <int... Pattern>
constexpr std::array<AcrossKernel, sizeof...(Pattern)> AcrossKernels(std::integer_sequence<int, Pattern...>)
{
    return {&AcrossGroups<Pattern>...};
}

constexpr std::array<AcrossKernel, GROUP_PATTERNS> ACROSS_KERNELS =
    AcrossKernels(std::make_integer_sequence<int, GROUP_PATTERNS>());

#endif  // __SSE2__

#if defined(SCALER_AVX2)

// The blend of BlendLanes on eight whole pixels.
__attribute__((target("avx2"))) inline __m256i BlendChannelsWide(__m256i a, __m256i b, __m256i weights128)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    __m256i aBr = _mm256_and_si256(a, low), bBr = _mm256_and_si256(b, low);
    __m256i aGa = _mm256_srli_epi16(a, 8), bGa = _mm256_srli_epi16(b, 8);
    __m256i dBr = _mm256_sub_epi16(bBr, aBr), dGa = _mm256_sub_epi16(bGa, aGa);
    __m256i br = _mm256_add_epi16(aBr, _mm256_mulhi_epi16(_mm256_add_epi16(dBr, dBr), weights128));
    __m256i ga = _mm256_add_epi16(aGa, _mm256_mulhi_epi16(_mm256_add_epi16(dGa, dGa), weights128));
    return _mm256_or_si256(_mm256_or_si256(br, _mm256_slli_epi16(ga, 8)),
                           _mm256_set1_epi32(static_cast<int>(OPAQUE)));
}

// AcrossGroups with eight columns a group, shuffled by each group's order.
template <bool Pure>
__attribute__((target("avx2"))) void AcrossGroupsWide(const int* out, const int* source, int count,
                                                      const int32_t* order, const uint16_t* weights,
                                                      const uint32_t* in, uint32_t* row)
{
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(OPAQUE));
    for (int g = 0; g < count; ++g, order += 8, weights += 16) {
        const uint32_t* at = in + source[g];
        const __m256i shuffle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(order));
        __m256i left = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), shuffle);
        __m256i pixels;
        if (Pure) {
            pixels = _mm256_or_si256(left, opaque);
        } else {
            __m256i right =
                _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)), shuffle);
            pixels = BlendChannelsWide(left, right, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + out[g]), pixels);
    }
}

// BlendRows eight pixels at a time; streamed as two halves, as the rows are
// only sure to be 16-byte aligned.
template <bool Stream>
__attribute__((target("avx2"))) void BlendRowsWide(uint32_t* out, const uint32_t* upper, const uint32_t* lower,
                                                   int count, int weight)
{
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight * 128));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i pixels = BlendChannelsWide(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + x)),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + x)), w);
        if (Stream) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(pixels));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm256_extracti128_si256(pixels, 1));
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
        }
    }
    for (; x < count; ++x)
        out[x] = Blend(upper[x], lower[x], weight) | OPAQUE;
}

#endif  // SCALER_AVX2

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
    if (k == 1) {
        for (int y = 0; y < h; ++y)
            CopyPixels(dst + static_cast<size_t>(y) * dstPitch, src + static_cast<size_t>(y) * srcPitch, w);
        return;
    }
#if defined(__SSE2__)
    switch (k) {
    case 2: ScaleWholeBy<2>(src, srcPitch, w, h, dst, dstPitch); return;
    case 3: ScaleWholeBy<3>(src, srcPitch, w, h, dst, dstPitch); return;
    case 4: ScaleWholeBy<4>(src, srcPitch, w, h, dst, dstPitch); return;
    default: break;
    }
#endif
    ScaleWholeAnyFactor(src, srcPitch, w, h, k, dst, dstPitch);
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

// A group is `width` columns whose source pixels (and, where they blend, the
// right-hand neighbours) lie within one load of `width` pixels (and one a
// pixel on). A weight of 256 is the right-hand pixel alone, taken as that
// pixel at 0.
void SharpBilinearPlan::FillGroups(int width)
{
    struct Found {
        int pattern, out, source;
        int32_t order[8];
        uint16_t weights[16];
    };
    std::vector<Found> found;
    singles.clear();
    int x = 0;
    for (; width > 1 && x + width <= outW; x += width) {
        Found group{PURE_GROUP, x, 0, {}, {}};
        bool fits = true;
        for (int i = 0; i < width; ++i) {
            const Tap& tap = columns[static_cast<size_t>(x + i)];
            const int source = tap.weight == 256 ? tap.first + 1 : tap.first;
            const int weight = tap.weight == 256 ? 0 : tap.weight;
            if (i == 0)
                group.source = source;
            const int offset = source - group.source;
            fits = fits && offset >= 0 && offset < width;
            group.order[i] = offset;
            if (width == 4)
                group.pattern |= (offset & 3) << (2 * i) >> 2;
            if (weight)
                group.pattern &= ~PURE_GROUP;
            group.weights[2 * i] = group.weights[2 * i + 1] = static_cast<uint16_t>(weight * 128);
        }
        const int reach = group.source + width - 1 + ((group.pattern & PURE_GROUP) ? 0 : 1);
        if (fits && reach <= w - 1) {
            found.push_back(group);
            continue;
        }
        for (int i = 0; i < width; ++i)
            singles.push_back(x + i);
    }
    for (; x < outW; ++x)
        singles.push_back(x);
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.pattern < b.pattern; });
    groupOut.clear();
    groupSource.clear();
    groupOrder.clear();
    groupWeights.clear();
    shapes.clear();
    for (const Found& group : found) {
        const int at = static_cast<int>(groupOut.size());
        if (shapes.empty() || shapes.back().pattern != group.pattern)
            shapes.push_back({group.pattern, at, at});
        ++shapes.back().end;
        groupOut.push_back(group.out);
        groupSource.push_back(group.source);
        groupOrder.insert(groupOrder.end(), group.order, group.order + width);
        groupWeights.insert(groupWeights.end(), group.weights, group.weights + 2 * width);
    }
}

ScalerUnits WidestScalerUnits()
{
    if (ScalerUnitsHere(ScalerUnits::AVX2))
        return ScalerUnits::AVX2;
    if (ScalerUnitsHere(ScalerUnits::SSE2))
        return ScalerUnits::SSE2;
    return ScalerUnits::PLAIN;
}

bool ScalerUnitsHere(ScalerUnits units)
{
    switch (units) {
    case ScalerUnits::PLAIN: return true;
#if defined(__SSE2__)
    case ScalerUnits::SSE2: return true;
#endif
#if defined(SCALER_AVX2)
    case ScalerUnits::AVX2: return __builtin_cpu_supports("avx2");
#endif
    default: return false;
    }
}

void SharpBilinearPlan::Build(int srcW, int srcH, int outWidth, int outHeight, ScalerUnits vectorUnits)
{
    units = ScalerUnitsHere(vectorUnits) ? vectorUnits : ScalerUnits::PLAIN;
    w = srcW;
    h = srcH;
    outW = outWidth;
    outH = outHeight;
    FillTaps(columns, w, outW);
    FillTaps(rows, h, outH);
    FillGroups(units == ScalerUnits::AVX2 ? 8 : units == ScalerUnits::PLAIN ? 0 : 4);
    const size_t wideSize = SplitRows() ? 2 * static_cast<size_t>(SplitWidth(outW)) : outW;
    for (std::vector<uint32_t>& buffer : wide)
        buffer.assign(wideSize, 0);
    wideRow[0] = wideRow[1] = -1;
}

void SharpBilinearPlan::ScaleAcross(const uint32_t* in, uint32_t* out) const
{
    for (const Shape& shape : shapes) {
        const int* first = groupOut.data() + shape.begin;
        const int* source = groupSource.data() + shape.begin;
        const int count = shape.end - shape.begin;
#if defined(SCALER_AVX2)
        if (units == ScalerUnits::AVX2) {
            const int32_t* order = groupOrder.data() + static_cast<size_t>(shape.begin) * 8;
            const uint16_t* weights = groupWeights.data() + static_cast<size_t>(shape.begin) * 16;
            if (shape.pattern & PURE_GROUP)
                AcrossGroupsWide<true>(first, source, count, order, weights, in, out);
            else
                AcrossGroupsWide<false>(first, source, count, order, weights, in, out);
            continue;
        }
#endif
#if defined(__SSE2__)
        ACROSS_KERNELS[static_cast<size_t>(shape.pattern)](first, source, count,
                                                           groupWeights.data() + static_cast<size_t>(shape.begin) * 8,
                                                           in, out);
#endif
    }
    if (SplitRows()) {
        for (int x : singles) {
            const Tap& tap = columns[static_cast<size_t>(x)];
            const uint32_t pixel = AcrossOne(in, tap.first, tap.weight);
            uint32_t* split = out + 2 * (x & ~3) + (x & 3);
            split[0] = pixel & 0x00ff00ffu;
            split[4] = (pixel >> 8) & 0x00ff00ffu;
        }
        return;
    }
    for (int x : singles) {
        const Tap& tap = columns[static_cast<size_t>(x)];
        out[x] = AcrossOne(in, tap.first, tap.weight);
    }
}

const uint32_t* SharpBilinearPlan::WideRow(const uint32_t* src, int srcPitch, int row)
{
    for (int i = 0; i < 2; ++i)
        if (wideRow[i] == row)
            return wide[i].data();
    // Rows come in order: the buffer of the lower row is the one to reuse.
    int slot = wideRow[0] < wideRow[1] ? 0 : 1;
    wideRow[slot] = row;
    ScaleAcross(src + static_cast<size_t>(row) * srcPitch, wide[slot].data());
    return wide[slot].data();
}

// Two rows scaled across blended into one, with the plan's units.
void SharpBilinearPlan::BlendRowsWith(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int weight,
                                      bool stream) const
{
#if defined(SCALER_AVX2)
    if (units == ScalerUnits::AVX2) {
        if (stream)
            BlendRowsWide<true>(out, upper, lower, outW, weight);
        else
            BlendRowsWide<false>(out, upper, lower, outW, weight);
        return;
    }
#endif
#if defined(__SSE2__)
    if (SplitRows()) {
        if (stream)
            BlendSplitRows<true>(out, upper, lower, outW, weight);
        else
            BlendSplitRows<false>(out, upper, lower, outW, weight);
        return;
    }
#endif
    (void)stream;
    for (int x = 0; x < outW; ++x)
        out[x] = Blend(upper[x], lower[x], weight) | OPAQUE;
}

// Rows whose weight is 0 or full are copies of one row scaled across; the
// others blend two.
void SharpBilinearPlan::Scale(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch)
{
    ScaleRows(src, srcPitch, dst, dstPitch, 0, outH);
}

void SharpBilinearPlan::OutputRowsOf(int firstRow, int lastRow, int* begin, int* end) const
{
    // Output row y reads source row first, first + 1, or both: both ends
    // grow with y.
    auto lowest = [](const Tap& r) { return r.weight == 256 ? r.first + 1 : r.first; };
    auto highest = [](const Tap& r) { return r.weight == 0 ? r.first : r.first + 1; };
    int y = 0;
    while (y < outH && highest(rows[static_cast<size_t>(y)]) < firstRow)
        ++y;
    *begin = y;
    while (y < outH && lowest(rows[static_cast<size_t>(y)]) <= lastRow)
        ++y;
    *end = y;
}

void SharpBilinearPlan::ScaleRows(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int begin,
                                  int end)
{
    wideRow[0] = wideRow[1] = -1;  // a new picture
#if defined(__SSE2__)
    const bool stream = units != ScalerUnits::PLAIN && Streamable(dst, dstPitch);
#else
    const bool stream = false;
#endif
    for (int y = begin; y < end; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        uint32_t* out = dst + static_cast<size_t>(y) * dstPitch;
        if (r.weight == 0 || r.weight == 256) {
            const uint32_t* only = WideRow(src, srcPitch, r.weight ? r.first + 1 : r.first);
#if defined(__SSE2__)
            if (SplitRows() && stream)
                JoinRow<true>(out, only, outW);
            else if (SplitRows())
                JoinRow<false>(out, only, outW);
            else if (stream)
                CopyRow<true>(out, only, outW);
            else
#endif
                CopyPixels(out, only, outW);
            continue;
        }
        const uint32_t* upper = WideRow(src, srcPitch, r.first);
        const uint32_t* lower = WideRow(src, srcPitch, r.first + 1);
        BlendRowsWith(out, upper, lower, r.weight, stream);
    }
#if defined(__SSE2__)
    if (stream)
        _mm_sfence();
#endif
}

void PictureChanges::Reset(int width, int height)
{
    w = width;
    h = height;
    shown.assign(static_cast<size_t>(w) * h, 0);
    known = false;
}

bool PictureChanges::Find(const uint32_t* src, int srcPitch, int* first, int* last)
{
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint32_t);
    if (!known) {
        for (int y = 0; y < h; ++y)
            std::memcpy(&shown[static_cast<size_t>(y) * w], src + static_cast<size_t>(y) * srcPitch, rowBytes);
        known = true;
        *first = 0;
        *last = h - 1;
        return h > 0;
    }
    auto same = [&](int y) {
        return std::memcmp(&shown[static_cast<size_t>(y) * w], src + static_cast<size_t>(y) * srcPitch, rowBytes) == 0;
    };
    // Only the ends of the band are looked for: every row between them is
    // scaled again anyway, so it is kept without being compared.
    int top = 0;
    while (top < h && same(top))
        ++top;
    if (top == h)
        return false;
    int bottom = h - 1;
    while (bottom > top && same(bottom))
        --bottom;
    for (int y = top; y <= bottom; ++y)
        std::memcpy(&shown[static_cast<size_t>(y) * w], src + static_cast<size_t>(y) * srcPitch, rowBytes);
    *first = top;
    *last = bottom;
    return true;
}
