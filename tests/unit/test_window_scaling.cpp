// Where the picture goes in a window of any size and how it is scaled there:
// whole scales pixel-exact, a fractional fit with every source pixel the same
// size and only its edges blended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/present_scale.h"

namespace {

constexpr int W = 800, H = 600;

TEST(WindowFit, LargestPictureOfItsShapeCentredInTheWindow)
{
    struct Case {
        int windowW, windowH;
        int x, y, width, height, wholeScale;
        bool exact;
    };
    const Case cases[] = {
        {800, 600, 0, 0, 800, 600, 1, true},
        {1600, 1200, 0, 0, 1600, 1200, 2, true},
        {3200, 2400, 0, 0, 3200, 2400, 4, true},
        {1920, 1080, 240, 0, 1440, 1080, 2, false},  // desktop fullscreen: bars of 240
        {2560, 1440, 320, 0, 1920, 1440, 3, false},
        {800, 700, 0, 50, 800, 600, 1, true},        // taller window: bars above and below
        {1700, 1300, 0, 12, 1700, 1275, 3, false},
        {400, 300, 0, 0, 400, 300, 1, false},         // smaller than the picture
        {0, 0, 0, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        PresentLayout l = FitPicture(c.windowW, c.windowH, W, H);
        SCOPED_TRACE(testing::Message() << c.windowW << " x " << c.windowH);
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.y, c.y);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        if (c.width > 0) {
            EXPECT_EQ(l.wholeScale, c.wholeScale);
            EXPECT_EQ(l.exact, c.exact);
        }
    }
}

TEST(WindowFit, StartScaleIsTheLargestWholeScaleThatFits)
{
    EXPECT_EQ(LargestWholeScale(1024, 768, W, H, 4), 1);
    EXPECT_EQ(LargestWholeScale(1600, 1200, W, H, 4), 2);
    EXPECT_EQ(LargestWholeScale(1920, 1080, W, H, 4), 1);
    EXPECT_EQ(LargestWholeScale(2560, 1400, W, H, 4), 2);
    EXPECT_EQ(LargestWholeScale(3840, 2160, W, H, 4), 3);
    EXPECT_EQ(LargestWholeScale(7680, 4320, W, H, 4), 4);
    EXPECT_EQ(LargestWholeScale(640, 480, W, H, 4), 1) << "never below 1";
}

std::vector<uint32_t> Pattern(int w, int h)
{
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = 0xff000000u | static_cast<uint32_t>((x * 37 + y * 101) * 2654435761u >> 8);
    return p;
}

TEST(WindowScaling, WholeScalesAreNearestNeighbourAndStayInTheirRows)
{
    const int w = 13, h = 7;
    std::vector<uint32_t> src = Pattern(w, h);
    for (int k = 1; k <= 4; ++k) {
        const int pitch = w * k + 5;  // the window's rows are wider than the picture
        const uint32_t guard = 0x12345678u;
        std::vector<uint32_t> dst(static_cast<size_t>(pitch) * h * k, guard);
        ScaleWhole(src.data(), w, w, h, k, dst.data(), pitch);
        int wrong = 0, guardsTouched = 0;
        for (int y = 0; y < h * k; ++y) {
            for (int x = 0; x < pitch; ++x) {
                uint32_t got = dst[static_cast<size_t>(y) * pitch + x];
                if (x >= w * k)
                    guardsTouched += got != guard;
                else
                    wrong += got != src[static_cast<size_t>(y / k) * w + x / k];
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << k;
        EXPECT_EQ(guardsTouched, 0) << "scale " << k;
    }
}

// One white source column among black ones, scaled 800 -> 1440 (the 1.8 fit
// of a 1920 x 1080 desktop): how much white each output column holds.
std::vector<double> WhiteShareOfColumns(int whiteColumn)
{
    const int w = W, h = 2, outW = 1440, outH = 2;
    std::vector<uint32_t> src(static_cast<size_t>(w) * h, 0xff000000u);
    for (int y = 0; y < h; ++y)
        src[static_cast<size_t>(y) * w + whiteColumn] = 0xffffffffu;
    SharpBilinearPlan plan;
    plan.Build(w, h, outW, outH);
    std::vector<uint32_t> dst(static_cast<size_t>(outW) * outH, 0);
    plan.Scale(src.data(), w, dst.data(), outW);
    std::vector<double> share(outW);
    for (int x = 0; x < outW; ++x) {
        uint32_t p = dst[static_cast<size_t>(x)];
        EXPECT_EQ(p >> 24, 0xffu) << "opaque";
        EXPECT_EQ(p & 0xff, (p >> 8) & 0xff) << "grey, a blend of black and white only";
        share[static_cast<size_t>(x)] = (p & 0xff) / 255.0;
    }
    return share;
}

TEST(WindowScaling, AFractionalFitGivesEverySourcePixelTheSameWidthWithSharpEdges)
{
    for (int column : {0, 1, 2, 3, 100, 399, 400, 401, 797, 798, 799}) {
        std::vector<double> share = WhiteShareOfColumns(column);
        double total = 0;
        int pure = 0, blended = 0;
        for (double s : share) {
            total += s;
            pure += s == 1.0;
            blended += s > 0.0 && s < 1.0;
        }
        SCOPED_TRACE(testing::Message() << "source column " << column);
        // 1440 / 800: every column is 1.8 output columns wide, within the
        // rounding of the blend weights (and of the clamped outer edge).
        EXPECT_NEAR(total, 1.8, 0.11);
        EXPECT_GE(pure, 1) << "a fully white column: not smeared";
        EXPECT_LE(blended, 2) << "only the two edges are blended";
    }
}

TEST(WindowScaling, AFractionalFitOfAFlatPictureStaysFlat)
{
    std::vector<uint32_t> src(static_cast<size_t>(W) * H, 0xff3366ccu);
    SharpBilinearPlan plan;
    plan.Build(W, H, 1440, 1080);
    std::vector<uint32_t> dst(static_cast<size_t>(1440) * 1080, 0);
    plan.Scale(src.data(), W, dst.data(), 1440);
    int wrong = 0;
    for (uint32_t p : dst)
        wrong += p != 0xff3366ccu;
    EXPECT_EQ(wrong, 0);
}

// The scalers computed plainly, pixel by pixel and channel by channel: the
// fast ones must give exactly these pixels.
namespace plain {

uint32_t Blend(uint32_t a, uint32_t b, int weight)
{
    uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t ca = a >> shift & 0xff, cb = b >> shift & 0xff;
        out |= (ca * (256 - weight) + cb * weight) >> 8 << shift;
    }
    return out;
}

struct Tap {
    int first, weight;
};

// Output pixel x samples the picture enlarged by the next whole scale at its
// centre; only a sample across two source pixels gets a weight.
Tap TapAt(int x, int size, int outSize)
{
    int k = std::max(1, (outSize + size - 1) / size);
    double u = (x + 0.5) * size * k / outSize - 0.5;
    double whole = std::floor(u);
    int i = static_cast<int>(whole);
    int left = std::min(i < 0 ? 0 : i / k, size - 1);
    int right = std::min((i + 1) / k, size - 1);
    int weight = right == left ? 0 : std::min(256, static_cast<int>(std::lround((u - whole) * 256.0)));
    return {left, weight};
}

std::vector<uint32_t> SharpBilinear(const std::vector<uint32_t>& src, int w, int h, int outW, int outH)
{
    std::vector<uint32_t> out(static_cast<size_t>(outW) * outH);
    for (int y = 0; y < outH; ++y) {
        Tap row = TapAt(y, h, outH);
        for (int x = 0; x < outW; ++x) {
            Tap column = TapAt(x, w, outW);
            auto across = [&](int r) {
                const uint32_t* line = &src[static_cast<size_t>(r) * w];
                return Blend(line[column.first], line[column.first + (column.weight ? 1 : 0)], column.weight);
            };
            uint32_t upper = across(row.first);
            uint32_t lower = row.weight ? across(row.first + 1) : upper;
            out[static_cast<size_t>(y) * outW + x] = Blend(upper, lower, row.weight);
        }
    }
    return out;
}

}  // namespace plain

// The window's rows may be wider than the picture and start anywhere: the
// destination is checked at a 16-byte boundary and off one, inside a frame of
// guard pixels that must stay untouched.
struct Destination {
    int width, height, pitch, offset;
    std::vector<uint32_t> pixels;
    static constexpr uint32_t GUARD = 0x12345678u;

    Destination(int w, int h, int pad, int off)
        : width(w), height(h), pitch(w + pad), offset(off), pixels(static_cast<size_t>(pitch) * h + off + 8, GUARD)
    {
    }
    uint32_t* Corner() { return pixels.data() + offset; }
    // Pixels different from expected (width x height), and guards touched.
    int Differences(const std::vector<uint32_t>& expected)
    {
        int wrong = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            long at = static_cast<long>(i) - offset;
            int y = at < 0 ? -1 : static_cast<int>(at / pitch), x = at < 0 ? -1 : static_cast<int>(at % pitch);
            bool inside = at >= 0 && y < height && x < width;
            wrong += inside ? pixels[i] != expected[static_cast<size_t>(y) * width + x] : pixels[i] != GUARD;
        }
        return wrong;
    }
};

TEST(WindowScaling, FastWholeScalesMatchThePlainScaleAtAnyWidthAndPlace)
{
    struct Case {
        int w, h, k, pad, offset;
    };
    const Case cases[] = {
        {800, 600, 2, 0, 0},  {800, 600, 2, 3, 1}, {13, 7, 2, 4, 0},  {13, 7, 2, 1, 3}, {13, 7, 3, 0, 0},
        {13, 7, 3, 5, 1},     {14, 5, 4, 0, 0},   {14, 5, 4, 2, 2},  {3, 3, 4, 0, 1},   {9, 4, 5, 1, 0},
        {801, 3, 1, 7, 1},    {1, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " scale " << c.k << " pad " << c.pad << " offset "
                                        << c.offset);
        std::vector<uint32_t> src = Pattern(c.w, c.h);
        std::vector<uint32_t> expected(static_cast<size_t>(c.w) * c.k * c.h * c.k);
        for (int y = 0; y < c.h * c.k; ++y)
            for (int x = 0; x < c.w * c.k; ++x)
                expected[static_cast<size_t>(y) * c.w * c.k + x] = src[static_cast<size_t>(y / c.k) * c.w + x / c.k];
        Destination dst(c.w * c.k, c.h * c.k, c.pad, c.offset);
        ScaleWhole(src.data(), c.w, c.w, c.h, c.k, dst.Corner(), dst.pitch);
        EXPECT_EQ(dst.Differences(expected), 0);
    }
}

// Every vector unit the scaler can use on this machine; the build's widest
// must be among them.
std::vector<ScalerUnits> ScalerUnitsToTry()
{
    std::vector<ScalerUnits> here;
    for (ScalerUnits units : {ScalerUnits::PLAIN, ScalerUnits::SSE2, ScalerUnits::AVX2})
        if (ScalerUnitsHere(units))
            here.push_back(units);
    EXPECT_NE(std::find(here.begin(), here.end(), WidestScalerUnits()), here.end());
    return here;
}

TEST(WindowScaling, FastFractionalFitMatchesThePlainScaleAtAnySize)
{
    struct Case {
        int w, h, outW, outH, pad, offset;
    };
    const Case cases[] = {
        {800, 600, 1440, 1080, 0, 0},  // 1920 x 1080 fullscreen
        {800, 600, 1440, 1080, 3, 1},
        {800, 600, 1920, 1440, 0, 0},  // 2560 x 1440 fullscreen: enlarged three times
        {800, 600, 2880, 2160, 2, 3},  // 3840 x 2160: four times, with groups that blend nothing
        {800, 600, 1700, 1275, 0, 0},  // past twice: enlarged three times
        {800, 600, 801, 601, 0, 0},    // a hair above the picture: weights near full
        {800, 600, 1001, 751, 1, 2},   // odd window
        {800, 600, 399, 299, 0, 0},    // smaller than the picture
        {13, 7, 29, 15, 0, 1},
        {13, 7, 17, 9, 4, 0},
        {5, 4, 11, 9, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " to " << c.outW << " x " << c.outH << " pad "
                                        << c.pad << " offset " << c.offset);
        std::vector<uint32_t> src = Pattern(c.w, c.h);
        // Runs of equal pixels as well as noise, and one flat row.
        for (int x = 0; x < c.w; ++x)
            src[static_cast<size_t>(c.h / 2) * c.w + x] = 0xff204060u;
        const std::vector<uint32_t> expected = plain::SharpBilinear(src, c.w, c.h, c.outW, c.outH);
        for (ScalerUnits units : ScalerUnitsToTry()) {
            SCOPED_TRACE(testing::Message() << "units " << static_cast<int>(units));
            SharpBilinearPlan plan;
            plan.Build(c.w, c.h, c.outW, c.outH, units);
            Destination dst(c.outW, c.outH, c.pad, c.offset);
            plan.Scale(src.data(), c.w, dst.Corner(), dst.pitch);
            EXPECT_EQ(dst.Differences(expected), 0);
            // A second frame through the same plan gives the same picture.
            plan.Scale(src.data(), c.w, dst.Corner(), dst.pitch);
            EXPECT_EQ(dst.Differences(expected), 0);
        }
    }
}

// A present scales and puts again only the window rows made from source rows
// that changed: after every change the window must hold exactly the full
// scale of the new picture, whichever rows changed, and nothing must be
// redrawn when none did.
TEST(WindowScaling, RescalingOnlyTheRowsOfChangedSourceRowsGivesTheFullScaleOfTheNewPicture)
{
    struct Change {
        std::vector<int> rows;  // source rows given a new pixel; none: the same picture again
        bool whole = false;     // every pixel new (a scrolling star field)
    };
    const int w = 40, h = 30;
    const std::vector<Change> changes = {
        {{0}}, {{h - 1}}, {{h / 2}}, {{3, 17}}, {{}}, {{}, true}, {{1, 2, 3}}, {{h - 2, h - 1}},
    };
    struct Size {
        int outW, outH;
    };
    // The 1440 x 1080 fit's ratio, enlarged three times, a hair above one,
    // smaller than the picture, and twice (the whole scale).
    for (Size size : {Size{72, 54}, Size{100, 75}, Size{41, 31}, Size{30, 22}, Size{80, 60}}) {
        const bool whole = size.outW == 2 * w && size.outH == 2 * h;
        for (ScalerUnits units : ScalerUnitsToTry()) {
            SCOPED_TRACE(testing::Message() << "to " << size.outW << " x " << size.outH << " units "
                                            << static_cast<int>(units));
            std::vector<uint32_t> src = Pattern(w, h);
            SharpBilinearPlan plan;
            plan.Build(w, h, size.outW, size.outH, units);
            PictureChanges found;
            found.Reset(w, h);
            std::vector<uint32_t> shown(static_cast<size_t>(size.outW) * size.outH, 0);
            int first = -1, last = -1;
            ASSERT_TRUE(found.Find(src.data(), w, &first, &last));
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, h - 1);
            if (whole)
                ScaleWhole(src.data(), w, w, h, 2, shown.data(), size.outW);
            else
                plan.Scale(src.data(), w, shown.data(), size.outW);
            uint32_t next = 0xff102030u;
            for (const Change& change : changes) {
                for (int row : change.rows)
                    src[static_cast<size_t>(row) * w + (row * 7) % w] = next += 0x00030507u;
                if (change.whole)
                    for (uint32_t& p : src)
                        p = (p * 2654435761u) | 0xff000000u;
                const bool changed = found.Find(src.data(), w, &first, &last);
                if (change.rows.empty() && !change.whole) {
                    EXPECT_FALSE(changed);
                    continue;
                }
                ASSERT_TRUE(changed);
                if (!change.whole) {
                    EXPECT_EQ(first, *std::min_element(change.rows.begin(), change.rows.end()));
                    EXPECT_EQ(last, *std::max_element(change.rows.begin(), change.rows.end()));
                }
                int begin = 0, end = 0;
                if (whole) {
                    begin = 2 * first;
                    end = 2 * (last + 1);
                    ScaleWhole(src.data() + static_cast<size_t>(first) * w, w, w, last - first + 1, 2,
                               shown.data() + static_cast<size_t>(begin) * size.outW, size.outW);
                } else {
                    plan.OutputRowsOf(first, last, &begin, &end);
                    plan.ScaleRows(src.data(), w, shown.data(), size.outW, begin, end);
                }
                if (change.rows.size() == 1) {  // one row redraws a few, not the picture
                    EXPECT_LE(end - begin, 2 * size.outH / h + 2);
                }
                // At exactly twice the sharp bilinear scale blends nothing:
                // it is the whole scale's picture.
                EXPECT_EQ(shown, plain::SharpBilinear(src, w, h, size.outW, size.outH));
            }
        }
    }
}

}  // namespace
