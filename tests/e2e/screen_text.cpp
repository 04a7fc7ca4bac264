#include "screen_text.h"

#include <cstdio>

namespace e2e {

namespace {

// Glyph rectangles of character codes 32 ("space") to 93 ("]").
const GlyphRect GLYPHS[62] = {
    {0, 0, 6, 11},       // space
    {105, 18, 108, 31},  // !
    {242, 18, 248, 30},  // "
    {122, 18, 130, 30},  // #
    {132, 18, 141, 30},  // $
    {141, 18, 155, 30},  // %
    {155, 18, 167, 30},  // &
    {238, 18, 242, 30},  // '
    {176, 18, 180, 30},  // (
    {180, 18, 185, 30},  // )
    {168, 18, 175, 30},  // *
    {192, 18, 200, 30},  // +
    {219, 18, 223, 30},  // ,
    {186, 18, 191, 30},  // -
    {224, 18, 228, 30},  // .
    {248, 18, 253, 30},  // /
    {94, 18, 104, 30},   // 0
    {2, 18, 6, 30},      // 1
    {8, 18, 18, 30},     // 2
    {18, 18, 28, 30},    // 3
    {28, 18, 39, 30},    // 4
    {39, 18, 50, 30},    // 5
    {51, 18, 61, 30},    // 6
    {61, 18, 71, 30},    // 7
    {72, 18, 82, 30},    // 8
    {83, 18, 93, 30},    // 9
    {229, 18, 233, 30},  // :
    {234, 18, 238, 30},  // ;
    {259, 18, 266, 30},  // <
    {201, 18, 209, 30},  // =
    {259, 18, 266, 30},  // >
    {209, 18, 218, 30},  // ?
    {109, 18, 120, 30},  // at sign
    {6, 0, 18, 11},      // A
    {18, 0, 28, 11},     // B
    {29, 0, 38, 11},     // C
    {38, 0, 48, 11},     // D
    {49, 0, 58, 11},     // E
    {58, 0, 67, 11},     // F
    {67, 0, 77, 11},     // G
    {78, 0, 88, 11},     // H
    {89, 0, 92, 11},     // I
    {92, 0, 101, 11},    // J
    {102, 0, 111, 11},   // K
    {112, 0, 120, 11},   // L
    {120, 0, 134, 11},   // M
    {134, 0, 145, 11},   // N
    {146, 0, 156, 11},   // O
    {157, 0, 167, 11},   // P
    {168, 0, 178, 11},   // Q
    {179, 0, 189, 11},   // R
    {190, 0, 199, 11},   // S
    {199, 0, 209, 11},   // T
    {209, 0, 219, 11},   // U
    {219, 0, 229, 11},   // V
    {229, 0, 243, 11},   // W
    {243, 0, 253, 11},   // X
    {253, 0, 263, 11},   // Y
    {264, 0, 274, 11},   // Z
    {176, 18, 180, 30},  // [
    {253, 18, 259, 30},  // backslash
    {180, 18, 185, 30},  // ]
};

constexpr int SHEET_WIDTH = 280;
constexpr int SHEET_HEIGHT = FONT_VARIANT_STEP * FONT_VARIANTS;

}  // namespace

bool GlyphFor(char c, GlyphRect* rect)
{
    int code = static_cast<unsigned char>(c);
    if (code < 32 || code > 93)
        return false;
    *rect = GLYPHS[code - 32];
    return true;
}

int TextWidth(const std::string& text)
{
    int width = 0;
    GlyphRect g;
    for (char c : text) {
        if (GlyphFor(c, &g))
            width += g.x2 - g.x1;
    }
    return width;
}

int CentredTextX(const std::string& text)
{
    int width = 0;
    GlyphRect g;
    for (char c : text) {
        if (!GlyphFor(c, &g))
            break;
        width += g.x2 - g.x1;
    }
    return (800 >> 1) - (width >> 1);
}

// Red tells the variant, green the sheet column, blue the row within the
// variant: a glyph copied from a wrong place or variant shows at once.
Image SyntheticFontSheet()
{
    Image sheet(SHEET_WIDTH, SHEET_HEIGHT);
    for (int y = 0; y < SHEET_HEIGHT; ++y) {
        int variant = y / FONT_VARIANT_STEP;
        int row = y % FONT_VARIANT_STEP;
        for (int x = 0; x < SHEET_WIDTH; ++x)
            sheet.Set(x, y,
                      {static_cast<uint8_t>(30 + 30 * variant), static_cast<uint8_t>(x & 0xff),
                       static_cast<uint8_t>(20 + row * 6)});
    }
    return sheet;
}

Image FontSheetFor(GameOptions& options)
{
    Image sheet;
    if (options.dataFolders && LoadBmp(GameDir() + "/images/Fonts.bmp", &sheet) &&
        sheet.Height() >= FONT_VARIANT_STEP * (FONT_VARIANTS - 1) + 31)
        return sheet;
    sheet = SyntheticFontSheet();
    options.files["images/Fonts.bmp"] = EncodeBmp(sheet);
    return sheet;
}

bool TextShown(const Image& screen, const Image& sheet, const std::string& text, int x, int y, int colour,
               std::string* why)
{
    int pen = x;
    GlyphRect g;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!GlyphFor(text[i], &g))
            continue;
        int sourceTop = g.y1 + FONT_VARIANT_STEP * colour;
        for (int dy = 0; dy < g.y2 - g.y1; ++dy) {
            for (int dx = 0; dx < g.x2 - g.x1; ++dx) {
                int sx = g.x1 + dx, sy = sourceTop + dy;
                int px = pen + dx, py = y + dy;
                if (!sheet.Contains(sx, sy) || !screen.Contains(px, py)) {
                    if (why)
                        *why = "glyph outside the sheet or the screen";
                    return false;
                }
                if (screen.At(px, py) != sheet.At(sx, sy)) {
                    if (why) {
                        char text2[160];
                        std::snprintf(text2, sizeof text2, "char %zu '%c' at (%d, %d): screen %s, sheet (%d, %d) %s", i,
                                      text[i], px, py, ToString(screen.At(px, py)).c_str(), sx, sy,
                                      ToString(sheet.At(sx, sy)).c_str());
                        *why = text2;
                    }
                    return false;
                }
            }
        }
        pen += g.x2 - g.x1;
    }
    return true;
}

bool ReadNumberAfter(const Image& screen, const Image& sheet, const std::string& prefix, int x, int y, int colour,
                     int* value)
{
    if (!TextShown(screen, sheet, prefix, x, y, colour))
        return false;
    int pen = x + TextWidth(prefix);
    bool negative = TextShown(screen, sheet, "-", pen, y, colour);
    if (negative)
        pen += TextWidth("-");
    long number = 0;
    int digits = 0;
    for (; digits < 9; ++digits) {
        int digit = 0;
        while (digit <= 9 && !TextShown(screen, sheet, std::string(1, char('0' + digit)), pen, y, colour))
            ++digit;
        if (digit > 9)
            break;
        number = number * 10 + digit;
        pen += TextWidth(std::string(1, char('0' + digit)));
    }
    if (digits == 0)
        return false;
    *value = static_cast<int>(negative ? -number : number);
    return true;
}

bool VariantsDiffer(const Image& sheet, const std::string& text, int colourA, int colourB)
{
    GlyphRect g;
    for (char c : text) {
        if (!GlyphFor(c, &g))
            continue;
        for (int y = g.y1; y < g.y2; ++y) {
            for (int x = g.x1; x < g.x2; ++x) {
                int ya = y + FONT_VARIANT_STEP * colourA, yb = y + FONT_VARIANT_STEP * colourB;
                if (sheet.Contains(x, ya) && sheet.Contains(x, yb) && sheet.At(x, ya) != sheet.At(x, yb))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace e2e
