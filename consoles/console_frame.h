// What the five bridge consoles share: the background, the centred title, the
// push-buttons that light while their key acts, and the filled rectangles
// and lines drawn straight onto the back buffer.
//
// The button lights are one table of six for all consoles; each console
// decides which key lights which index. Lights and every console's own state
// persist while a console is closed; ResetConsoleFrame puts the lights out.
#pragma once

#include <cstdint>

#include "engine/sheet_rect.h"

class ClientGraphic;

constexpr int CONSOLE_BUTTON_COUNT = 6;
constexpr int64_t CONSOLE_LIGHT_MS = 150;  // a light goes out in the first frame after this

// Debounce of the console keys: Up and Down repeat faster than Return, which
// acts on the ship.
constexpr int64_t CONSOLE_MOVE_DEBOUNCE_MS = 100;
constexpr int64_t CONSOLE_RETURN_DEBOUNCE_MS = 200;

extern bool ConsoleButtonLit[CONSOLE_BUTTON_COUNT];
extern int64_t ConsoleButtonTime[CONSOLE_BUTTON_COUNT];

enum ConsoleButtonKind {
    BUTTON_LARGE = 0,  // 45 x 55
    BUTTON_SMALL = 1,  // 39 or 40 x 39
};

// One push-button of a console: its light index, its kind and its top-left
// corner on the screen.
struct ConsoleButton {
    int index;
    ConsoleButtonKind kind;
    int x, y;
};

// Where a button's picture is cut from: the same region of the status sheet
// and of the console background (engine/sheet_geometry.h), lit and unlit side
// by side.
SheetRect ConsoleButtonPicture(ConsoleButtonKind kind, bool lit);

// Lights button index now (GameClock.now).
void LightConsoleButton(int index);
// Puts out the lights of indexes first..last that are older than 150 ms.
void TurnOffOldLights(int first, int last);

// The console background (image 12) whole at (0, 0).
void DrawConsoleBackground();
// The title centred across the screen at top 45, colour 2.
void DrawConsoleTitle(const char* title);
// Draws each button lit or unlit from its light; buttons come from source
// (image 13 for most consoles, image 12 for the manual control console).
void DrawConsoleButtons(const ConsoleButton* buttons, int count, ClientGraphic* source);

// Filled rectangle, corners inclusive, and a one-pixel line, straight onto the
// back buffer in an opaque colour. Nothing is drawn without a back buffer.
void FillConsoleRect(int left, int top, int right, int bottom, int r, int g, int b);
void DrawConsoleLine(int x1, int y1, int x2, int y2, int r, int g, int b);

// Text colours of the consoles (font colours of the bitmap font).
enum ConsoleTextColour {
    CONSOLE_TEXT_RED = 0,      // destroyed system, empty bank
    CONSOLE_TEXT_YELLOW = 1,   // damaged system, low bank
    CONSOLE_TEXT = 2,          // all ordinary text; working system
    CONSOLE_TEXT_SELECTED = 4, // the selected line of a list
};

void ResetConsoleFrame();
