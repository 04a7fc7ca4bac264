/*
 * Shows the outcome of a battle over a still, darkened picture of the space view. ShowEndScreen
 * has to come first: it draws that view, copies it into the backdrop and stores the figures. After
 * that RunEndScreen, called once a frame, draws from the stored copy and figures and then reads
 * the one key. ResetEndScreen gives the bitmap back and clears the rest.
 */
#include "screens/end_screen.h"

#include <allegro.h>

#include <cstdio>

#include "engine/graphic.h"
#include "engine/text.h"
#include "platform/keys.h"
#include "space/ship_records.h"
#include "space/space_view.h"

namespace {

constexpr int FRAME_W = 800;
constexpr int FRAME_H = 600;

// The background keeps this share of each colour channel, in 256ths; the
// panel behind the texts (over the Kalveron at the centre) far less, so the
// texts stand clear of the ships.
constexpr int DARKEN_KEEP = 96;
// A channel of 200 becomes 200 * 20 / 256 = 15 inside the panel and 200 * 96 / 256 = 75 outside
// it.
constexpr int PANEL_KEEP = 20;
constexpr int PANEL_LEFT = 170;
constexpr int PANEL_TOP = 170;
constexpr int PANEL_RIGHT = 629;
constexpr int PANEL_BOTTOM = 439;

// Both edges count as inside, which matches the frame that rect draws through the same corner
// pixels.
bool InPanel(int x, int y) { return x >= PANEL_LEFT && x <= PANEL_RIGHT && y >= PANEL_TOP && y <= PANEL_BOTTOM; }

EndScreenFigures shown;
BITMAP* backdrop = nullptr;
bool keyLetGo = false;

// A copy of the back buffer at DARKEN_KEEP/256 brightness, made once when the
// battle ends; the frames of the screen only copy it.
void CaptureDarkenedBackBuffer()
{
    if (!BackBuffer || !BackBuffer->bitmap)
        return;
    // Made at 32 bits whatever the depth of the screen, as makecol32 and _putpixel32 need, and
    // kept for later battles. If it cannot be made, DrawEndScreen goes without a background.
    if (!backdrop)
        backdrop = create_bitmap_ex(32, FRAME_W, FRAME_H);
    if (!backdrop)
        return;
    // A new bitmap's contents are undefined and a reused one holds the last battle; clearing
    // leaves black wherever the back buffer is smaller than 800 by 600.
    clear_to_color(backdrop, makecol32(0, 0, 0));
    BITMAP* from = BackBuffer->bitmap;
    // _putpixel32 does no clipping, so the loops have to stay inside both bitmaps.
    int w = from->w < FRAME_W ? from->w : FRAME_W;
    int h = from->h < FRAME_H ? from->h : FRAME_H;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int c = getpixel(from, x, y);
            int keep = InPanel(x, y) ? PANEL_KEEP : DARKEN_KEEP;
            _putpixel32(backdrop, x, y,
                        makecol32(getr32(c) * keep / 256, getg32(c) * keep / 256, getb32(c) * keep / 256));
        }
    }
    rect(backdrop, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, makecol32(70, 110, 150));
}

void DrawFigure(int row, const char* label, const char* value)
{
    int y = END_FIGURES_TOP + row * END_FIGURE_STEP;
    DrawText(label, END_LABEL_X, y, 0, 0, ALIGN_LEFT, END_COLOUR_TEXT);
    DrawText(value, END_VALUE_X, y, 0, 0, ALIGN_LEFT, END_COLOUR_VALUE);
}

}  // namespace

void DrawEndScreen()
{
    ClearBackBuffer();
    if (backdrop && BackBuffer && BackBuffer->bitmap)
        blit(backdrop, BackBuffer->bitmap, 0, 0, 0, 0, FRAME_W, FRAME_H);
    // The first flag set decides the text, in this order; with none set, the ship has broken up.
    if (shown.won) {
        DrawText("VICTORY", 0, END_TITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TITLE);
        DrawText("NO HOSTILE SHIP IS LEFT IN THE STAR SYSTEM", 0, END_SUBTITLE_Y, FRAME_W, 0, ALIGN_CENTRE,
                 END_COLOUR_TEXT);
    } else if (shown.hostilesGone) {
        DrawText(END_HOSTILES_GONE_TITLE, 0, END_TITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TITLE);
        DrawText(END_HOSTILES_GONE_LINE, 0, END_SUBTITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TEXT);
    } else if (shown.adrift) {
        DrawText("THE KALVERON IS ADRIFT", 0, END_TITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TITLE);
        DrawText(END_ADRIFT_LINE, 0, END_SUBTITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TEXT);
    } else {
        DrawText("THE KALVERON IS LOST", 0, END_TITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TITLE);
        DrawText("HER HULL GAVE WAY AND SHE BROKE UP", 0, END_SUBTITLE_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_TEXT);
    }
    // One buffer serves all four figures, since each is drawn before the next is written.
    char value[32];
    FormatPlayTime(shown.playTimeMs, value, sizeof value);
    DrawFigure(0, "TIME PLAYED", value);
    std::snprintf(value, sizeof value, "%d", static_cast<int>(shown.hostilesDestroyed));
    DrawFigure(1, "HOSTILES DESTROYED", value);
    std::snprintf(value, sizeof value, "%d", static_cast<int>(shown.hitsTaken));
    DrawFigure(2, "HITS TAKEN", value);
    std::snprintf(value, sizeof value, "%d OF %d", shown.systemsWorking, SHIP_SYSTEM_COUNT);
    DrawFigure(3, "SYSTEMS WORKING", value);
    char hint[96];
    FormatEndScreenHint(hint, sizeof hint);
    DrawText(hint, 0, END_HINT_Y, FRAME_W, 0, ALIGN_CENTRE, END_COLOUR_HINT);
}

void ShowEndScreen(const EndScreenFigures& figures)
{
    // The view has to be in the back buffer before the capture, which copies whatever is there.
    DrawSpaceView();
    CaptureDarkenedBackBuffer();
    shown = figures;
    keyLetGo = false;
}

EndScreenChoice RunEndScreen()
{
    DrawEndScreen();
    return UpdateEndScreen();
}

// The first pass that finds the key up only arms it. A key held since the battle therefore does
// nothing until it is let go and pressed again, and the first pass after ShowEndScreen always
// stays.
EndScreenChoice UpdateEndScreen()
{
    bool title = KeyHeld(END_SCREEN_KEYS[END_KEY_TITLE_MENU]);
    if (!keyLetGo) {
        keyLetGo = !title;
        return END_SCREEN_STAY;
    }
    return title ? END_SCREEN_TITLE_MENU : END_SCREEN_STAY;
}

const EndScreenFigures& EndScreenShown() { return shown; }

void FormatPlayTime(int64_t ms, char* out, size_t size)
{
    // Part seconds are dropped: 3723900 ms is 3723 seconds, which gives 3723 / 3600 = 1 hour, 62 %
    // 60 = 2 minutes and 3 seconds, "1:02:03".
    int64_t seconds = ms > 0 ? ms / 1000 : 0;
    std::snprintf(out, size, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

void ResetEndScreen()
{
    if (backdrop)
        destroy_bitmap(backdrop);
    // Cleared so that a second reset frees nothing twice and the next capture makes a new bitmap.
    backdrop = nullptr;
    shown = EndScreenFigures();
    keyLetGo = false;
}

void FormatEndScreenHint(char* out, size_t size)
{
    std::snprintf(out, size, "PRESS %s FOR THE TITLE MENU", KeyShown(END_SCREEN_KEYS[END_KEY_TITLE_MENU]));
}
