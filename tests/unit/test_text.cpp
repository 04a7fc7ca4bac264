// Bitmap-font text: pen positions, centring, word wrap with its dots, clipping
// and colour variants, read back from a font sheet whose every pixel names its
// own place in the sheet.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <utility>

#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/text.h"
#include "support/headless.h"

namespace {

using SheetPoint = std::pair<int, int>;
const SheetPoint NOTHING{-1, -1};

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine();
        ClearBackBuffer();
        FillGlyphRects(Images[IMAGE_FONTS]);
        // Pixel (x, y) of the sheet is (x & 255, y, 1 + x / 256): never the
        // cleared back buffer's black.
        BITMAP* sheet = create_bitmap_ex(32, 300, 260);
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x)
                _putpixel32(sheet, x, y, makeacol32(x & 255, y, 1 + (x >> 8), 255));
        Images[IMAGE_FONTS].Attach(sheet);
    }
    void TearDown() override
    {
        Images[IMAGE_FONTS].Release();
        StopHeadlessEngine();
    }

    // Where in the sheet the back buffer's pixel came from.
    SheetPoint At(int x, int y)
    {
        uint32_t p = Pixel(BackBuffer->bitmap, x, y);
        if (getb32(p) == 0)
            return NOTHING;
        return {getr32(p) + 256 * (getb32(p) - 1), getg32(p)};
    }
    bool RowEmpty(int y, int x0, int x1)
    {
        for (int x = x0; x < x1; ++x)
            if (At(x, y) != NOTHING)
                return false;
        return true;
    }
};

}  // namespace

TEST_F(TextTest, GlyphsFollowEachOtherByTheirWidths)
{
    EXPECT_EQ(DrawText("ABC", 10, 20, 0, 0, ALIGN_LEFT, 0), 32);
    EXPECT_EQ(At(10, 20), SheetPoint(6, 0));
    EXPECT_EQ(At(22, 20), SheetPoint(18, 0));
    EXPECT_EQ(At(32, 20), SheetPoint(29, 0));
    EXPECT_EQ(At(40, 20), SheetPoint(37, 0));
    EXPECT_EQ(At(41, 20), NOTHING);
    EXPECT_EQ(At(10, 30), SheetPoint(6, 10));
    EXPECT_EQ(At(10, 31), NOTHING);
    EXPECT_EQ(At(10, 19), NOTHING);
}

TEST_F(TextTest, CharactersWithoutGlyphsAreSkippedWithoutMovingThePen)
{
    EXPECT_EQ(DrawText("abc", 10, 20, 0, 0, ALIGN_LEFT, 0), 32);
    for (int y = 15; y < 40; ++y)
        EXPECT_TRUE(RowEmpty(y, 0, 100)) << y;
    EXPECT_EQ(DrawText("", 10, 20, 0, 0, ALIGN_LEFT, 0), 0);

    DrawText("A~b^B", 10, 50, 0, 0, ALIGN_LEFT, 0);
    EXPECT_EQ(At(22, 50), SheetPoint(18, 0));
    EXPECT_EQ(At(32, 50), NOTHING);
}

TEST_F(TextTest, SharedGlyphs)
{
    auto same = [](char a, char b) {
        const SheetRect& p = GlyphRects[a - GLYPH_FIRST];
        const SheetRect& q = GlyphRects[b - GLYPH_FIRST];
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    };
    EXPECT_TRUE(same('<', '>'));
    EXPECT_TRUE(same('(', '['));
    EXPECT_TRUE(same(')', ']'));
    EXPECT_FALSE(same('(', ')'));
}

TEST_F(TextTest, CentringHalvesTheBoxRightEdge)
{
    DrawText("HELLO", 0, 100, 800, 0, ALIGN_CENTRE, 0);  // 45 pixels wide
    EXPECT_EQ(At(377, 100), NOTHING);
    EXPECT_EQ(At(378, 100), SheetPoint(78, 0));
    EXPECT_EQ(At(422, 100), SheetPoint(155, 0));  // last column of O
    EXPECT_EQ(At(423, 100), NOTHING);

    // Without a width the pen starts at -22: H and E fall off the left edge
    // and the first L loses its first three columns.
    DrawText("HELLO", 0, 200, 0, 0, ALIGN_CENTRE, 0);
    EXPECT_EQ(At(0, 200), SheetPoint(115, 0));
    EXPECT_EQ(At(5, 200), SheetPoint(112, 0));
    EXPECT_EQ(At(13, 200), SheetPoint(146, 0));
}

TEST_F(TextTest, WrapInABoxEndsInDotsAndStopsBelowIt)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG ";
    // Box right edge 400, bottom edge 140.
    EXPECT_EQ(DrawText(text.c_str(), 65, 65, 335, 75, ALIGN_WRAP, 0), 143 + 12);

    for (int y : {65, 78, 91, 104, 117, 130}) {
        EXPECT_NE(At(65, y), NOTHING) << y;
        EXPECT_TRUE(RowEmpty(y, 0, 65)) << y;
        EXPECT_TRUE(RowEmpty(y, 401, 800)) << y;
    }
    for (int y = 143; y < 160; ++y)
        EXPECT_TRUE(RowEmpty(y, 0, 800)) << y;

    // On the last line, glyphs whose pen is past 360 are dots; before it none.
    int dots = 0, letters = 0;
    for (int x = 65; x <= 400; ++x) {
        SheetPoint p = At(x, 130);
        if (p == SheetPoint(224, 18)) {
            EXPECT_GT(x, 360);
            ++dots;
        } else if (p.second == 0 && x >= 375) {  // a glyph started at 360 ends by 374
            ++letters;
        }
    }
    EXPECT_GE(dots, 1);
    EXPECT_EQ(letters, 0);
    int earlierDots = 0;
    for (int x = 361; x < 400; ++x)
        earlierDots += At(x, 117) == SheetPoint(224, 18);
    EXPECT_EQ(earlierDots, 0);
}

TEST_F(TextTest, AWordWiderThanTheBoxBreaksBeforeEachCharacterUntilItFits)
{
    // W is 14 wide; the box runs from 100 to 150.
    EXPECT_EQ(DrawText("WWWW", 100, 20, 50, 0, ALIGN_WRAP, 0), 59 + 12);
    EXPECT_TRUE(RowEmpty(20, 0, 800));
    EXPECT_EQ(At(100, 33), SheetPoint(229, 0));
    EXPECT_EQ(At(114, 33), NOTHING);
    EXPECT_EQ(At(100, 46), SheetPoint(229, 0));
    EXPECT_EQ(At(100, 59), SheetPoint(229, 0));
    EXPECT_EQ(At(114, 59), SheetPoint(229, 0));
}

TEST_F(TextTest, ClippingAtTheEdgesOfScreenAndBox)
{
    // Left: the first glyph loses its first five columns.
    DrawText("AB", -5, 20, 0, 0, ALIGN_LEFT, 0);
    EXPECT_EQ(At(0, 20), SheetPoint(11, 0));
    EXPECT_EQ(At(7, 20), SheetPoint(18, 0));

    // Top: the rows above the screen are cut off and the line moves to 0.
    EXPECT_EQ(DrawText("A", 10, -4, 0, 0, ALIGN_LEFT, 0), 12);
    EXPECT_EQ(At(10, 0), SheetPoint(6, 4));

    // Right and bottom: cut at x 800, and 12 rows are assumed below the pen.
    EXPECT_EQ(DrawText("A", 795, 595, 0, 0, ALIGN_LEFT, 0), 607);
    EXPECT_EQ(At(799, 598), SheetPoint(10, 3));
    EXPECT_EQ(At(799, 599), NOTHING);

    // A box's right edge stops the text once the pen is past it.
    EXPECT_EQ(DrawText("ABCDEF", 10, 300, 25, 0, ALIGN_LEFT, 0), 312);
    EXPECT_EQ(At(32, 300), SheetPoint(29, 0));
    EXPECT_EQ(At(41, 300), NOTHING);
}

TEST_F(TextTest, ColourPicksTheVariantBelow)
{
    struct Case {
        int colour;
        int sheetY;
    };
    const Case cases[] = {{0, 0}, {1, 36}, {3, 108}, {6, 216}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        ClearBackBuffer();
        DrawText("A1", 10, 20, 0, 0, ALIGN_LEFT, c.colour);
        EXPECT_EQ(At(10, 20), SheetPoint(6, c.sheetY));
        EXPECT_EQ(At(22, 20), SheetPoint(0, 18 + c.sheetY));
    }
}

TEST_F(TextTest, MissingFontSheetStillMeasures)
{
    Images[IMAGE_FONTS].Release();
    EXPECT_EQ(DrawText("WWWW", 100, 20, 50, 0, ALIGN_WRAP, 0), 71);
    for (int y = 20; y < 80; ++y)
        EXPECT_TRUE(RowEmpty(y, 0, 800)) << y;
}

TEST_F(TextTest, FontHandlerStartsAndStops)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(StartFonts(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Starting FreeType 2.3.9 font handler\n");
    ShutdownFonts();
    ShutdownFonts();  // a second stop is harmless
}
