/*
 * Rasterises a string into a grey coverage mask with FreeType, and widens such a mask into a
 * soft-edged copy. RenderText walks the string twice with the same pen arithmetic, first to size
 * the mask and then to fill it, and sets up and releases FreeType within each call. Dilate leaves
 * its input alone and returns a larger mask whose baseline moves down by the added margin, so the
 * two can still be lined up.
 */
#include "text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

TextMask RenderText(const std::string& fontPath, const std::string& text, float pixelSize, float tracking)
{
    TextMask mask;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return mask;
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return mask;
    }
    // Sizes are in 64ths of a point, and at 72 dpi a point is one pixel: 20 pixels is passed as
    // 1280.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize * 64.0f), 72, 72);
    int ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
    int descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
    // First pass measures, second draws.
    float penEnd = 0.0f;
    // The mask is allocated at the end of pass 0, because pass 1 needs its size and baseline.
    for (int pass = 0; pass < 2; ++pass) {
        float pen = 1.0f;
        for (char ch : text) {
            // Each byte is one character code; the cast keeps bytes above 127 from turning
            // negative.
            if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0)
                continue;
            FT_GlyphSlot g = face->glyph;
            if (pass == 1) {
                int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
                int top = mask.baseline - g->bitmap_top;
                for (unsigned row = 0; row < g->bitmap.rows; ++row)
                    for (unsigned col = 0; col < g->bitmap.width; ++col) {
                        int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                            continue;
                        float v = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                        float& dst = mask.cover[static_cast<size_t>(y) * mask.width + x];
                        // The maximum, not the sum, keeps overlapping glyphs within 0..1.
                        dst = std::max(dst, v);
                    }
            }
            pen += g->advance.x / 64.0f + tracking;
        }
        penEnd = pen;
        if (pass == 0) {
            mask.width = static_cast<int>(std::ceil(penEnd)) + 2;
            mask.height = ascent + descent + 2;
            mask.baseline = ascent + 1;
            mask.cover.assign(static_cast<size_t>(mask.width) * mask.height, 0.0f);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return mask;
}

TextMask Dilate(const TextMask& m, float radius)
{
    int r = static_cast<int>(std::ceil(radius));
    TextMask out;
    out.width = m.width + 2 * r;
    out.height = m.height + 2 * r;
    out.baseline = m.baseline + r;
    out.cover.assign(static_cast<size_t>(out.width) * out.height, 0.0f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (d > radius + 0.5f)
                        continue;
                    // Full weight up to radius - 0.5, then linear to zero at radius + 0.5: with
                    // radius 2, a distance of 2.236 weighs 0.264.
                    float fall = Clamp01(radius + 0.5f - d);
                    best = std::max(best, m.At(x - r + dx, y - r + dy) * fall);
                }
            out.cover[static_cast<size_t>(y) * out.width + x] = best;
        }
    return out;
}
