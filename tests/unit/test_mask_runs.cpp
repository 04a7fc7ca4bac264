// Masked drawing through the runs of a final picture: every pattern of mask
// pixels, every clip case and every stretch length draws exactly what
// Allegro's masked_blit and draw_sprite draw, and a picture that changes
// after it was made final is never drawn through its old runs.
#include <gtest/gtest.h>

#include <allegro.h>

#include <functional>
#include <string>

#include "engine/graphic.h"
#include "engine/mask_runs.h"
#include "support/headless.h"

namespace {

class MaskRunsTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessEngine(); }
    void TearDown() override { StopHeadlessEngine(); }
};

using MaskPattern = std::function<bool(int x, int y)>;

struct NamedPattern {
    const char* name;
    MaskPattern isMask;
};

// Patterns of mask pixels: single-pixel runs, runs of every length from 1 to
// 23 (across the short-stretch limit of the copy), a disc like an explosion,
// mask only at the row ends, and the extremes.
const NamedPattern PATTERNS[] = {
    {"checkerboard", [](int x, int y) { return (x + y) % 2 == 0; }},
    {"growing runs", [](int x, int y) { return x % (y % 23 + 2) == 0; }},
    {"disc", [](int x, int y) { return (x - 20) * (x - 20) + (y - 15) * (y - 15) > 196; }},
    {"row ends", [](int x, int) { return x == 0 || x == 39; }},
    {"one pixel", [](int x, int y) { return x == 17 && y == 9; }},
    {"all mask", [](int, int) { return true; }},
    {"left half", [](int x, int) { return x < 20; }},
};

BITMAP* MaskedPicture(const MaskPattern& isMask)
{
    BITMAP* bmp = MakeGradient(40, 30);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            if (isMask(x, y))
                _putpixel32(bmp, x, y, bitmap_mask_color(bmp));
    // Magenta with its alpha set is not the mask colour and is drawn.
    if (!isMask(5, 5))
        _putpixel32(bmp, 5, 5, makeacol32(255, 0, 255, 255));
    return bmp;
}

bool SamePixels(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (_getpixel32(a, x, y) != _getpixel32(b, x, y))
                return false;
    return true;
}

struct CopyCase {
    const char* name;
    int sx, sy, dx, dy, w, h;
    bool narrowClip;  // the target's clipping rectangle is (8, 6) to (50, 40)
};

const CopyCase COPY_CASES[] = {
    {"inside", 0, 0, 10, 10, 40, 30, false},
    {"part, starting inside runs", 3, 2, 10, 10, 21, 17, false},
    {"left of and above the source", -5, -4, 10, 10, 20, 12, false},
    {"past the source's edges", 30, 20, 0, 0, 20, 12, false},
    {"left of and above the target", 0, 0, -7, -3, 37, 25, false},
    {"past the target's edges", 0, 0, 45, 35, 40, 30, false},
    {"wholly outside the target", 0, 0, 70, 50, 20, 12, false},
    {"empty", 2, 3, 4, 5, 0, 12, false},
    {"nothing of the source left", -100, -100, 0, 0, 5, 5, false},
    {"narrow clip", 0, 0, 2, 1, 40, 30, true},
    {"narrow clip, one column", 9, 0, 49, 3, 1, 30, true},
};

void NarrowClip(BITMAP* bmp) { set_clip_rect(bmp, 8, 6, 49, 39); }

}  // namespace

TEST_F(MaskRunsTest, CopiesExactlyWhatMaskedBlitCopies)
{
    for (const NamedPattern& pattern : PATTERNS) {
        BITMAP* src = MaskedPicture(pattern.isMask);
        MaskRuns runs;
        ASSERT_TRUE(runs.Build(src)) << pattern.name;
        for (const CopyCase& c : COPY_CASES) {
            BITMAP* expected = MakeGradient(64, 48);
            BITMAP* actual = MakeGradient(64, 48);
            if (c.narrowClip) {
                NarrowClip(expected);
                NarrowClip(actual);
            }
            masked_blit(src, expected, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
            EXPECT_TRUE(runs.CopyRect(src, actual, c.sx, c.sy, c.dx, c.dy, c.w, c.h));
            EXPECT_TRUE(SamePixels(expected, actual)) << pattern.name << ": " << c.name;
            destroy_bitmap(expected);
            destroy_bitmap(actual);
        }
        destroy_bitmap(src);
    }
}

TEST_F(MaskRunsTest, RefusesWhatItCannotServeAndDrawsNothing)
{
    BITMAP* picture = MaskedPicture(PATTERNS[0].isMask);
    BITMAP* sixteenBit = create_bitmap_ex(16, 40, 30);
    clear_to_color(sixteenBit, bitmap_mask_color(sixteenBit));
    MaskRuns runs;
    EXPECT_FALSE(runs.Build(nullptr));
    EXPECT_FALSE(runs.Build(sixteenBit));
    EXPECT_FALSE(runs.Ready());
    ASSERT_TRUE(runs.Build(picture));

    BITMAP* other = MakeGradient(39, 30);  // too narrow for the runs
    BITMAP* target = MakeGradient(64, 48);
    BITMAP* untouched = MakeGradient(64, 48);
    EXPECT_FALSE(runs.CopyRect(other, target, 0, 0, 0, 0, 40, 30));
    EXPECT_FALSE(runs.CopyRect(picture, picture, 0, 0, 1, 1, 20, 20));
    EXPECT_FALSE(runs.CopyRect(picture, sixteenBit, 0, 0, 0, 0, 40, 30));
    EXPECT_TRUE(SamePixels(target, untouched));

    runs.Clear();
    EXPECT_FALSE(runs.CopyRect(picture, target, 0, 0, 0, 0, 40, 30));
    for (BITMAP* b : {picture, sixteenBit, other, target, untouched})
        destroy_bitmap(b);
}

// Through the surface: Draw is draw_sprite and DrawRegion is masked_blit, at
// places on and off every edge of the back buffer.
TEST_F(MaskRunsTest, FinalPictureDrawsAsAllegroDrawsIt)
{
    ClientGraphic picture;
    picture.Attach(MaskedPicture(PATTERNS[2].isMask));
    picture.NoteMaskPixels();
    ASSERT_FALSE(picture.opaque);
    ASSERT_TRUE(picture.maskRuns.Ready());

    const int places[][2] = {{100, 100}, {-12, 50}, {300, -9}, {785, 200}, {400, 590}, {-30, -20}, {900, 10}};
    BITMAP* expected = MakeGradient(800, 600);
    blit(expected, BackBuffer->bitmap, 0, 0, 0, 0, 800, 600);
    for (const auto& p : places) {
        draw_sprite(expected, picture.bitmap, p[0], p[1]);
        masked_blit(picture.bitmap, expected, 4, 3, p[0] + 5, p[1] + 40, 25, 20);
    }
    for (const auto& p : places) {
        picture.Draw(p[0], p[1]);
        picture.DrawRegion(p[0] + 5, p[1] + 40, 4, 3, 25, 20);
    }
    EXPECT_TRUE(SamePixels(expected, BackBuffer->bitmap));
    destroy_bitmap(expected);
}

// Runs found before a change would copy the old picture's shape; every
// change drops them, and noting the picture again finds the new ones.
TEST_F(MaskRunsTest, AChangedPictureIsNeverDrawnThroughItsOldRuns)
{
    const std::function<void(ClientGraphic&)> changes[] = {
        [](ClientGraphic& g) { g.FlipHorizontal(); },
        [](ClientGraphic& g) { g.FlipVertical(); },
        [](ClientGraphic& g) { g.ReplaceColor(0, 0, 0); },
        [](ClientGraphic& g) { g.Scroll(7, 3); },
        [](ClientGraphic& g) { g.Clear(255, 0, 255, 0); },
        [](ClientGraphic& g) {
            ClientGraphic other;
            other.Attach(MaskedPicture(PATTERNS[0].isMask));
            g.CopyFrom(&other);
        },
    };
    for (bool noteAgain : {false, true}) {
        int index = 0;
        for (const auto& change : changes) {
            SCOPED_TRACE(std::to_string(index++) + (noteAgain ? " noted again" : ""));
            ClientGraphic picture;
            picture.Attach(MaskedPicture(PATTERNS[1].isMask));
            rectfill(picture.bitmap, 0, 0, 6, 29, makecol32(0, 0, 0));  // black for ReplaceColor
            picture.NoteMaskPixels();
            change(picture);
            if (noteAgain)
                picture.NoteMaskPixels();

            BITMAP* expected = MakeGradient(800, 600);
            blit(expected, BackBuffer->bitmap, 0, 0, 0, 0, 800, 600);
            masked_blit(picture.bitmap, expected, 0, 0, 50, 60, 40, 30);
            picture.DrawRegion(50, 60, 0, 0, 40, 30);
            EXPECT_TRUE(SamePixels(expected, BackBuffer->bitmap));
            destroy_bitmap(expected);
        }
    }
}
