// The font sheet: DejaVu Sans Bold outlines rasterised with FreeType into the
// game's fixed glyph rectangles, in seven colours, on black (the game copies
// glyph rectangles whole, background included).
//
// Each glyph is hinted vertically at the pixel size whose capital height fills
// ten rows, then stretched or squeezed horizontally to the width of its
// rectangle, keeping one blank column on the right as letter spacing.
//
// The outline font's "I" is a bare stroke, which at this size reads as the
// "1" in a key list ("I" opens the character sheet), so the capital I is
// drawn by hand with serifs at top and foot; the "1" keeps the outline's
// flag and foot, given room by its wider rectangle.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "content.h"
#include "layout.h"
#include "picture.h"

namespace {

constexpr int CAP_ROWS = 10;        // capitals and digits fill rows 0..9 of their rectangle
constexpr float CAP_HEIGHT_EM = 0.729f;  // DejaVu Sans capital height per em

struct GlyphMask {
    int w = 0, h = 0;
    std::vector<float> cover;  // w * h, 0..1
};

// The character whose outline is drawn for a sheet character.
FT_ULong OutlineChar(char ch)
{
    if (ch == '<')
        return 0x25C6;  // black diamond: the rectangle is shared by "<" and ">"
    return static_cast<unsigned char>(ch);
}

void FillMask(GlyphMask& mask, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            mask.cover[static_cast<size_t>(y) * mask.w + x] = 1.0f;
}

// A capital I with serifs: a two-pixel stem between bars two rows deep across
// the ink width, on the capitals' rows 0..9.
void SerifCapitalI(GlyphMask& mask)
{
    int ink = mask.w - 1;
    int stem = (ink - 2) / 2;
    FillMask(mask, 0, 0, ink, 2);
    FillMask(mask, stem, 2, stem + 2, CAP_ROWS - 2);
    FillMask(mask, 0, CAP_ROWS - 2, ink, CAP_ROWS);
}

bool RenderGlyph(FT_Face face, char ch, const SheetRect& rect, GlyphMask& out)
{
    out.w = rect.Width();
    out.h = rect.Height();
    out.cover.assign(static_cast<size_t>(out.w) * out.h, 0.0f);
    if (ch == 'I') {
        SerifCapitalI(out);
        return true;
    }
    if (FT_Load_Char(face, OutlineChar(ch), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    FT_Outline* outline = &face->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    float inkW = (box.xMax - box.xMin) / 64.0f;
    if (inkW <= 0)
        return false;

    // Fit the ink into the rectangle less one column of spacing; narrow
    // glyphs in wide boxes are only stretched a little and centred.
    float room = static_cast<float>(out.w - 1);
    float sx = std::min(1.35f, std::max(0.6f, room / inkW));
    if (ch == '<')
        sx = std::min(sx, room / inkW);
    float scaledW = inkW * sx;
    float left = std::round((room - scaledW) * 0.5f * 2.0f) / 2.0f;

    FT_Matrix m{static_cast<FT_Fixed>(sx * 65536.0f), 0, 0, 0x10000};
    FT_Outline_Translate(outline, -box.xMin, 0);
    FT_Outline_Transform(outline, &m);
    // Bitmap y runs up from its bottom row; the baseline sits under row 9.
    int baselineUp = out.h - CAP_ROWS;
    FT_Outline_Translate(outline, static_cast<FT_Pos>(left * 64.0f), baselineUp * 64);
    if (ch == '<') {
        // Centre the diamond on the digits' middle.
        FT_Outline_Get_CBox(outline, &box);
        float mid = (box.yMin + box.yMax) / 128.0f;
        FT_Outline_Translate(outline, 0, static_cast<FT_Pos>((baselineUp + CAP_ROWS * 0.5f - mid) * 64.0f));
    }

    std::vector<unsigned char> gray(static_cast<size_t>(out.w) * out.h, 0);
    FT_Bitmap bitmap;
    std::memset(&bitmap, 0, sizeof bitmap);
    bitmap.rows = static_cast<unsigned>(out.h);
    bitmap.width = static_cast<unsigned>(out.w);
    bitmap.pitch = out.w;
    bitmap.buffer = gray.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(face->glyph->library, outline, &bitmap) != 0)
        return false;
    for (size_t i = 0; i < gray.size(); ++i) {
        // A gentle contrast curve keeps small bold strokes solid.
        float c = gray[i] / 255.0f;
        out.cover[i] = Clamp01(std::pow(c, 0.8f) * 1.08f);
    }
    return true;
}

void PaintGlyph(Picture& sheet, const GlyphMask& mask, const SheetRect& rect, int variant, Colour colour)
{
    int top = rect.top + FONT_COLOUR_STRIDE * variant;
    for (int y = 0; y < mask.h; ++y) {
        // A little brighter at the top, like light on an engraved plate.
        float shade = 1.0f - 0.16f * Clamp01(static_cast<float>(y) / CAP_ROWS);
        for (int x = 0; x < mask.w; ++x) {
            float c = mask.cover[static_cast<size_t>(y) * mask.w + x];
            if (c <= 0.0f)
                continue;
            sheet.Put(rect.left + x, top + y, Quantise(colour * (c * shade)));
        }
    }
}

}  // namespace

bool WriteFontSheet(const ContentContext& ctx)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fonts: FreeType does not start\n");
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, ctx.fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fonts: cannot open %s\n", ctx.fontPath.c_str());
        FT_Done_FreeType(library);
        return false;
    }
    float em = CAP_ROWS / CAP_HEIGHT_EM;
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em * 64.0f), 72, 72);

    Picture sheet(FONT_SHEET_W, FONT_SHEET_H, KEY_BLACK);
    bool ok = true;
    for (const GlyphPlace& g : GameGlyphs()) {
        GlyphMask mask;
        if (!RenderGlyph(face, g.ch, g.rect, mask)) {
            std::fprintf(stderr, "fonts: no outline for '%c'\n", g.ch);
            ok = false;
            continue;
        }
        for (int v = 0; v < FONT_COLOUR_VARIANTS; ++v)
            PaintGlyph(sheet, mask, g.rect, v, ctx.Paint("font." + std::to_string(v)));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return SavePicture(sheet, ctx.ImagePath("Fonts.bmp")) && ok;
}
