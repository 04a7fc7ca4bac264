// Text: one routine draws every string of the game from the bitmap font sheet
// (image 2), which holds one row of capitals and one row of digits and signs
// in seven colour variants, 36 pixels apart (engine/sheet_geometry.h).
// FreeType is started and stopped as the font handler; nothing is rendered
// through it at run time.
#pragma once

#include "engine/sheet_rect.h"

class ClientGraphic;

constexpr int GLYPH_FIRST = 32;  // space
constexpr int GLYPH_LAST = 93;   // ']'
constexpr int GLYPH_COUNT = GLYPH_LAST - GLYPH_FIRST + 1;

// The glyph rectangles of colour variant 0 in the font sheet, codes 32 to 93;
// the content generator paints the sheet by them, the end-to-end tests read
// the screen by them, and FillGlyphRects copies them into GlyphRects. Capitals
// are on the top row, digits and signs on the second; "<" and ">" share a
// glyph, as do "(" "[" and ")" "]". "I" is wide enough for its serifs and "1"
// for its flag and foot, so that the two never read alike; the capital I
// stands at the end of the second row, where that room is.
inline constexpr SheetRect GLYPH_TABLE[GLYPH_COUNT] = {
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
    {0, 18, 8, 30},       // 1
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
    {266, 18, 273, 29},   // I: beside the signs, where there is room for its serifs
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

// Glyph rectangles of colour variant 0; a glyph's width is its pen advance.
extern SheetRect GlyphRects[GLYPH_COUNT];

enum TextAlign {
    ALIGN_LEFT = 0,
    ALIGN_CENTRE = 1,
    ALIGN_WRAP = 2,
};

// 0 on success, else the FreeType error.
int StartFonts();
void ShutdownFonts();
// Fills the glyph table, takes fontSheet as the sheet every text is drawn
// from, and empties the text cache (engine/text_cache.h), allocating its
// cells the first time. Until then no text is drawn.
void FillGlyphRects(ClientGraphic& fontSheet);

// Draws text with its first glyph's top-left at (x, y) inside the box of width
// x height (0 = unbounded on that side), clipped to the 800 x 600 screen.
// Returns the y of the last line drawn plus 12; 0 for an empty string.
int DrawText(const char* text, int x, int y, int width, int height, int align, int colour);

// The sum of the glyph widths of a text: how far it moves the pen on one line.
// Needs no started fonts.
int TextWidth(const char* text);

// Where DrawText would put a text, drawing nothing: the rectangle its glyphs
// cover before the screen's right and bottom edges clip them (right and
// bottom exclusive; all 0 when none is drawn), how many
// characters a bounded box turns into dots in its last 40 pixels, and how many
// it leaves out once the box is full, and how many line breaks fall inside a
// word. A text shown whole has neither dots nor left-out characters; one that
// reads well has no broken word either.
struct TextExtent {
    int left = 0, top = 0, right = 0, bottom = 0;
    int dotted = 0;
    int dropped = 0;
    int brokenWords = 0;
};
TextExtent MeasureText(const char* text, int x, int y, int width, int height, int align);
