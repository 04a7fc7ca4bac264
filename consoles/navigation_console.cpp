#include "consoles/navigation_console.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "consoles/console_frame.h"
#include "consoles/console_key.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "space/star_system.h"

bool NavTyping = false;
std::string NavInput;
char NavLastKey = 0;
int64_t NavLastKeyTime = 0;

namespace {

constexpr int BUTTON_RETURN = 0;
const ConsoleButton NAV_BUTTONS[] = {{BUTTON_RETURN, BUTTON_SMALL, 200, 500}};

// The grid: 16 x 16 cells of 25 pixels from (200, 70), cut from image 6.
constexpr int GRID_LEFT = 200;
constexpr int GRID_TOP = 70;
constexpr int GRID_CELLS = 16;
constexpr int GRID_CELL = NAV_GRID_CELL.Width();
constexpr int GRID_SOURCE_X = NAV_GRID_CELL.left;
constexpr int GRID_SOURCE_Y = NAV_GRID_CELL.top;

constexpr int INFO_X = 205;
constexpr int VALUE_X = 350;
constexpr int PICTURE_Y = 75;
constexpr int NAME_Y = 230;
constexpr int TYPE_Y = 243;
constexpr int GOVERNMENT_Y = 256;
constexpr int DISTANCE_Y = 269;
constexpr int BEARING_Y = 282;

// The planet list: a heading under "NO INFORMATION", then the names, indented,
// kept inside the grid.
constexpr int LIST_HEADING_Y = 101;
constexpr int LIST_INDENT = 10;
constexpr int LIST_MARGIN = 5;
constexpr int LIST_LINE = 13;
constexpr int LIST_GLYPH_HEIGHT = 12;
constexpr int LIST_COLUMN_GAP = 20;
const char* const LIST_HEADING = "PLANETS OF THIS SYSTEM:";
// A name is at most a token of the star-system files; longer ones are cut.
constexpr int LIST_NAME_LIMIT = 255;

constexpr int INPUT_LEFT = 250, INPUT_TOP = 510, INPUT_RIGHT = 600, INPUT_BOTTOM = 526;
constexpr int INPUT_TEXT_X = 253, INPUT_TEXT_Y = 513;
// The typed text keeps the same margin to the box's right edge as to its left.
constexpr int INPUT_TEXT_RIGHT = INPUT_RIGHT - (INPUT_TEXT_X - INPUT_LEFT);
constexpr char INPUT_CURSOR = '-';

constexpr double WORLD_UNITS_PER_SPACIAL = 100.0;
// The bearing's degrees use this value of pi, not a more precise one.
constexpr double BEARING_PI = 3.14159;

// While typing, passes that read keys are at least 50 ms apart; a key held
// down repeats its character every 150 ms, another key is taken at once.
constexpr int64_t TYPING_PASS_MS = 50;
constexpr int64_t KEY_REPEAT_MS = 150;
// Short waits that let a Backspace or Return go, and the Return that starts
// typing go before the letters are read.
constexpr uint32_t EDIT_WAIT_MS = 16;
constexpr uint32_t START_TYPING_WAIT_MS = 101;

void DrawConsoleText(const char* text, int x, int y)
{
    DrawText(text, x, y, 0, 0, ALIGN_LEFT, CONSOLE_TEXT);
}

// Whether the region holds no pixel of the transparent mask colour.
bool RegionOpaque(BITMAP* bmp, int x, int y, int w, int h)
{
    if (bitmap_color_depth(bmp) != 32 || x < 0 || y < 0 || x + w > bmp->w || y + h > bmp->h)
        return false;
    const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(bmp)) & 0xFFFFFFu;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            if ((static_cast<uint32_t>(_getpixel32(bmp, col, row)) & 0xFFFFFFu) == mask)
                return false;
    return true;
}

// 256 cells are the bulk of this console's frame. A cell without transparent
// pixels is copied row by row, which leaves exactly what masked drawing would
// and spares 256 trips through the general drawing path.
void DrawGrid()
{
    ClientGraphic* controls = GetImage(IMAGE_CONTROLS);
    if (!controls->bitmap || !BackBuffer || !BackBuffer->bitmap)
        return;
    bool plain = RegionOpaque(controls->bitmap, GRID_SOURCE_X, GRID_SOURCE_Y, GRID_CELL, GRID_CELL);
    for (int row = 0; row < GRID_CELLS; ++row)
        for (int col = 0; col < GRID_CELLS; ++col) {
            int x = GRID_LEFT + GRID_CELL * col, y = GRID_TOP + GRID_CELL * row;
            if (plain)
                CopyRect(controls->bitmap, BackBuffer->bitmap, GRID_SOURCE_X, GRID_SOURCE_Y, x, y, GRID_CELL, GRID_CELL);
            else
                controls->DrawRegion(x, y, GRID_SOURCE_X, GRID_SOURCE_Y, GRID_CELL, GRID_CELL);
        }
}

const char* PlanetTypeText(int32_t type)
{
    switch (type) {
    case 0: return "UNPOPULATED";
    case 1: return "POPULATED";
    default: return "";
    }
}

const char* GovernmentText(int32_t government)
{
    switch (government) {
    case 0: return "FREE WORLD";
    case 1: return "FEDERATION";
    default: return "";
    }
}

void DrawPlanetInfo(const Planet& planet)
{
    const SheetRect& pic = planet.picture;
    GetImage(IMAGE_PLANET)->DrawRegion(INFO_X, PICTURE_Y, pic.left, pic.top, pic.Width(), pic.Height());
    DrawConsoleText("PLANET NAME:", INFO_X, NAME_Y);
    DrawConsoleText(planet.name.c_str(), VALUE_X, NAME_Y);
    DrawConsoleText("PLANET TYPE:", INFO_X, TYPE_Y);
    DrawConsoleText(PlanetTypeText(planet.planetType), VALUE_X, TYPE_Y);
    DrawConsoleText("GOVERNMENT:", INFO_X, GOVERNMENT_Y);
    DrawConsoleText(GovernmentText(planet.government), VALUE_X, GOVERNMENT_Y);
    if (!PlayerShip)
        return;
    char figure[48];
    DrawConsoleText("DISTANCE: ", INFO_X, DISTANCE_Y);
    std::snprintf(figure, sizeof(figure), "%ld SPACIALS", PlanetDistance(PlayerShip, &planet));
    DrawConsoleText(figure, VALUE_X, DISTANCE_Y);
    DrawConsoleText("BEARING:", INFO_X, BEARING_Y);
    int bearing = RelativeBearing(PlanetBearing(PlayerShip, &planet), PlayerShip->heading);
    std::snprintf(figure, sizeof(figure), "%d", bearing);
    DrawConsoleText(figure, VALUE_X, BEARING_Y);
}

// The typed name and the cursor, put together without allocating.
void DrawInputBox()
{
    FillConsoleRect(INPUT_LEFT, INPUT_TOP, INPUT_RIGHT, INPUT_BOTTOM, 0, 200, 0);
    char shown[NAV_INPUT_LIMIT + 2];
    size_t n = std::min(NavInput.size(), NAV_INPUT_LIMIT);
    std::memcpy(shown, NavInput.data(), n);
    shown[n] = INPUT_CURSOR;
    shown[n + 1] = '\0';
    DrawConsoleText(shown, INPUT_TEXT_X, INPUT_TEXT_Y);
}

int GlyphAdvance(char c);

void DrawPlanetList()
{
    DrawConsoleText(LIST_HEADING, INFO_X, LIST_HEADING_Y);
    PlanetListPlace places[PLANET_COUNT];
    LayOutPlanetList(Planets, PLANET_COUNT, PlanetListBox(), places);
    char name[LIST_NAME_LIMIT + 1];
    for (int i = 0; i < PLANET_COUNT; ++i) {
        if (places[i].length <= 0)
            continue;
        size_t n = std::min<size_t>(static_cast<size_t>(places[i].length), LIST_NAME_LIMIT);
        std::memcpy(name, Planets[i].name.data(), n);
        name[n] = '\0';
        DrawConsoleText(name, places[i].x, places[i].y);
    }
}

// The console's waits: for ms of real time from this pass the whole game
// stands still (NavigationConsoleWaiting), as the keys that started them are
// let go. The close button is still seen meanwhile.
int64_t WaitStart = 0;
int64_t WaitLength = 0;

void WaitUnlessClosing(uint32_t ms)
{
    WaitStart = FrameTimeMs;
    WaitLength = ms;
}

// The pen advance of a character in the console's font.
int GlyphAdvance(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= GLYPH_FIRST && u <= GLYPH_LAST ? GlyphRects[u - GLYPH_FIRST].Width() : 0;
}

// The characters pressed while typing and not typed yet, oldest first: the
// console types at most one every 50 ms, so a quick typist's letters wait
// here instead of being lost between two of its reads.
int PressedQueue[NAV_INPUT_LIMIT];
size_t PressedCount = 0;

bool TypedCode(int k)
{
    const KeyHelp& typed = NAV_TYPING_KEYS[NAV_TYPING_CHARACTER];
    return k >= typed.vk && k <= typed.lastVk;
}

// Everything but a character: rubbing out, ending, and a controller's
// turning of the letters.
bool EditCode(int k)
{
    for (int key = NAV_TYPING_RUB_OUT; key < NAV_TYPING_KEY_COUNT; ++key)
        if (KeyHelpHas(NAV_TYPING_KEYS[key], k))
            return true;
    return false;
}

void QueuePressedCharacters()
{
    for (int i = 0; i < PassPressCount(); ++i) {
        int k = PassPressAt(i);
        if ((TypedCode(k) || EditCode(k)) && PressedCount < NAV_INPUT_LIMIT)
            PressedQueue[PressedCount++] = k;
    }
}

int TakeQueuedCharacter()
{
    int c = PressedQueue[0];
    for (size_t i = 1; i < PressedCount; ++i)
        PressedQueue[i - 1] = PressedQueue[i];
    --PressedCount;
    return c;
}

void Type(char c)
{
    if (!NavInputTakes(c))
        return;  // the box is full: the key types nothing
    NavInput.push_back(c);
    NavLastKey = c;
    NavLastKeyTime = GameClock.now;
}

// The first key held from space to Z that is not the last one taken, or has
// been held for more than 150 ms since it was last taken, types.
void TakeHeldCharacter()
{
    const KeyHelp& typed = NAV_TYPING_KEYS[NAV_TYPING_CHARACTER];
    for (int k = typed.vk; k <= typed.lastVk; ++k) {
        if (!KeyDown(k))
            continue;
        if (k != NavLastKey || GameClock.now - NavLastKeyTime > KEY_REPEAT_MS)
            return Type(static_cast<char>(k));
    }
}

// The letters a controller turns through, in order and round.
const char TURNED_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr int TURNED_LETTER_COUNT = sizeof TURNED_LETTERS - 1;

// The last letter one on (or back) in TURNED_LETTERS; with none typed, or a
// character not in them last, an A comes first.
void TurnLastLetter(int step)
{
    const char* at = NavInput.empty() ? nullptr : std::strchr(TURNED_LETTERS, NavInput.back());
    if (!at || *at == '\0')
        return Type('A');
    const int index = static_cast<int>(at - TURNED_LETTERS);
    const char turned = TURNED_LETTERS[(index + step + TURNED_LETTER_COUNT) % TURNED_LETTER_COUNT];
    NavInput.pop_back();
    Type(turned);
}

void RubOut()
{
    if (!NavInput.empty())
        NavInput.pop_back();
    WaitUnlessClosing(EDIT_WAIT_MS);
}

void StopTyping()
{
    NavTyping = false;
    PressedCount = 0;
    WaitUnlessClosing(EDIT_WAIT_MS);
}

// One key pressed since the last typing pass, in the order pressed.
void TakePressedKey()
{
    int k = TakeQueuedCharacter();
    if (KeyHelpHas(NAV_TYPING_KEYS[NAV_TYPING_RUB_OUT], k))
        RubOut();
    else if (KeyHelpHas(NAV_TYPING_KEYS[NAV_TYPING_DONE], k))
        StopTyping();
    else if (KeyHelpHas(NAV_TYPING_KEYS[NAV_TYPING_LETTER_UP], k))
        TurnLastLetter(1);
    else if (KeyHelpHas(NAV_TYPING_KEYS[NAV_TYPING_LETTER_DOWN], k))
        TurnLastLetter(-1);
    else if (KeyHelpHas(NAV_TYPING_KEYS[NAV_TYPING_NEXT_LETTER], k))
        Type('A');
    else
        Type(static_cast<char>(k));
}

// Every 50 ms: the oldest key pressed and not yet taken; with none waiting,
// the keys held: a character, then Backspace or Enter.
ScreenKeysResult HandleTyping()
{
    QueuePressedCharacters();
    if (!DebouncePassed(TYPING_PASS_MS))
        return SCREEN_KEYS_DONE;
    if (PressedCount > 0) {
        TakePressedKey();
    } else {
        TakeHeldCharacter();
        if (KeyHeld(NAV_TYPING_KEYS[NAV_TYPING_RUB_OUT]))
            RubOut();
        else if (KeyHeld(NAV_TYPING_KEYS[NAV_TYPING_DONE]))
            StopTyping();
    }
    LastActionTime = GameClock.now;
    return SCREEN_KEYS_DONE;
}

}  // namespace

SheetRect PlanetListBox()
{
    int top = LIST_HEADING_Y + LIST_LINE;
    int gridRight = GRID_LEFT + GRID_CELLS * GRID_CELL, gridBottom = GRID_TOP + GRID_CELLS * GRID_CELL;
    return {INFO_X + LIST_INDENT, top, gridRight - LIST_MARGIN, gridBottom - LIST_MARGIN};
}

void LayOutPlanetList(const Planet* planets, int count, const SheetRect& box, PlanetListPlace* places)
{
    const int rowsPerColumn =
        box.Height() >= LIST_GLYPH_HEIGHT ? (box.Height() - LIST_GLYPH_HEIGHT) / LIST_LINE + 1 : 0;
    int columnLeft = box.left, row = 0, widest = 0;
    for (int i = 0; i < count; ++i) {
        places[i] = PlanetListPlace{};
        const std::string& name = planets[i].name;
        if (name.empty() || rowsPerColumn == 0)
            continue;
        if (row == rowsPerColumn) {
            columnLeft += widest + LIST_COLUMN_GAP;
            row = 0;
            widest = 0;
        }
        int width = 0, length = 0;
        for (char c : name) {
            if (length == LIST_NAME_LIMIT || columnLeft + width + GlyphAdvance(c) > box.right)
                break;
            width += GlyphAdvance(c);
            ++length;
        }
        if (length == 0)
            continue;  // no room left to the right
        places[i] = {columnLeft, box.top + row * LIST_LINE, length};
        widest = std::max(widest, width);
        ++row;
    }
}

const Planet* FindPlanetByName(const std::string& name)
{
    for (const Planet& planet : Planets)
        if (planet.name == name)
            return &planet;
    return nullptr;
}

long PlanetDistance(const Ship* ship, const Planet* planet)
{
    double dx = ship->x - static_cast<double>(planet->x);
    double dy = ship->y - static_cast<double>(planet->y);
    return static_cast<long>(std::sqrt(dx * dx + dy * dy) / WORLD_UNITS_PER_SPACIAL);
}

bool NavInputTakes(char c)
{
    if (NavInput.size() >= NAV_INPUT_LIMIT)
        return false;
    int width = GlyphAdvance(c) + GlyphAdvance(INPUT_CURSOR);
    for (char typed : NavInput)
        width += GlyphAdvance(typed);
    return INPUT_TEXT_X + width <= INPUT_TEXT_RIGHT;
}

// dx and dy run from the planet to the ship, so the planet lies at the
// opposite angle of (dx, -dy); world y grows downward. Just below the
// rightward axis the angle comes out a hair under 360, which rounds to 360:
// that direction is 0.
int PlanetBearing(const Ship* ship, const Planet* planet)
{
    double dx = ship->x - static_cast<double>(planet->x);
    double dy = ship->y - static_cast<double>(planet->y);
    if (dy == 0.0)
        return dx > 0.0 ? 180 : 0;
    if (dx == 0.0)
        return dy > 0.0 ? 90 : 270;
    double v = std::atan(dy / dx) * 180.0 / BEARING_PI;
    if (dx > 0.0)
        return static_cast<int>(180.0 - v);
    if (dy > 0.0)
        return static_cast<int>(std::fabs(v));
    return static_cast<int>(360.0 - v) % 360;
}

int RelativeBearing(int bearing, int heading)
{
    int r = bearing - heading;
    if (bearing <= 180 && std::abs(r) >= 180)
        r = 360 - std::abs(r);
    else if (bearing > 180 && std::abs(r) > 180)
        r = std::abs(r) - 360;
    return r;
}

void DrawNavigationConsole()
{
    DrawConsoleBackground();
    DrawGrid();
    DrawConsoleTitle("NAVIGATION CONSOLE");
    TurnOffOldLights(BUTTON_RETURN, BUTTON_RETURN);
    DrawConsoleButtons(NAV_BUTTONS, 1, GetImage(IMAGE_STATUS));
    const Planet* planet = FindPlanetByName(NavInput);
    if (planet)
        DrawPlanetInfo(*planet);
    else {
        DrawConsoleText("NO INFORMATION", INFO_X, PICTURE_Y);
        DrawPlanetList();
    }
    DrawInputBox();
}

bool NavigationConsoleWaiting()
{
    return WaitLength > 0 && FrameTimeMs - WaitStart < WaitLength;
}

ScreenKeysResult HandleNavigationConsoleKeys()
{
    // A pressed close button ends the game after this pass; no waiting first.
    if (CloseButtonPressed())
        return SCREEN_KEYS_DONE;
    if (NavTyping)
        return HandleTyping();
    // The stamp is the pass's time, from before the wait.
    bool held = ConsoleKey(NAV_KEYS[NAV_KEY_START_TYPING], CONSOLE_RETURN_DEBOUNCE_MS, BUTTON_RETURN, [] {
        NavTyping = true;
        WaitUnlessClosing(START_TYPING_WAIT_MS);
    });
    return held ? SCREEN_KEYS_DONE : SCREEN_KEYS_COMMAND_KEYS;
}

ScreenKeysResult RunNavigationConsole()
{
    DrawNavigationConsole();
    return HandleNavigationConsoleKeys();
}

void ResetNavigationConsole()
{
    NavTyping = false;
    NavInput.clear();
    PressedCount = 0;
    NavLastKey = 0;
    NavLastKeyTime = 0;
    WaitStart = 0;
    WaitLength = 0;
}
