// Shared by the console pictures: the push-button images the consoles copy
// from row 328 of their pictures.
#pragma once

#include "canvas.h"
#include "content.h"

// Paints the large lit and unlit buttons at (0, 328) and (46, 328), and with
// small set also the small ones at (91, 328) and (131, 328).
void PaintButtonRow(Canvas& c, const ContentContext& ctx, bool small);
