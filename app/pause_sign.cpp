/*
 * Draws the pause plate straight into the back buffer and later undoes it from saved pixels.
 * Showing measures the plate, checks that it fits, saves what lies beneath and then draws; hiding
 * checks the saved rectangle again and writes the pixels back. One static record links the two
 * calls, so anything drawn inside the plate in between is lost on hiding.
 */
#include "app/pause_sign.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

#include "engine/graphic.h"
#include "engine/text.h"

namespace {

constexpr int PLATE_MARGIN_X = 12;
constexpr int PLATE_MARGIN_Y = 8;
constexpr int GLYPH_HEIGHT = 12;
constexpr int PLATE_EDGE_R = 78, PLATE_EDGE_G = 206, PLATE_EDGE_B = 107;  // the console text green

// Room for the covered pixels, fixed so that a pause allocates nothing. The
// plate of "PAUSED" is about 90 x 28 pixels; this leaves room for a wider font.
constexpr int KEPT_WIDTH = 256;
constexpr int KEPT_HEIGHT = 48;

struct PauseSignState {
    bool shown = false;
    SheetRect plate{};
    int kept[KEPT_WIDTH * KEPT_HEIGHT] = {};
};
PauseSignState Sign;

BITMAP* Target()
{
    return BackBuffer ? BackBuffer->bitmap : nullptr;
}

// The plate limited to the kept room and the back buffer.
bool PlateFits(const SheetRect& plate, const BITMAP* target)
{
    return plate.Width() > 0 && plate.Height() > 0 && plate.Width() <= KEPT_WIDTH && plate.Height() <= KEPT_HEIGHT &&
           plate.left >= 0 && plate.top >= 0 && plate.right <= target->w && plate.bottom <= target->h;
}

// Rows lie KEPT_WIDTH apart whatever the plate's width: the pixel at left + 3, top + 2 goes to
// kept[2 * 256 + 3], index 515. PlateFits must hold first, as no bounds are checked here.
void KeepCovered(BITMAP* target, const SheetRect& plate)
{
    for (int y = plate.top; y < plate.bottom; ++y)
        for (int x = plate.left; x < plate.right; ++x)
            Sign.kept[(y - plate.top) * KEPT_WIDTH + (x - plate.left)] = getpixel(target, x, y);
}

void PutBackCovered(BITMAP* target, const SheetRect& plate)
{
    for (int y = plate.top; y < plate.bottom; ++y)
        for (int x = plate.left; x < plate.right; ++x)
            putpixel(target, x, y, Sign.kept[(y - plate.top) * KEPT_WIDTH + (x - plate.left)]);
}

}  // namespace

SheetRect PauseSignPlate()
{
    const BITMAP* target = Target();
    if (!target)
        return {};
    // A text 66 pixels wide on a 640 x 480 buffer gives a 90 x 28 plate with left 275 and top 226.
    int width = TextWidth(PAUSE_SIGN_TEXT) + 2 * PLATE_MARGIN_X;
    int height = GLYPH_HEIGHT + 2 * PLATE_MARGIN_Y;
    int left = (target->w - width) / 2;
    int top = (target->h - height) / 2;
    return {left, top, left + width, top + height};
}

void ShowPauseSign()
{
    BITMAP* target = Target();
    // A second save would overwrite the kept picture with the sign's own pixels.
    if (Sign.shown || !target)
        return;
    SheetRect plate = PauseSignPlate();
    if (!PlateFits(plate, target))
        return;
    KeepCovered(target, plate);
    Sign.plate = plate;
    Sign.shown = true;
    // Allegro fills up to and including the second corner, hence the - 1 on the exclusive edges.
    rectfill(target, plate.left, plate.top, plate.right - 1, plate.bottom - 1, makeacol(0, 0, 0, 255));
    rect(target, plate.left, plate.top, plate.right - 1, plate.bottom - 1,
         makeacol(PLATE_EDGE_R, PLATE_EDGE_G, PLATE_EDGE_B, 255));
    DrawText(PAUSE_SIGN_TEXT, plate.left + PLATE_MARGIN_X, plate.top + PLATE_MARGIN_Y, 0, 0, ALIGN_LEFT,
             PAUSE_SIGN_COLOUR);
}

void HidePauseSign()
{
    BITMAP* target = Target();
    if (!Sign.shown)
        return;
    // Cleared before the checks, so the sign counts as down even when the buffer is gone or too
    // small to restore.
    Sign.shown = false;
    if (!target || !PlateFits(Sign.plate, target))
        return;
    PutBackCovered(target, Sign.plate);
}

bool PauseSignShown()
{
    return Sign.shown;
}

void ResetPauseSign()
{
    Sign.shown = false;
    Sign.plate = {};
    std::memset(Sign.kept, 0, sizeof Sign.kept);
}
