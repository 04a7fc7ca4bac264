/*
 * Keeps the timed button lights and draws the parts the consoles have in common.
 * LightConsoleButton stamps an index with the game clock, TurnOffOldLights clears it once its time
 * is up, and DrawConsoleButtons only reads the flag, so a console must age its lights before
 * drawing its buttons. Nothing here presents the frame; the caller does that after its last
 * drawing call.
 */
#include "consoles/console_frame.h"

#include <allegro.h>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/text.h"

bool ConsoleButtonLit[CONSOLE_BUTTON_COUNT] = {};
int64_t ConsoleButtonTime[CONSOLE_BUTTON_COUNT] = {};

namespace {

constexpr int TITLE_TOP = 45;
constexpr int SCREEN_WIDTH = 800;

// Lit and unlit pictures of each kind.
constexpr SheetRect BUTTON_PICTURES[2][2] = {
    // unlit, lit
    {LARGE_BUTTON_UNLIT, LARGE_BUTTON_LIT},
    {SMALL_BUTTON_UNLIT, SMALL_BUTTON_LIT},
};

bool ValidIndex(int index) { return index >= 0 && index < CONSOLE_BUTTON_COUNT; }

int OpaqueColour(int r, int g, int b) { return makeacol(r, g, b, 255); }

}  // namespace

SheetRect ConsoleButtonPicture(ConsoleButtonKind kind, bool lit)
{
    // A kind other than BUTTON_SMALL takes the large pictures, so the row index stays within the
    // table.
    return BUTTON_PICTURES[kind == BUTTON_SMALL ? 1 : 0][lit ? 1 : 0];
}

void LightConsoleButton(int index)
{
    if (!ValidIndex(index))
        return;
    ConsoleButtonLit[index] = true;
    ConsoleButtonTime[index] = GameClock.now;
}

void TurnOffOldLights(int first, int last)
{
    for (int k = first; k <= last; ++k) {
        if (!ValidIndex(k))
            continue;
        // Strictly more than the limit: a light lit at 1000 still shows at 1150 and goes out at
        // 1151.
        if (ConsoleButtonLit[k] && GameClock.now - ConsoleButtonTime[k] > CONSOLE_LIGHT_MS)
            ConsoleButtonLit[k] = false;
    }
}

void DrawConsoleBackground()
{
    GetImage(IMAGE_CONSOLE)->Draw(0, 0);
}

void DrawConsoleTitle(const char* title)
{
    DrawText(title, 0, TITLE_TOP, SCREEN_WIDTH, 0, ALIGN_CENTRE, CONSOLE_TEXT);
}

void DrawConsoleButtons(const ConsoleButton* buttons, int count, ClientGraphic* source)
{
    for (int i = 0; i < count; ++i) {
        const ConsoleButton& button = buttons[i];
        // A button whose index lies outside the light table is still drawn, always unlit.
        bool lit = ValidIndex(button.index) && ConsoleButtonLit[button.index];
        DrawSheetRect(source, ConsoleButtonPicture(button.kind, lit), button.x, button.y);
    }
}

void FillConsoleRect(int left, int top, int right, int bottom, int r, int g, int b)
{
    if (!BackBuffer || !BackBuffer->bitmap)
        return;
    rectfill(BackBuffer->bitmap, left, top, right, bottom, OpaqueColour(r, g, b));
}

void DrawConsoleLine(int x1, int y1, int x2, int y2, int r, int g, int b)
{
    if (!BackBuffer || !BackBuffer->bitmap)
        return;
    line(BackBuffer->bitmap, x1, y1, x2, y2, OpaqueColour(r, g, b));
}

void ResetConsoleFrame()
{
    for (int k = 0; k < CONSOLE_BUTTON_COUNT; ++k) {
        ConsoleButtonLit[k] = false;
        ConsoleButtonTime[k] = 0;
    }
}
