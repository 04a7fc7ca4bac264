// The Steam Deck's screen, 1280 x 800 fullscreen: the picture fits 1066 x
// 800 by the sharp fractional scale, and the smallest text of the game's
// font stands at least 9 pixels tall there, measured from the ink of the
// font sheet's capitals and digits.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>

#include "engine/images.h"
#include "engine/text.h"
#include "platform/present_scale.h"
#include "support/console_screen.h"

namespace {

constexpr int DECK_W = 1280, DECK_H = 800;

// The rows of a glyph's cell that hold ink: the sheet's glyphs stand on
// black, and a pixel counts once a channel is past a faint edge's level.
constexpr int INK_LEVEL = 48;

bool Inked(int pixel) { return std::max({getr32(pixel), getg32(pixel), getb32(pixel)}) > INK_LEVEL; }

int InkHeight(BITMAP* sheet, const SheetRect& r)
{
    int top = r.bottom, bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Inked(getpixel(sheet, x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return bottom > top ? bottom - top : 0;
}

class SteamDeckTest : public ConsoleTest {};

TEST_F(SteamDeckTest, ThePictureFitsSharplyAndTheSmallestTextIsNinePixelsTall)
{
    const PresentLayout fit = FitPicture(DECK_W, DECK_H, 800, 600);
    EXPECT_EQ(fit.height, 800);
    EXPECT_EQ(fit.width, 1066);
    EXPECT_FALSE(fit.exact) << "a fractional fit, drawn sharp";
    EXPECT_EQ(fit.wholeScale, 2);

    BITMAP* sheet = GetImage(IMAGE_FONTS)->bitmap;
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(InkHeight(sheet, GLYPH_TABLE[0]), 0) << "the space has no ink: the measure reads the mask";
    int smallest = 1000;
    char smallestChar = 0;
    for (int c = GLYPH_FIRST; c <= GLYPH_LAST; ++c) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit)
            continue;
        const int ink = InkHeight(sheet, GLYPH_TABLE[c - GLYPH_FIRST]);
        ASSERT_GT(ink, 0) << "no ink for " << static_cast<char>(c);
        if (ink < smallest) {
            smallest = ink;
            smallestChar = static_cast<char>(c);
        }
    }
    const double onTheDeck = smallest * static_cast<double>(fit.height) / 600.0;
    RecordProperty("smallest_ink_rows", smallest);
    std::printf("smallest letter or digit: '%c', %d rows at 800 x 600, %.2f pixels at %d x %d\n", smallestChar,
                smallest, onTheDeck, fit.width, fit.height);
    EXPECT_GE(onTheDeck, 9.0);
}

}  // namespace
