// Bitmap-font text and the FreeType font handler.
#include "engine/text.h"

#include <allegro.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/graphic.h"
#include "engine/sheet_geometry.h"
#include "engine/text_cache.h"

SheetRect GlyphRects[GLYPH_COUNT];

namespace {

// The sheet every text is drawn from: the image set's font sheet, handed
// over with the glyph table.
ClientGraphic* FontSheet = nullptr;

FT_Library FontLibrary = nullptr;

constexpr int SCREEN_RIGHT = 800;
constexpr int SCREEN_BOTTOM = 600;
constexpr int LINE_HEIGHT = 13;
constexpr int DOTS_MARGIN = 40;     // the last 40 pixels of a box's last line

bool HasGlyph(unsigned char c) { return c >= GLYPH_FIRST && c <= GLYPH_LAST; }

int GlyphWidth(unsigned char c)
{
    if (!HasGlyph(c))
        return 0;
    return GlyphRects[c - GLYPH_FIRST].Width();
}

// Width of the word from i to its end.
int RestOfWord(const unsigned char* text, int i, int n)
{
    int w = 0;
    for (int j = i; j < n && text[j] > ' '; ++j)
        w += GlyphWidth(text[j]);
    return w;
}

// Wrapping decides on the width of the glyph at i plus the rest of its word
// from i on (so the glyph at i counts twice); 0 at a space or control
// character. The rest of the word is measured once at its first glyph and
// then shrinks glyph by glyph, rather than measured again at every glyph.
class WrapMeasure {
public:
    int At(const unsigned char* text, int i, int n)
    {
        if (text[i] <= ' ')
            return 0;
        if (i == 0 || text[i - 1] <= ' ')
            rest = RestOfWord(text, i, n);
        int glyph = GlyphWidth(text[i]);
        int w = glyph + rest;
        rest -= glyph;
        return w;
    }

private:
    int rest = 0;
};

int CentredStart(const unsigned char* text, int n, int right)
{
    int sum = 0;
    for (int i = 0; i < n && HasGlyph(text[i]); ++i)
        sum += GlyphWidth(text[i]);
    return (right >> 1) - (sum >> 1);
}

}  // namespace

// Texts kept in the text cache were laid out with the glyph table, so the
// cache starts empty with it (and gets its cells, at load time).
void FillGlyphRects(ClientGraphic& fontSheet)
{
    FontSheet = &fontSheet;
    std::copy(std::begin(GLYPH_TABLE), std::end(GLYPH_TABLE), GlyphRects);
    PrepareTextCache();
}

int StartFonts()
{
    printf("Starting FreeType %d.%d.%d font handler\n", 2, 3, 9);
    fflush(stdout);
    return FT_Init_FreeType(&FontLibrary);
}

void ShutdownFonts()
{
    if (FontLibrary)
        FT_Done_FreeType(FontLibrary);
    FontLibrary = nullptr;
}

namespace {

// Lays out text as DrawText does and hands each glyph's sheet rectangle and
// place to copy(sx, sy, dx, dy, w, h), then tells placed(i, dotted, glyph box)
// that character i was put down, as itself or as a dot, and where, before the
// screen's right and bottom edges clip it; returns DrawText's result.
struct NoPlacement {
    void operator()(int, bool, const SheetRect&) const {}
};

template <class Copy, class Placed = NoPlacement>
int LayOutText(const unsigned char* s, int n, int x, int y, int width, int height, int align, int colour, Copy&& copy,
               Placed&& placed = Placed{})
{
    int right = width != 0 ? x + width : 0;
    int bottom = height != 0 ? y + height : 0;
    int px = align == ALIGN_CENTRE ? CentredStart(s, n, right) : x;
    int py = y;
    int colourOffset = colour >= 1 && colour < FONT_COLOUR_VARIANTS ? FONT_COLOUR_STRIDE * colour : 0;

    WrapMeasure wrap;

    for (int i = 0; i < n; ++i) {
        if (align == ALIGN_WRAP) {
            int w = wrap.At(s, i, n);
            if ((right != 0 && px + w >= right) || px + w > SCREEN_RIGHT) {
                px = x;
                py += LINE_HEIGHT;
            }
        }

        // Whatever falls in the last 40 pixels of the box's last line is a dot.
        unsigned char glyph = s[i];
        if (bottom != 0 && bottom - py <= LINE_HEIGHT && right != 0 && right - px < DOTS_MARGIN)
            glyph = '.';
        else if (!HasGlyph(glyph))
            continue;
        SheetRect src = GlyphRects[glyph - GLYPH_FIRST];

        if (px < 0) {
            src.left += -px;
            px = 0;
        }
        if (py < 0) {
            src.top += -py;
            py = 0;
        }
        if ((right != 0 && px > right) || (bottom != 0 && py > bottom))
            break;

        int nextX = px + src.Width();
        const SheetRect unclipped{px, py, nextX, py + src.Height()};
        if (nextX > SCREEN_RIGHT)
            src.right -= nextX - SCREEN_RIGHT;
        if (py + 12 > SCREEN_BOTTOM)
            src.bottom -= py + 12 - SCREEN_BOTTOM;
        src.top += colourOffset;
        src.bottom += colourOffset;
        copy(src.left, src.top, px, py, src.Width(), src.Height());
        placed(i, glyph != s[i], unclipped);
        px = nextX;
    }
    return py + 12;
}

// The glyphs of the text being put into the text cache; a text has at most
// one glyph per character.
GlyphCopy RecordedGlyphs[TEXT_CACHE_MAX_LENGTH];

}  // namespace

int DrawText(const char* text, int x, int y, int width, int height, int align, int colour)
{
    if (!text)
        return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int n = static_cast<int>(strlen(text));
    if (n == 0)
        return 0;
    BITMAP* sheet = FontSheet ? FontSheet->bitmap : nullptr;
    BITMAP* target = BackBuffer ? BackBuffer->bitmap : nullptr;
    const uint64_t serial = FontSheet && FontSheet->opaque ? FontSheet->pictureSerial : 0;
    const TextKey key{text, n, x, y, width, height, align, colour, serial};

    if (!TextCacheable(key, sheet, target))
        return LayOutText(s, n, x, y, width, height, align, colour, [&](int sx, int sy, int dx, int dy, int w, int h) {
            if (sheet && target)
                CopyRect(sheet, target, sx, sy, dx, dy, w, h);
        });

    int result = 0;
    if (DrawCachedText(key, target, result))
        return result;
    int count = 0;
    result = LayOutText(s, n, x, y, width, height, align, colour,
                        [&](int sx, int sy, int dx, int dy, int w, int h) { RecordedGlyphs[count++] = {sx, sy, dx, dy, w, h}; });
    if (!CacheText(key, sheet, target, RecordedGlyphs, count, result))
        for (int i = 0; i < count; ++i) {
            const GlyphCopy& c = RecordedGlyphs[i];
            CopyRect(sheet, target, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        }
    return result;
}

TextExtent MeasureText(const char* text, int x, int y, int width, int height, int align)
{
    TextExtent e;
    if (!text || !*text)
        return e;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int n = static_cast<int>(strlen(text));
    int placedCount = 0;
    int lastTop = 0;
    auto placed = [&](int i, bool dotted, const SheetRect& box) {
        // A new line that starts right after a letter has cut a word in two:
        // the wrap counts the glyph it stands at twice, so a word that just
        // fits can still be split.
        if (placedCount > 0 && box.top > lastTop && i > 0 && s[i - 1] != ' ')
            ++e.brokenWords;
        lastTop = box.top;
        if (placedCount == 0) {
            e.left = box.left;
            e.top = box.top;
            e.right = box.right;
            e.bottom = box.bottom;
        }
        e.left = std::min(e.left, box.left);
        e.top = std::min(e.top, box.top);
        e.right = std::max(e.right, box.right);
        e.bottom = std::max(e.bottom, box.bottom);
        ++placedCount;
        e.dotted += dotted;
    };
    LayOutText(s, n, x, y, width, height, align, 0, [](int, int, int, int, int, int) {}, placed);
    // A dot stands in for any character, so every character with a glyph is
    // counted; a character without one is never drawn, box or no box.
    int drawable = 0;
    for (int i = 0; i < n; ++i)
        drawable += HasGlyph(s[i]);
    e.dropped = std::max(0, drawable - placedCount);
    return e;
}

// Measured on the constant table, which GlyphRects copies, so that a text can
// be measured before the fonts are started (the end-to-end tests place
// centred names with it from their own process).
int TextWidth(const char* text)
{
    int w = 0;
    for (const char* c = text; c && *c; ++c) {
        auto ch = static_cast<unsigned char>(*c);
        if (HasGlyph(ch))
            w += GLYPH_TABLE[ch - GLYPH_FIRST].Width();
    }
    return w;
}
