// Text: one routine draws every string of the game from the bitmap font sheet
// (image 2), which holds one row of capitals and one row of digits and signs
// in seven colour variants, 36 pixels apart (engine/sheet_geometry.h).
// FreeType is started and stopped as the font handler; nothing is rendered
// through it at run time.
#pragma once

#include "engine/sheet_rect.h"

constexpr int GLYPH_FIRST = 32;  // space
constexpr int GLYPH_LAST = 93;   // ']'
constexpr int GLYPH_COUNT = GLYPH_LAST - GLYPH_FIRST + 1;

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
// Fills the glyph table, and empties the text cache (engine/text_cache.h),
// allocating its cells the first time.
void FillGlyphRects();

// Draws text with its first glyph's top-left at (x, y) inside the box of width
// x height (0 = unbounded on that side), clipped to the 800 x 600 screen.
// Returns the y of the last line drawn plus 12; 0 for an empty string.
int DrawText(const char* text, int x, int y, int width, int height, int align, int colour);
