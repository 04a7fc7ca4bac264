// The plain-copy path: CopyRect clips exactly like Allegro's blit, the masked
// copy like its masked_blit, and pictures without mask pixels drawn by copy
// look exactly as drawn masked.
#include <gtest/gtest.h>

#include <allegro.h>

#include "engine/graphic.h"
#include "support/headless.h"

namespace {

class CopyRectTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessEngine(); }
    void TearDown() override { StopHeadlessEngine(); }
};

bool SamePixels(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (_getpixel32(a, x, y) != _getpixel32(b, x, y))
                return false;
    return true;
}

}  // namespace

TEST_F(CopyRectTest, ClipsLikeAllegrosBlit)
{
    struct Case {
        int sx, sy, dx, dy, w, h;
    };
    const Case cases[] = {
        {0, 0, 10, 10, 20, 12},    // inside
        {-5, 0, 10, 10, 20, 12},   // left of the source
        {0, -4, 10, 10, 20, 12},   // above the source
        {30, 20, 0, 0, 20, 12},    // past the source's right and bottom edges
        {0, 0, -7, -3, 20, 12},    // left of and above the target
        {0, 0, 55, 35, 20, 12},    // past the target's edges
        {0, 0, 70, 50, 20, 12},    // wholly outside the target
        {2, 3, 4, 5, 0, 12},       // empty
        {-100, -100, 0, 0, 5, 5},  // nothing of the source left
    };
    BITMAP* src = MakeGradient(40, 30);
    for (const Case& c : cases) {
        BITMAP* expected = MakeBitmap(64, 48, 9, 9, 9);
        BITMAP* actual = MakeBitmap(64, 48, 9, 9, 9);
        blit(src, expected, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        CopyRect(src, actual, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        EXPECT_TRUE(SamePixels(expected, actual)) << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy
                                                  << " " << c.w << "x" << c.h;
        destroy_bitmap(expected);
        destroy_bitmap(actual);
    }
    destroy_bitmap(src);
}

// Short rows (glyphs, gauge bars) are copied inline in blocks of four pixels
// with an overlapping last block: every width from 1 to past the short limit,
// clipped or not, and an overlapping copy within one picture.
TEST_F(CopyRectTest, RowsOfEveryShortWidthCopyExactly)
{
    BITMAP* src = MakeGradient(40, 30);
    for (int w = 1; w <= 21; ++w) {
        for (int dx : {3, 64 - w + 2, -1}) {
            BITMAP* expected = MakeBitmap(64, 48, 9, 9, 9);
            BITMAP* actual = MakeBitmap(64, 48, 9, 9, 9);
            blit(src, expected, w, 2, dx, 5, w, 13);
            CopyRect(src, actual, w, 2, dx, 5, w, 13);
            EXPECT_TRUE(SamePixels(expected, actual)) << "width " << w << " at " << dx;
            destroy_bitmap(expected);
            destroy_bitmap(actual);
        }
        BITMAP* expected = MakeGradient(40, 30);
        BITMAP* actual = MakeGradient(40, 30);
        blit(expected, expected, 2, 1, 4, 3, w, 12);
        CopyRect(actual, actual, 2, 1, 4, 3, w, 12);
        EXPECT_TRUE(SamePixels(expected, actual)) << "width " << w << " within one picture";
        destroy_bitmap(expected);
        destroy_bitmap(actual);
    }
    destroy_bitmap(src);
}

TEST_F(CopyRectTest, MaskedCopySkipsMaskPixelsAndClipsLikeAllegrosMaskedBlit)
{
    struct Case {
        int sx, sy, dx, dy, w, h;
    };
    const Case cases[] = {
        {0, 0, 10, 10, 20, 12}, {-5, 0, 10, 10, 20, 12}, {30, 20, 0, 0, 20, 12},
        {0, 0, -7, -3, 37, 12}, {0, 0, 55, 35, 20, 12},  {0, 0, 70, 50, 20, 12},
    };
    BITMAP* src = MakeGradient(40, 30);
    // Mask pixels in a pattern, and one magenta with alpha set, which is not
    // the mask colour.
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x)
            if ((x * 3 + y) % 5 == 0)
                _putpixel32(src, x, y, bitmap_mask_color(src));
    _putpixel32(src, 1, 1, makeacol32(255, 0, 255, 255));
    for (const Case& c : cases) {
        BITMAP* expected = MakeGradient(64, 48);
        BITMAP* actual = MakeGradient(64, 48);
        masked_blit(src, expected, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        CopyRectMasked(src, actual, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        EXPECT_TRUE(SamePixels(expected, actual)) << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy
                                                  << " " << c.w << "x" << c.h;
        destroy_bitmap(expected);
        destroy_bitmap(actual);
    }
    destroy_bitmap(src);
}

TEST_F(CopyRectTest, OpaquePictureDrawsAsTheMaskedDrawWould)
{
    ClientGraphic picture;
    picture.Attach(MakeGradient(40, 30));
    picture.NoteMaskPixels();
    ASSERT_TRUE(picture.opaque);

    BITMAP* expected = MakeBitmap(800, 600, 0, 0, 0);
    draw_sprite(expected, picture.bitmap, 790, -5);
    masked_blit(picture.bitmap, expected, 3, 4, 100, 100, 20, 10);
    clear_to_color(BackBuffer->bitmap, makeacol32(0, 0, 0, 255));
    picture.Draw(790, -5);
    picture.DrawRegion(100, 100, 3, 4, 20, 10);
    EXPECT_TRUE(SamePixels(expected, BackBuffer->bitmap));
    destroy_bitmap(expected);
}

TEST_F(CopyRectTest, ChangingThePictureBringsBackTheMask)
{
    ClientGraphic picture;
    picture.Attach(create_bitmap_ex(32, 8, 8));
    clear_to_color(picture.bitmap, makecol32(0, 0, 0));  // black as a decoder gives it
    picture.NoteMaskPixels();
    ASSERT_TRUE(picture.opaque);
    picture.ReplaceColor(0, 0, 0);  // all black becomes the mask colour
    EXPECT_FALSE(picture.opaque);

    clear_to_color(BackBuffer->bitmap, makeacol32(50, 60, 70, 255));
    picture.Draw(0, 0);
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 3, 3), Rgba32(50, 60, 70, 255)) << "mask pixels are skipped again";

    picture.NoteMaskPixels();
    EXPECT_FALSE(picture.opaque);
}
