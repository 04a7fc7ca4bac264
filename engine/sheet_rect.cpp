/*
 * Turns a rectangle's edges into the corner and size passed to DrawRegion.
 */
#include "engine/sheet_rect.h"

#include "engine/graphic.h"

void DrawSheetRect(ClientGraphic* sheet, const SheetRect& r, int x, int y)
{
    if (sheet && !r.Empty())
        sheet->DrawRegion(x, y, r.left, r.top, r.Width(), r.Height());
}
