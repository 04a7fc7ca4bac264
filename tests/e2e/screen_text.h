// Text on the game's screen, read back exactly.
//
// The game draws all text by copying whole glyph rectangles out of its font
// sheet (images/Fonts.bmp; colour variant c lies 36 * c pixels below variant
// 0). Given the sheet, the exact pixels a string leaves on the screen are
// known, so a test can tell whether a string is shown at a place and in which
// colour, whatever picture lies behind it.
#pragma once

#include <string>

#include "engine/sheet_geometry.h"
#include "engine/text.h"
#include "harness.h"

namespace e2e {

constexpr int FONT_VARIANT_STEP = FONT_COLOUR_STRIDE;
constexpr int FONT_VARIANTS = FONT_COLOUR_VARIANTS;

// The glyph of a character from the game's glyph table (engine/text.h), in
// colour variant 0; false for characters without one (outside 32..93).
bool GlyphFor(char c, SheetRect* rect);
// Width of a left-aligned string (characters without a glyph do not move the pen).
int TextWidth(const std::string& text);
// Pen x of a string centred across the 800-pixel screen (x 0, width 800): the
// glyph widths up to the first character without a glyph, halved.
int CentredTextX(const std::string& text);

// A sheet that fills every glyph rectangle of every variant with a pattern
// that encodes the variant and the position in the sheet, never black and
// never the mask colour. Write it with EncodeBmp into images/Fonts.bmp.
Image SyntheticFontSheet();

// The sheet the game will draw with in a test: the built game's sheet when it
// can be decoded, else the synthetic one, which is then added to the files
// the game starts with.
Image FontSheetFor(GameOptions& options);

// Whether every pixel of the string, drawn left-aligned with its pen at (x, y)
// in the given colour variant, is on the screen exactly as the sheet has it.
// why (optional) receives the first difference.
bool TextShown(const Image& screen, const Image& sheet, const std::string& text, int x, int y, int colour,
               std::string* why = nullptr);
// Reads the whole number drawn right after prefix, the whole line
// left-aligned with its pen at (x, y) in the given colour: the prefix must be
// shown exactly, then an optional '-' and the digits, glyph by glyph, up to
// the first place that shows none of them. False when the prefix or the
// first digit is not there.
bool ReadNumberAfter(const Image& screen, const Image& sheet, const std::string& prefix, int x, int y, int colour,
                     int* value);
// Whether two colour variants of the sheet give the string different pixels.
bool VariantsDiffer(const Image& sheet, const std::string& text, int colourA, int colourB);

}  // namespace e2e
