// Long texts from the text cache: pixel for pixel what drawing the glyphs
// directly gives, in a box, centred, clipped at every screen edge and by the
// target's clipping rectangle, over a background whose every pixel differs
// (so a gap between glyphs that the cache filled would show); and never a
// stale text once the text, its box or the font sheet changed.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/text.h"
#include "engine/text_cache.h"
#include "support/headless.h"

namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine();
        FillGlyphRects(Images[IMAGE_FONTS]);
        MakeSheet(0);
        expected = create_bitmap_ex(32, 800, 600);
    }
    void TearDown() override
    {
        destroy_bitmap(expected);
        Images[IMAGE_FONTS].Release();
        StopHeadlessEngine();
    }

    // A font sheet whose every pixel differs; never the mask colour, so it is
    // opaque once noted.
    void MakeSheet(int seed)
    {
        BITMAP* sheet = create_bitmap_ex(32, 300, 260);
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x)
                _putpixel32(sheet, x, y, makeacol32((x + seed) & 255, y, 1 + (x >> 8), 255));
        Images[IMAGE_FONTS].Release();
        Images[IMAGE_FONTS].Attach(sheet);
    }

    static void Background(BITMAP* b)
    {
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x)
                _putpixel32(b, x, y, makeacol32(x * 3 & 255, y & 255, 200, 255));
    }

    // Draws the call once with the sheet not yet final (directly, as before
    // there was a cache) into expected, then twice with it final (once into
    // the cache, once from it) into the back buffer; true when all agree and
    // the results match.
    bool DrawsAsDirectly(const std::string& text, int x, int y, int width, int height, int align, int colour)
    {
        ClientGraphic& font = Images[IMAGE_FONTS];
        uint64_t serial = font.pictureSerial;
        font.pictureSerial = 0;  // the cache keeps no text of an unnoted sheet
        BITMAP* back = BackBuffer->bitmap;
        BackBuffer->bitmap = expected;
        Background(expected);
        int want = DrawText(text.c_str(), x, y, width, height, align, colour);
        BackBuffer->bitmap = back;
        font.pictureSerial = serial;

        for (int pass = 0; pass < 2; ++pass) {
            Background(back);
            if (DrawText(text.c_str(), x, y, width, height, align, colour) != want)
                return false;
            for (int py = 0; py < 600; ++py)
                for (int px = 0; px < 800; ++px)
                    if (_getpixel32(back, px, py) != _getpixel32(expected, px, py))
                        return false;
        }
        return true;
    }

    BITMAP* expected = nullptr;
};

std::string LongText(int repeats)
{
    std::string text;
    for (int i = 0; i < repeats; ++i)
        text += "INCOMING TRANSMISSION FROM THE OUTER RING! 1234 ";
    return text;
}

}  // namespace

TEST_F(TextCacheTest, KeptTextsDrawExactlyAsDrawnDirectly)
{
    Images[IMAGE_FONTS].NoteMaskPixels();
    ASSERT_TRUE(Images[IMAGE_FONTS].opaque);
    struct Case {
        const char* name;
        int repeats, x, y, width, height, align, colour;
    };
    const Case cases[] = {
        {"wrapped in a box, ending in dots", 12, 221, 90, 415, 75, ALIGN_WRAP, 3},
        {"wrapped, no box bottom", 2, 65, 300, 335, 0, ALIGN_WRAP, 6},
        {"centred", 1, 0, 45, 800, 0, ALIGN_CENTRE, 1},
        {"left, past the right edge", 2, 420, 200, 0, 0, ALIGN_LEFT, 0},
        {"left, off the left edge", 1, -37, 200, 0, 0, ALIGN_LEFT, 2},
        {"above the top edge", 3, 100, -7, 300, 60, ALIGN_WRAP, 5},
        {"past the bottom edge", 3, 100, 580, 300, 60, ALIGN_WRAP, 4},
        {"too tall for a cell", 12, 221, 90, 415, 450, ALIGN_WRAP, 0},
        {"too short to keep", 0, 10, 10, 0, 0, ALIGN_LEFT, 0},
    };
    for (const Case& c : cases) {
        std::string text = c.repeats > 0 ? LongText(c.repeats) : "SHORT TEXT";
        EXPECT_TRUE(DrawsAsDirectly(text, c.x, c.y, c.width, c.height, c.align, c.colour)) << c.name;
    }

    set_clip_rect(BackBuffer->bitmap, 230, 95, 500, 140);
    set_clip_rect(expected, 230, 95, 500, 140);
    EXPECT_TRUE(DrawsAsDirectly(LongText(12), 221, 90, 415, 75, ALIGN_WRAP, 3)) << "narrow clip";
}

TEST_F(TextCacheTest, AKeptTextIsLaidOutOnceAndAChangeIsNeverDrawnStale)
{
    Images[IMAGE_FONTS].NoteMaskPixels();
    ResetTextCache();
    const std::string text = LongText(6);
    ASSERT_TRUE(DrawsAsDirectly(text, 221, 90, 415, 75, ALIGN_WRAP, 3));
    EXPECT_EQ(GetTextCacheStats().misses, 1);
    EXPECT_EQ(GetTextCacheStats().hits, 1);

    // One character, the colour, the box or the place differs.
    std::string changed = text;
    changed[40] = 'X';
    EXPECT_TRUE(DrawsAsDirectly(changed, 221, 90, 415, 75, ALIGN_WRAP, 3));
    EXPECT_TRUE(DrawsAsDirectly(text, 221, 90, 415, 75, ALIGN_WRAP, 4));
    EXPECT_TRUE(DrawsAsDirectly(text, 221, 90, 300, 75, ALIGN_WRAP, 3));
    EXPECT_TRUE(DrawsAsDirectly(text, 222, 90, 415, 75, ALIGN_WRAP, 3));
    EXPECT_EQ(GetTextCacheStats().misses, 5);

    // More texts than entries: all still right.
    for (int i = 0; i < TEXT_CACHE_ENTRIES + 3; ++i)
        ASSERT_TRUE(DrawsAsDirectly(text, 10, 10 + 20 * i, 700, 0, ALIGN_WRAP, 0)) << i;

    // A new font sheet in the same surface: its own pixels, not the old ones.
    MakeSheet(77);
    Images[IMAGE_FONTS].NoteMaskPixels();
    EXPECT_TRUE(DrawsAsDirectly(text, 221, 90, 415, 75, ALIGN_WRAP, 3));
}

// A sheet with mask pixels could not tell a glyph's magenta from a gap, and
// one not yet final could still change: both are drawn directly.
TEST_F(TextCacheTest, OnlyAFinalOpaqueSheetIsKept)
{
    ResetTextCache();
    const std::string text = LongText(6);
    EXPECT_TRUE(DrawsAsDirectly(text, 221, 90, 415, 75, ALIGN_WRAP, 3));
    EXPECT_EQ(GetTextCacheStats().misses, 0);

    _putpixel32(Images[IMAGE_FONTS].bitmap, 8, 3, MASK_COLOR_32);  // inside "A"
    Images[IMAGE_FONTS].NoteMaskPixels();
    ASSERT_FALSE(Images[IMAGE_FONTS].opaque);
    EXPECT_TRUE(DrawsAsDirectly(text, 221, 90, 415, 75, ALIGN_WRAP, 3));
    EXPECT_EQ(GetTextCacheStats().misses, 0);
    EXPECT_EQ(GetTextCacheStats().hits, 0);
}
