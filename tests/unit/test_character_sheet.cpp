// The character sheet drawn by real main-loop passes on the manual clock: the
// crew member chosen with a digit key, opened with I, every text in its place
// and colour variant, and the portrait at its size.
#include <gtest/gtest.h>

#include <allegro.h>

#include "app/main_loop.h"
#include "engine/images.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "support/game_world.h"

namespace {

// A font sheet whose every pixel is unique (its colour encodes x and y), so a
// glyph blitted from the wrong place or colour variant shows.
int SheetColour(int x, int y) { return makecol32(x & 0xff, y, 1 + (x >> 8)); }

class CharacterSheetTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();
        FillGlyphRects(Images[IMAGE_FONTS]);
        BITMAP* sheet = create_bitmap_ex(32, 300, 256);
        for (int y = 0; y < sheet->h; ++y)
            for (int x = 0; x < sheet->w; ++x)
                _putpixel32(sheet, x, y, SheetColour(x, y));
        Images[IMAGE_FONTS].Attach(sheet);
        Images[IMAGE_PICTURES].Attach(create_bitmap_ex(32, 600, 80));
        clear_to_color(Images[IMAGE_PICTURES].bitmap, makecol32(10, 200, 30));
    }
    void TearDown() override
    {
        Images[IMAGE_FONTS].Release();
        Images[IMAGE_PICTURES].Release();
        GameWorldTest::TearDown();
    }

    // One main-loop pass ms after the previous clock reading.
    void PassAfter(uint32_t ms)
    {
        AdvanceManualClock(ms);
        RunMainLoopPass();
    }

    // Presses key for exactly one pass.
    void TapAfter(uint32_t ms, int vk)
    {
        PressKey(vk);
        PassAfter(ms);
        ReleaseKey(vk);
    }

    // Every pixel of each glyph of text, left-aligned at (x, y), comes from
    // colour variant colour of the sheet.
    void ExpectText(const char* text, int x, int y, int colour)
    {
        int px = x;
        for (const char* c = text; *c; ++c) {
            const SheetRect& g = GlyphRects[*c - GLYPH_FIRST];
            for (int j = 0; j < g.Height(); ++j)
                for (int i = 0; i < g.Width(); ++i)
                    ASSERT_EQ(Pixel(BackBuffer->bitmap, px + i, y + j),
                              uint32_t(SheetColour(g.left + i, g.top + 36 * colour + j)))
                        << "'" << *c << "' of \"" << text << "\" at (" << px + i << ", " << y + j << ")";
            px += g.Width();
        }
    }
};

}  // namespace

TEST_F(CharacterSheetTest, JornTavisSheetShowsHp39AndComputer80)
{
    TapAfter(0, VKEY_0 + 2);
    TapAfter(201, VKEY_I);
    ASSERT_EQ(GameState, STATE_CHARACTER_SHEET);
    PassAfter(10);  // a full pass in state 8 draws the sheet

    ExpectText("NAME:", 75, 10, 4);
    ExpectText("JORN TAVI", 130, 10, 2);
    ExpectText("HP:", 75, 30, 4);
    ExpectText("39", 130, 30, 2);
    ExpectText("ATTRIBUTES", 5, 100, 4);
    ExpectText("COMPUTER:", 5, 320, 4);
    ExpectText("80", 130, 320, 2);
    ExpectText("WILL POWER:", 5, 240, 4);
    ExpectText("16", 130, 240, 2);
    ExpectText("TELEPATHY:", 5, 420, 4);
    ExpectText("0", 130, 420, 2);
    // The portrait (58 x 75) at (10, 10), nothing beyond it.
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 10, 84), uint32_t(makecol32(10, 200, 30)));
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 67, 10), uint32_t(makecol32(10, 200, 30)));
    EXPECT_NE(Pixel(BackBuffer->bitmap, 68, 10), uint32_t(makecol32(10, 200, 30)));
    EXPECT_NE(Pixel(BackBuffer->bitmap, 10, 85), uint32_t(makecol32(10, 200, 30)));
}
