// Surfaces: drawing into the back buffer, the DrawRegion stages, the pixel
// operations, the flickering line, scrolling, and release after shutdown.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/log.h"
#include "support/headless.h"

namespace {

// Draws known pixels through ClientGraphic and reads them back from the 800 x 600 back buffer or
// from the surface's own bitmap. The fixture starts the engine headless and clears the buffer
// before each test, so a pixel that still equals CLEARED counts as not drawn. The drawing tests
// come first, then the operations on a surface's own pixels, the flickering line, and release. The
// release tests change the globals AllegroShutDown and ScreenGraphic and must put them back before
// TearDown, which still needs a working library to free what is left.
const uint32_t MASK = 0x00FF00FF;        // makecol32(255, 0, 255): the transparent colour
// Comparisons with this value cover all 32 bits, alpha included. Opaque black drawn by a test
// looks the same as an untouched pixel, so use another colour when a test must prove that
// something was drawn.
const uint32_t CLEARED = 0xFF000000;     // ClearBackBuffer's opaque black
// Red, green, blue. With only green set, the whole flicker can be read from one channel, while red
// and blue must stay 0.
const uint8_t GREEN_LINE[3] = {0, 255, 0};

// A new fixture object is built for each test. Its member dir exists before SetUp and is destroyed
// after TearDown, so the directory outlives the engine and the log reset.
class GraphicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine must be up before the back buffer can be cleared, so the clear comes last.
        StartHeadlessEngine();
        ResetLog();
        ClearBackBuffer();
    }
    void TearDown() override
    {
        // Pictures are Allegro's memory and have to be given up while the library still runs;
        // stopping the engine first would turn each of these releases into a late one.
        ResetGraphicsState();
        StopHeadlessEngine();
        ResetLog();
    }
    // Looks the pointer up on each call, so it follows BackBuffer->bitmap when a test swaps it.
    BITMAP* Back() { return BackBuffer->bitmap; }
    // Reads the whole file each time, so counts taken from it add up over a test instead of
    // starting again after each check.
    std::string Log() { return ReadFile("vantrell.log"); }

    // A w x h surface whose pixel (x, y) is opaque (x * 10, y * 10, 7).
    void MakePattern(ClientGraphic& g, int w, int h)
    {
        g.Attach(create_bitmap_ex(32, w, h));
        // The colour tells where a pixel came from. Column 26 gives 260 % 256 = 4, and the values
        // repeat only after 128 columns, so no two pixels of the 100 x 40 sheet are alike.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                _putpixel32(g.bitmap, x, y, makeacol32(x * 10 % 256, y * 10 % 256, 7, 255));
    }

    ScopedTempDir dir;
};

// Counts overlapping matches too, because the search goes on one character after the last hit:
// "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

// --- back buffer and drawing --------------------------------------------------

TEST_F(GraphicTest, ClearBackBufferFillsOpaqueBlackAndPresentNeedsNoScreen)
{
    // SetUp has already cleared the buffer, so a foreign pixel is planted to give the clear
    // something to remove.
    _putpixel32(Back(), 5, 5, Rgb(1, 2, 3));
    ClearBackBuffer();
    EXPECT_EQ(Pixel(Back(), 5, 5), CLEARED);
    PresentFrame();  // headless: there is no screen to show it on
}

TEST_F(GraphicTest, DefaultDrawRegionIsExactlyMaskedBlit)
{
    ClientGraphic sheet;
    MakePattern(sheet, 100, 40);
    // Source column 40 is 7 to the right of the region's left edge 33, so this pixel belongs at
    // (10 + 7, 20 + 5) = (17, 25). The next one, at column 34, belongs at (11, 20).
    _putpixel32(sheet.bitmap, 40, 5, MASK);
    _putpixel32(sheet.bitmap, 34, 0, Rgba32(255, 0, 255, 255));  // magenta with alpha is a colour

    // Starts as the same opaque black as the cleared back buffer, so the comparison can cover the
    // whole screen and also catch pixels written outside the region.
    BITMAP* expected = MakeBitmap(800, 600, 0, 0, 0);
    masked_blit(sheet.bitmap, expected, 33, 0, 10, 20, 32, 32);
    sheet.DrawRegion(10, 20, 33, 0, 32, 32);

    // ASSERT stops at the first difference; EXPECT could report up to 480000 of them.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(Pixel(Back(), x, y), Pixel(expected, x, y)) << x << "," << y;
    EXPECT_EQ(Pixel(Back(), 17, 25), CLEARED);  // the mask pixel was skipped
    EXPECT_EQ(Pixel(Back(), 11, 20), Rgba32(255, 0, 255, 255));
    destroy_bitmap(expected);
}

TEST_F(GraphicTest, UnmaskedDrawingCopiesTheMaskColour)
{
    ClientGraphic g;
    MakePattern(g, 4, 4);
    _putpixel32(g.bitmap, 1, 1, MASK);
    // Masking is on by default, so the hole at (1, 1) leaves the back buffer as it was.
    g.Draw(0, 0);
    EXPECT_EQ(Pixel(Back(), 1, 1), CLEARED);
    EXPECT_EQ(Pixel(Back(), 2, 1), Rgba32(20, 10, 7, 255));

    // The second pass draws over the first, so (1, 1) has to change from CLEARED to MASK. The
    // region call copies just that one pixel to (100, 100).
    g.masked = false;
    g.Draw(0, 0);
    g.DrawRegion(100, 100, 1, 1, 1, 1);
    EXPECT_EQ(Pixel(Back(), 1, 1), MASK);
    EXPECT_EQ(Pixel(Back(), 100, 100), MASK);
}

TEST_F(GraphicTest, ScaledDrawStretches)
{
    ClientGraphic g;
    MakePattern(g, 2, 2);
    g.scaled = true;
    g.scaleX = 2.0f;
    g.scaleY = 1.5f;  // 3 rows
    // The 2 x 2 picture becomes 4 x 3 and covers x 10 to 13 and y 10 to 12. Column 13 comes from
    // source column 1, hence red 10. Row 12 is only required to be drawn; which source row fills
    // it is left open. Column 14 and row 13 are the first ones outside.
    g.Draw(10, 10);
    EXPECT_EQ(Pixel(Back(), 13, 10), Rgba32(10, 0, 7, 255));
    EXPECT_EQ(Pixel(Back(), 14, 10), CLEARED);
    EXPECT_NE(Pixel(Back(), 10, 12), CLEARED);
    EXPECT_EQ(Pixel(Back(), 10, 13), CLEARED);
}

// Each stage blends with the trans blender: an opacity of 127 (weight 128 of
// 256) halves a channel over black.
TEST_F(GraphicTest, DrawRegionStagesBlendAndKeepTheMask)
{
    struct Case {
        const char* name;
        bool dimmed;
        int blendMode;
        int opacity;
        int backRed;   // back buffer red before drawing
        int wantRed;
    };
    // The source is red 200, green 100. Dimming by 0.5 gives 100 and 50, and so does weight 128 of
    // 256 over black. Over red 100 the last row gives (200 + 100) / 2 = 150, while green stays 50
    // because the background has none.
    const Case cases[] = {
        {"dimmed to half", true, 0, 255, 0, 100},
        {"trans blend with colour alpha 127", false, 1, 255, 0, 100},
        {"half opacity over black", false, 0, 127, 0, 100},
        {"half opacity over red 100", false, 0, 127, 100, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(Back(), makeacol32(c.backRed, 0, 0, 255));
        ClientGraphic g;
        g.Attach(MakeBitmap(4, 4, 200, 100, 0));
        // This pixel lands on (53, 63) and must show the background after every stage. Its upper
        // neighbour at (53, 62) proves that the blending did reach that column.
        _putpixel32(g.bitmap, 3, 3, MASK);
        g.dimmed = c.dimmed;
        // Brightness and blend colour are set in every case, but count only when dimmed or
        // blendMode asks for them. If both applied to the first case, red would be 50, not 100.
        g.brightness = 0.5f;
        g.blendMode = c.blendMode;
        g.blendColour = Rgba{255, 255, 255, 127};
        g.maskAfterBlend = true;
        g.opacity = c.opacity;
        g.DrawRegion(50, 60, 0, 0, 4, 4);

        uint32_t p = Pixel(Back(), 50, 60);
        EXPECT_EQ(getr32(p), c.wantRed);
        EXPECT_EQ(getg32(p), 50);
        EXPECT_EQ(getr32(Pixel(Back(), 53, 62)), c.wantRed);
        EXPECT_EQ(Pixel(Back(), 53, 63), makeacol32(c.backRed, 0, 0, 255));  // mask kept
    }
}

TEST_F(GraphicTest, DrawRotatedTurnsClockwiseAboutTheCentre)
{
    struct Case {
        float angle;
        bool right;   // marker ends in the right half
        bool bottom;  // marker ends in the bottom half
    };
    // Angles are in degrees. The marker starts in the top left corner, so a quarter turn clockwise
    // takes it to the top right and a quarter turn back to the bottom left.
    const Case cases[] = {
        {0.0f, false, false}, {90.0f, true, false}, {180.0f, true, true}, {-90.0f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ClearBackBuffer();
        ClientGraphic g;
        // Drawn at (100, 100), the 32 x 32 picture has its centre at (116, 116), the point the
        // halves are measured from below.
        g.Attach(MakeBitmap(32, 32, 0, 0, 255));
        rectfill(g.bitmap, 2, 2, 9, 9, makeacol32(255, 0, 0, 255));
        g.DrawRotated(100, 100, c.angle);
        // The mean position of the red pixels stands for the marker, so single pixels lost or
        // shifted at its edge do not matter. Unturned, it covers 102 to 109 and the mean is 105,
        // left of and above 116.
        int sumX = 0, sumY = 0, count = 0;
        // A corner is about 22.6 pixels from the centre, so a turned picture stays within 93 to
        // 139 at any angle and this window holds all of it.
        for (int y = 90; y < 142; ++y)
            for (int x = 90; x < 142; ++x)
                if (Pixel(Back(), x, y) == Rgba32(255, 0, 0, 255)) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        // The marker has 64 pixels; more than 40 leaves room for edge losses. It also keeps the
        // divisions below from dividing by zero.
        ASSERT_GT(count, 40);
        EXPECT_EQ(sumX / count >= 116, c.right);
        EXPECT_EQ(sumY / count >= 116, c.bottom);
    }
}

TEST_F(GraphicTest, EmptySurfacesAndAMissingBackBufferDrawNothing)
{
    // No picture was attached, so each call has to cope with a null bitmap: sizes read as 0 and
    // the rest does nothing.
    ClientGraphic empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    empty.Draw(0, 0);
    empty.DrawRegion(0, 0, 0, 0, 10, 10);
    empty.DrawRotated(0, 0, 45.0f);
    empty.Scroll(1, 1);
    empty.FlipBoth();
    empty.ReplaceColor(0, 0, 0);
    empty.ApplyMaskAlpha();
    empty.Release();

    ClientGraphic g;
    MakePattern(g, 4, 4);
    // The pointer is kept and put back by hand, because Back() and the teardown need the real
    // buffer again.
    BITMAP* saved = BackBuffer->bitmap;
    BackBuffer->bitmap = nullptr;
    g.Draw(0, 0);
    g.DrawRegion(0, 0, 0, 0, 4, 4);
    g.DrawRotated(0, 0, 10.0f);
    BackBuffer->bitmap = saved;
    EXPECT_EQ(Pixel(Back(), 1, 0), CLEARED);
}

// --- pixel operations -----------------------------------------------------------

TEST_F(GraphicTest, ReplaceColorMatchesAllThirtyTwoBits)
{
    ClientGraphic g;
    g.Attach(create_bitmap_ex(32, 3, 1));
    // Pixels 0 and 1 are both black and differ only in alpha; pixel 2 is one step of blue away.
    // Only the exact match may become the mask.
    _putpixel32(g.bitmap, 0, 0, Rgb(0, 0, 0));
    _putpixel32(g.bitmap, 1, 0, Rgba32(0, 0, 0, 255));
    _putpixel32(g.bitmap, 2, 0, Rgb(0, 0, 1));
    g.ReplaceColor(0, 0, 0);
    EXPECT_EQ(Pixel(g.bitmap, 0, 0), MASK);
    EXPECT_EQ(Pixel(g.bitmap, 1, 0), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(g.bitmap, 2, 0), Rgb(0, 0, 1));
}

TEST_F(GraphicTest, ApplyMaskAlphaMakesAllButThePureMaskOpaque)
{
    ClientGraphic g;
    g.Attach(create_bitmap_ex(32, 3, 1));
    _putpixel32(g.bitmap, 0, 0, MASK);
    // Has the mask's red, green and blue but an alpha of 9, so it is a colour and must end as
    // opaque magenta, which masked drawing does show.
    _putpixel32(g.bitmap, 1, 0, Rgba32(255, 0, 255, 9));
    _putpixel32(g.bitmap, 2, 0, Rgb(1, 2, 3));
    g.ApplyMaskAlpha();
    EXPECT_EQ(Pixel(g.bitmap, 0, 0), MASK);
    EXPECT_EQ(Pixel(g.bitmap, 1, 0), Rgba32(255, 0, 255, 255));
    EXPECT_EQ(Pixel(g.bitmap, 2, 0), Rgba32(1, 2, 3, 255));
}

TEST_F(GraphicTest, ClearAndCopyMaskFrom)
{
    ClientGraphic g, mask;
    g.Attach(create_bitmap_ex(32, 3, 2));
    g.Clear(10, 20, 30, 40);
    EXPECT_EQ(Pixel(g.bitmap, 2, 1), Rgba32(10, 20, 30, 40));

    mask.Attach(MakeBitmap(2, 2, 5, 5, 5));  // smaller: only the overlap counts
    _putpixel32(mask.bitmap, 1, 1, MASK);
    // Only the mask's transparent pixels are carried over. At (0, 0) the mask holds a colour, so g
    // keeps its own, and column 2 lies outside the 2 x 2 mask and is not touched.
    g.CopyMaskFrom(&mask);
    EXPECT_EQ(Pixel(g.bitmap, 1, 1), MASK);
    EXPECT_EQ(Pixel(g.bitmap, 0, 0), Rgba32(10, 20, 30, 40));
    EXPECT_EQ(Pixel(g.bitmap, 2, 1), Rgba32(10, 20, 30, 40));
}

TEST_F(GraphicTest, CopyFromMakesAThirtyTwoBitCopy)
{
    ClientGraphic source, copy;
    source.Attach(create_bitmap_ex(24, 5, 3));
    clear_to_color(source.bitmap, makecol24(9, 8, 7));
    // The target already holds a picture, which the copy has to replace.
    copy.Attach(MakeBitmap(1, 1, 0, 0, 0));

    EXPECT_TRUE(copy.CopyFrom(&source));
    EXPECT_EQ(bitmap_color_depth(copy.bitmap), 32);
    EXPECT_EQ(copy.GetWidth(), 5);
    EXPECT_EQ(copy.GetHeight(), 3);
    // A 24-bit source has no alpha to give, so the copy equals the plain Rgb value and not an
    // opaque one.
    EXPECT_EQ(Pixel(copy.bitmap, 4, 2), Rgb(9, 8, 7));
    EXPECT_NE(copy.bitmap, source.bitmap);

    ClientGraphic empty;
    // A failed copy leaves the target empty, not with its former picture. It then gets a new one,
    // so that the null source can show the same.
    EXPECT_FALSE(copy.CopyFrom(&empty));
    EXPECT_EQ(copy.bitmap, nullptr);
    copy.Attach(MakeBitmap(1, 1, 0, 0, 0));
    EXPECT_FALSE(copy.CopyFrom(nullptr));
    EXPECT_EQ(copy.bitmap, nullptr);
}

// Mirroring must not leave the unmirrored pixel where the mirror is clear.
TEST_F(GraphicTest, FlipsMirrorThePictureIncludingTransparentPixels)
{
    const uint32_t A = Rgba32(1, 0, 0, 255), B = Rgba32(2, 0, 0, 255), C = Rgba32(3, 0, 0, 255);
    // The picture is A, mask over B, C. Flipped sideways it reads mask, A over C, B; upside down
    // B, C over A, mask; both ways C, B over mask, A.
    auto make = [&](ClientGraphic& g) {
        g.Attach(create_bitmap_ex(32, 2, 2));
        _putpixel32(g.bitmap, 0, 0, A);
        _putpixel32(g.bitmap, 1, 0, MASK);
        _putpixel32(g.bitmap, 0, 1, B);
        _putpixel32(g.bitmap, 1, 1, C);
    };
    ClientGraphic h, v, both;
    make(h);
    make(v);
    make(both);
    h.FlipHorizontal();
    v.FlipVertical();
    both.FlipBoth();
    EXPECT_EQ(Pixel(h.bitmap, 0, 0), MASK);
    EXPECT_EQ(Pixel(h.bitmap, 1, 0), A);
    EXPECT_EQ(Pixel(h.bitmap, 0, 1), C);
    EXPECT_EQ(Pixel(v.bitmap, 0, 0), B);
    EXPECT_EQ(Pixel(v.bitmap, 1, 0), C);
    EXPECT_EQ(Pixel(v.bitmap, 1, 1), MASK);
    EXPECT_EQ(Pixel(both.bitmap, 0, 0), C);
    EXPECT_EQ(Pixel(both.bitmap, 0, 1), MASK);
    EXPECT_EQ(Pixel(both.bitmap, 1, 1), A);
}

TEST_F(GraphicTest, ScrollWrapsAroundBothEdges)
{
    struct Case {
        int w, h, dx, dy;
    };
    // Shifts larger than the picture and negative ones are included: 5 columns on a width of 4
    // must act like 1.
    const Case cases[] = {{4, 1, -1, 0}, {4, 1, 5, 0}, {3, 2, 1, 1}, {3, 2, -4, 3}, {5, 4, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " by " << c.dx << "," << c.dy);
        ClientGraphic g;
        MakePattern(g, c.w, c.h);
        g.Scroll(c.dx, c.dy);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // In C++ the remainder keeps the sign of the left side, so the width is added once
                // more. For x = 0, dx = -4 and w = 3: -4 % 3 = -1, plus 3 is 2.
                int tx = ((x + c.dx) % c.w + c.w) % c.w;
                int ty = ((y + c.dy) % c.h + c.h) % c.h;
                EXPECT_EQ(Pixel(g.bitmap, tx, ty), Rgba32(x * 10, y * 10, 7, 255));
            }
    }
    // The stated case: column 1 goes to column 0 and column 0 to column 3.
    ClientGraphic g;
    MakePattern(g, 4, 1);
    g.Scroll(-1, 0);
    EXPECT_EQ(Pixel(g.bitmap, 0, 0), Rgba32(10, 0, 7, 255));
    EXPECT_EQ(Pixel(g.bitmap, 3, 0), Rgba32(0, 0, 7, 255));
}

// --- the flickering line ----------------------------------------------------------

TEST_F(GraphicTest, DrawLineWritesOnePixelPerStepOnTheRow)
{
    BackBuffer->DrawLine(10, 10, 20, 10, GREEN_LINE);
    // Both ends belong to the line, so 10 to 20 gives 11 pixels. The loop looks one further on
    // each side to catch an overrun.
    for (int x = 9; x <= 21; ++x) {
        uint32_t p = Pixel(Back(), x, 10);
        if (x == 9 || x == 21) {
            EXPECT_EQ(p, CLEARED) << x;
            continue;
        }
        EXPECT_EQ(geta32(p), 255) << x;
        EXPECT_EQ(getr32(p), 0) << x;
        EXPECT_EQ(getb32(p), 0) << x;
        EXPECT_GE(getg32(p), 75) << x;
        EXPECT_LE(getg32(p), 254) << x;
    }
    EXPECT_EQ(Pixel(Back(), 15, 9), CLEARED);
    EXPECT_EQ(Pixel(Back(), 15, 11), CLEARED);
}

TEST_F(GraphicTest, DrawLineGreenStaysBetween75And254)
{
    // A fixed seed makes the values of rand repeat from run to run.
    srand(12345);
    BackBuffer->DrawLine(0, 300, 799, 300, GREEN_LINE);
    // 75 to 254 allows 180 different values; more than 100 of them in 800 pixels shows a real
    // spread.
    std::set<int> seen;
    for (int x = 0; x < 800; ++x) {
        int g = getg32(Pixel(Back(), x, 300));
        ASSERT_GE(g, 75) << x;
        ASSERT_LE(g, 254) << x;
        seen.insert(g);
    }
    EXPECT_EQ(seen.count(75), 1u);  // everything drawn below 75 is raised to 75
    EXPECT_GT(seen.size(), 100u);   // and the rest flickers
}

TEST_F(GraphicTest, DrawLineSteppingAndRefusals)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    };
    // In the second case dx is 4 and the sum grows by 3: 3 stays, 6 steps and leaves 2, 5 steps
    // and leaves 1, 4 does not exceed 4. In the third the sum is 1 at once, so x moves and -2
    // remains; then -1 and 0 are not positive. A start outside the picture refuses the whole line,
    // even when part of it would be visible; an end outside only cuts it.
    const Case cases[] = {
        {"x longer: y moves only when the sum exceeds dx", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"x longer, steep enough to step", 0, 0, 4, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},
        {"y longer: x moves as soon as the sum is positive", 0, 0, 1, 3, {{0, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {"backwards", 5, 5, 2, 5, {{5, 5}, {4, 5}, {3, 5}, {2, 5}}},
        {"start left of the screen", -5, 10, 20, 10, {}},
        {"both ends off the screen", -5, 10, 900, 10, {}},
        {"start below the screen", 10, 600, 10, 0, {}},
        {"both above the screen", 10, -1, 20, -3, {}},
        {"stops at the right edge", 797, 0, 810, 0, {{797, 0}, {798, 0}, {799, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBackBuffer();
        BackBuffer->DrawLine(c.x1, c.y1, c.x2, c.y2, GREEN_LINE);
        std::vector<std::pair<int, int>> drawn;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (Pixel(Back(), x, y) != CLEARED)
                    drawn.push_back({x, y});
        std::vector<std::pair<int, int>> want = c.pixels;
        // The scan above collects pixels row by row, so the wanted list is put in the same order.
        // This lets the cases list pixels in drawing order, as the backwards one does.
        std::sort(want.begin(), want.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        EXPECT_EQ(drawn, want);
    }
}

// A line on a picture smaller than the screen stops at the picture's edge.
TEST_F(GraphicTest, DrawLineOnASmallPictureStaysInside)
{
    ClientGraphic small;
    small.Attach(MakeBitmap(20, 10, 0, 0, 0));
    const uint8_t white[3] = {255, 255, 255};
    // From (15, 5) the line may reach column 19, and the downward one from (5, 5) row 9. Column 14
    // lies before the first line's start and must stay clear.
    small.DrawLine(15, 5, 700, 5, white);
    small.DrawLine(5, 5, 5, 500, white);
    EXPECT_NE(Pixel(small.bitmap, 19, 5), CLEARED);
    EXPECT_NE(Pixel(small.bitmap, 5, 9), CLEARED);
    EXPECT_EQ(Pixel(small.bitmap, 14, 5), CLEARED);
}

// --- release ------------------------------------------------------------------------

TEST_F(GraphicTest, ReleaseAfterShutdownOnlyWarnsOnce)
{
    const std::string warning =
        "WARNING: ClientGraphic::Release() called after Allegro shutdown. It is possible that global "
        "script object are still referencing native graphics objects. Be sure to free all global "
        "objects in the onShutdown() function!";
    // Created with new so that the destructor can be run while the flag is set.
    auto* g = new ClientGraphic();
    BITMAP* bmp = MakeBitmap(2, 2, 1, 2, 3);
    g->Attach(bmp);
    ClientGraphic empty;

    testing::internal::CaptureStdout();
    AllegroShutDown = true;
    g->Release();
    EXPECT_EQ(Count(Log(), warning), 1u);
    // The picture stays attached and alive, since Allegro may no longer be asked to free it.
    EXPECT_EQ(g->bitmap, bmp);
    delete g;  // the destructor releases once more: one more line, nothing freed
    empty.Release();
    // Cleared before empty goes out of scope and before TearDown, whose releases must be ordinary
    // ones.
    AllegroShutDown = false;
    testing::internal::GetCapturedStdout();

    // One line from g->Release(), one from its destructor, one from the explicit release of the
    // empty surface. An explicit call warns even without a picture.
    EXPECT_EQ(Count(Log(), warning), 3u);
    EXPECT_EQ(Pixel(bmp, 1, 1), Rgba32(1, 2, 3, 255));  // still alive
    destroy_bitmap(bmp);
}

// The ordered shutdown frees the loaded pictures before Allegro goes down; the
// surfaces themselves die at process exit. Only one still holding a picture
// then is a late release.
TEST_F(GraphicTest, OnlyASurfaceStillHoldingAPictureWarnsWhenItDiesAfterShutdown)
{
    const std::string warning = "ClientGraphic::Release() called after Allegro shutdown";
    auto* freedInOrder = new ClientGraphic();
    freedInOrder->Attach(MakeBitmap(2, 2, 1, 2, 3));
    freedInOrder->Release();
    // Unlike an explicit Release(), the destructor of a surface without a picture stays silent.
    auto* neverLoaded = new ClientGraphic();
    auto* late = new ClientGraphic();
    BITMAP* bmp = MakeBitmap(2, 2, 1, 2, 3);
    late->Attach(bmp);

    testing::internal::CaptureStdout();
    AllegroShutDown = true;
    delete freedInOrder;
    delete neverLoaded;
    EXPECT_EQ(Count(Log(), warning), 0u);
    delete late;
    AllegroShutDown = false;
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(Count(Log(), warning), 1u);
    destroy_bitmap(bmp);
}

TEST_F(GraphicTest, ReleasingTheScreenSurfaceDetachesWithoutDestroying)
{
    BITMAP* fakeScreen = MakeBitmap(8, 8, 4, 5, 6);
    // Being the global ScreenGraphic is what marks this surface's picture as not its own to free.
    ScreenGraphic = new ClientGraphic();
    ScreenGraphic->Attach(fakeScreen);
    ScreenGraphic->Release();
    EXPECT_EQ(ScreenGraphic->bitmap, nullptr);
    // Attached again so that the destructor's release is tested as well as the explicit one.
    ScreenGraphic->Attach(fakeScreen);
    delete ScreenGraphic;
    // The global must not keep pointing at the deleted object when TearDown resets the graphics
    // state.
    ScreenGraphic = nullptr;
    EXPECT_EQ(Pixel(fakeScreen, 7, 7), Rgba32(4, 5, 6, 255));
    destroy_bitmap(fakeScreen);  // a second free would be caught by the sanitizer build

    ClientGraphic owned;
    owned.Attach(MakeBitmap(2, 2, 0, 0, 0));
    owned.Release();
    EXPECT_EQ(owned.bitmap, nullptr);
}

// Without a display driver no mode can be set; the banner is printed first.
TEST_F(GraphicTest, StartGraphicsFailsWithoutAGraphicsDriver)
{
    StartupSettings settings;
    testing::internal::CaptureStdout();
    EXPECT_EQ(StartGraphics(settings), 1);
    std::string out = testing::internal::GetCapturedStdout();
    // allegro_id is the library's own version string, so the expected text follows the Allegro
    // that is linked.
    EXPECT_EQ(out, std::string("Starting ") + allegro_id + " 5/19/2011 graphics handler\n");
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.colourDepth, 32);
    EXPECT_FALSE(CloseButtonPressed());
}

TEST_F(GraphicTest, PointPrintsItsCoordinates)
{
    // x: 3 + 1 - 0 = 4; y: 9 + 1 - 14 = -4.
    Point p(3, 9);
    p.Add(Point(1, 1));
    p.Subtract(0, 14);
    testing::internal::CaptureStdout();
    p.Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(4, -4)\n");
}
