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
#include "engine/images.h"
#include "engine/sheet_geometry.h"
#include "engine/text_cache.h"

SheetRect GlyphRects[GLYPH_COUNT];

namespace {

FT_Library FontLibrary = nullptr;

constexpr int SCREEN_RIGHT = 800;
constexpr int SCREEN_BOTTOM = 600;
constexpr int LINE_HEIGHT = 13;
constexpr int DOTS_MARGIN = 40;     // the last 40 pixels of a box's last line

// Rectangles of colour variant 0 in the font sheet, codes 32 to 93. Capitals
// are on the top row, digits and signs on the second; "<" and ">" share a
// glyph, as do "(" "[" and ")" "]".
const SheetRect GlyphTable[GLYPH_COUNT] = {
    {0, 0, 6, 11},        // space
    {105, 18, 108, 31},   // !
    {242, 18, 248, 30},   // "
    {122, 18, 130, 30},   // #
    {132, 18, 141, 30},   // $
    {141, 18, 155, 30},   // %
    {155, 18, 167, 30},   // &
    {238, 18, 242, 30},   // '
    {176, 18, 180, 30},   // (
    {180, 18, 185, 30},   // )
    {168, 18, 175, 30},   // *
    {192, 18, 200, 30},   // +
    {219, 18, 223, 30},   // ,
    {186, 18, 191, 30},   // -
    {224, 18, 228, 30},   // .
    {248, 18, 253, 30},   // /
    {94, 18, 104, 30},    // 0
    {2, 18, 6, 30},       // 1
    {8, 18, 18, 30},      // 2
    {18, 18, 28, 30},     // 3
    {28, 18, 39, 30},     // 4
    {39, 18, 50, 30},     // 5
    {51, 18, 61, 30},     // 6
    {61, 18, 71, 30},     // 7
    {72, 18, 82, 30},     // 8
    {83, 18, 93, 30},     // 9
    {229, 18, 233, 30},   // :
    {234, 18, 238, 30},   // ;
    {259, 18, 266, 30},   // <
    {201, 18, 209, 30},   // =
    {259, 18, 266, 30},   // >
    {209, 18, 218, 30},   // ?
    {109, 18, 120, 30},   // @
    {6, 0, 18, 11},       // A
    {18, 0, 28, 11},      // B
    {29, 0, 38, 11},      // C
    {38, 0, 48, 11},      // D
    {49, 0, 58, 11},      // E
    {58, 0, 67, 11},      // F
    {67, 0, 77, 11},      // G
    {78, 0, 88, 11},      // H
    {89, 0, 92, 11},      // I
    {92, 0, 101, 11},     // J
    {102, 0, 111, 11},    // K
    {112, 0, 120, 11},    // L
    {120, 0, 134, 11},    // M
    {134, 0, 145, 11},    // N
    {146, 0, 156, 11},    // O
    {157, 0, 167, 11},    // P
    {168, 0, 178, 11},    // Q
    {179, 0, 189, 11},    // R
    {190, 0, 199, 11},    // S
    {199, 0, 209, 11},    // T
    {209, 0, 219, 11},    // U
    {219, 0, 229, 11},    // V
    {229, 0, 243, 11},    // W
    {243, 0, 253, 11},    // X
    {253, 0, 263, 11},    // Y
    {264, 0, 274, 11},    // Z
    {176, 18, 180, 30},   // [
    {253, 18, 259, 30},   // backslash
    {180, 18, 185, 30},   // ]
};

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
void FillGlyphRects()
{
    std::copy(std::begin(GlyphTable), std::end(GlyphTable), GlyphRects);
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
// place to copy(sx, sy, dx, dy, w, h); returns DrawText's result.
template <class Copy>
int LayOutText(const unsigned char* s, int n, int x, int y, int width, int height, int align, int colour, Copy&& copy)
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
        if (nextX > SCREEN_RIGHT)
            src.right -= nextX - SCREEN_RIGHT;
        if (py + 12 > SCREEN_BOTTOM)
            src.bottom -= py + 12 - SCREEN_BOTTOM;
        src.top += colourOffset;
        src.bottom += colourOffset;
        copy(src.left, src.top, px, py, src.Width(), src.Height());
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
    ClientGraphic& font = Images[IMAGE_FONTS];
    BITMAP* sheet = font.bitmap;
    BITMAP* target = BackBuffer ? BackBuffer->bitmap : nullptr;
    const TextKey key{text, n, x, y, width, height, align, colour, font.opaque ? font.pictureSerial : 0};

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
