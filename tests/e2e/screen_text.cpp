/*
 * Works out which pixels a string leaves on the screen and compares them with a screen grab.
 * Strings are walked through GlyphFor, which gives a character's rectangle in variant 0; the
 * colour is added as a vertical offset and the glyph's width moves the pen. ReadNumberAfter builds
 * on TextShown by trying digits until one matches. FontSheetFor may add a file to the options, so
 * it has to run before the game is started with them.
 */
#include "screen_text.h"

#include <cstdio>

namespace e2e {

namespace {

constexpr int SHEET_WIDTH = 280;
constexpr int SHEET_HEIGHT = FONT_VARIANT_STEP * FONT_VARIANTS;

}  // namespace

bool GlyphFor(char c, SheetRect* rect)
{
    int code = static_cast<unsigned char>(c);
    // On false rect keeps its old value, so callers must test the result before using it.
    if (code < GLYPH_FIRST || code > GLYPH_LAST)
        return false;
    *rect = GLYPH_TABLE[code - GLYPH_FIRST];
    return true;
}

int TextWidth(const std::string& text)
{
    int width = 0;
    SheetRect g;
    for (char c : text) {
        if (GlyphFor(c, &g))
            width += g.right - g.left;
    }
    return width;
}

int CentredTextX(const std::string& text)
{
    int width = 0;
    SheetRect g;
    for (char c : text) {
        if (!GlyphFor(c, &g))
            break;
        width += g.right - g.left;
    }
    // The two halves are rounded down separately: a width of 101 gives 400 - 50 = 350, where
    // halving 800 - 101 would give 349.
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
        // Green wraps after 255, so columns 256 to 279 repeat the green of 0 to 23. Blue fits a
        // byte: with 36 rows it ends at 20 + 35 * 6 = 230.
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
    // Replaces whatever the load left in sheet, including a real sheet that was too short.
    sheet = SyntheticFontSheet();
    options.files["images/Fonts.bmp"] = EncodeBmp(sheet);
    return sheet;
}

bool TextShown(const Image& screen, const Image& sheet, const std::string& text, int x, int y, int colour,
               std::string* why)
{
    int pen = x;
    SheetRect g;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipped without moving the pen, as in TextWidth; a text without any glyph therefore
        // counts as shown.
        if (!GlyphFor(text[i], &g))
            continue;
        int sourceTop = g.top + FONT_VARIANT_STEP * colour;
        for (int dy = 0; dy < g.bottom - g.top; ++dy) {
            for (int dx = 0; dx < g.right - g.left; ++dx) {
                int sx = g.left + dx, sy = sourceTop + dy;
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
        pen += g.right - g.left;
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
    // Nine digits at most keep the result within a 32-bit int. For "-42" number goes 0, 4, 42 and
    // is negated at the end.
    for (; digits < 9; ++digits) {
        int digit = 0;
        while (digit <= 9 && !TextShown(screen, sheet, std::string(1, char('0' + digit)), pen, y, colour))
            ++digit;
        if (digit > 9)
            break;
        number = number * 10 + digit;
        pen += TextWidth(std::string(1, char('0' + digit)));
    }
    // A prefix followed by a lone '-' also ends here, with value left untouched.
    if (digits == 0)
        return false;
    *value = static_cast<int>(negative ? -number : number);
    return true;
}

bool VariantsDiffer(const Image& sheet, const std::string& text, int colourA, int colourB)
{
    SheetRect g;
    for (char c : text) {
        if (!GlyphFor(c, &g))
            continue;
        for (int y = g.top; y < g.bottom; ++y) {
            for (int x = g.left; x < g.right; ++x) {
                int ya = y + FONT_VARIANT_STEP * colourA, yb = y + FONT_VARIANT_STEP * colourB;
                // Pixels outside the sheet are skipped, so rows missing from a short sheet count
                // as no difference.
                if (sheet.Contains(x, ya) && sheet.Contains(x, yb) && sheet.At(x, ya) != sheet.At(x, yb))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace e2e
