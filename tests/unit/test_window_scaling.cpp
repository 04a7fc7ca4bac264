// Where the picture goes in a window of any size and how it is scaled there:
// whole scales pixel-exact, a fractional fit with every source pixel the same
// size and only its edges blended.
#include <gtest/gtest.h>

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

}  // namespace
