// Larger lettering painted into pictures (the title, engraved plates and the
// schematic's labels), rasterised from the outline font with FreeType.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

struct TextMask {
    int width = 0;
    int height = 0;
    int baseline = 0;          // rows from the top to the baseline
    std::vector<float> cover;  // width * height, 0..1
    float At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : cover[static_cast<size_t>(y) * width + x];
    }
};

// Renders text at pixelSize (em height) with extra spacing between letters.
// An empty mask when the font cannot be read.
TextMask RenderText(const std::string& fontPath, const std::string& text, float pixelSize, float tracking = 0.0f);

// Paints a mask with its top-left at (x, y); paint(u, v) gives the colour at
// (u, v) inside the mask (0..1 across its width and height).
template <class Paint>
void PaintText(Canvas& c, const TextMask& m, int x, int y, Paint paint, float opacity = 1.0f)
{
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i) {
            float a = m.At(i, j);
            if (a > 0.0f)
                c.Over(x + i, y + j, paint(static_cast<float>(i) / m.width, static_cast<float>(j) / m.height), a * opacity);
        }
}

// Grows a mask by radius pixels with a soft falloff (outlines and glows).
TextMask Dilate(const TextMask& m, float radius);
