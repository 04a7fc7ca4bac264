// A region of a picture sheet (tiles, glyphs, HUD parts, sender pictures,
// planets and suns): left and top inclusive, right and bottom exclusive, so the
// region is right - left wide and bottom - top high.
#pragma once

#include <cstdint>

class ClientGraphic;

struct SheetRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
};

// Draws region r of sheet at (x, y) with DrawRegion; an empty region or a
// missing sheet draws nothing.
void DrawSheetRect(ClientGraphic* sheet, const SheetRect& r, int x, int y);
