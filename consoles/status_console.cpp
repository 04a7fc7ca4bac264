#include "consoles/status_console.h"

#include <cstdio>
#include <iterator>

#include "consoles/console_frame.h"
#include "consoles/console_key.h"
#include "consoles/status_schematic.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/text.h"
#include "space/energy.h"
#include "space/star_system.h"

int32_t StatusCursor = 0;

namespace {

constexpr int32_t LAST_LISTED_SYSTEM = 26;  // WEAPON 3; the cursor never goes past it
constexpr int WINDOW_LINES = 12;
constexpr int32_t WINDOW_LATE_CURSOR = 18;  // from here the window ends at system 26
constexpr int32_t WINDOW_EARLY_CURSOR = 6;  // below this the window starts at system 0
constexpr int WINDOW_BACK_STEPS = 5;        // present systems shown above the cursor
// One less than WINDOW_LINES, so that system 26 lands on the last line when enough systems are
// present; change the two together.
constexpr int WINDOW_LATE_BACK_STEPS = 11;  // from 26 back to the window start

constexpr int LIST_TOP = 425;
constexpr int LINE_STEP = 12;
constexpr int BANK_LABEL_X = 175;
constexpr int BANK_CHARGE_X = 340;
constexpr int SYSTEM_LABEL_X = 425;
constexpr int SYSTEM_PERCENT_X = 575;
constexpr int LISTED_BANKS = 7;

constexpr int BUTTON_RETURN = 0;
constexpr int BUTTON_UP = 1;
constexpr int BUTTON_DOWN = 2;

const ConsoleButton STATUS_BUTTONS[] = {
    {BUTTON_RETURN, BUTTON_LARGE, 175, 516},
    {BUTTON_UP, BUTTON_SMALL, 235, 523},
    {BUTTON_DOWN, BUTTON_SMALL, 285, 523},
};

// Indexed by system number, so the position of each entry matters: HULL is 10, DETECTOR 1 is 17,
// WEAPON 3 is 26.
const char* const SYSTEM_LABELS[SHIP_SYSTEM_COUNT] = {
    "ENERGY BANK 1:", "ENERGY BANK 2:", "ENERGY BANK 3:", "ENERGY BANK 4:", "ENERGY BANK 5:",
    "ENERGY BANK 6:", "ENERGY BANK 7:", "", "", "",
    "HULL:", "FORCEWALL:", "CONTROL:", "WARP DRIVE:", "COMPUTER:",
    "LIFE SUPPORT:", "AUTO REPAIR:", "DETECTOR 1:", "DETECTOR 2:", "DETECTOR 3:",
    "DETECTOR 4:", "HULL SENSOR:", "COMMUNICATION:", "TELEPORT:", "WEAPON 1:",
    "WEAPON 2:", "WEAPON 3:", "", "",
};

// The first bank's label has two spaces before CAPACITY.
const char* const BANK_LABELS[LISTED_BANKS] = {
    "BANK 1  CAPACITY:", "BANK 2 CAPACITY:", "BANK 3 CAPACITY:", "BANK 4 CAPACITY:",
    "BANK 5 CAPACITY:", "BANK 6 CAPACITY:", "BANK 7 CAPACITY:",
};

bool SystemPresent(const Ship* ship, int32_t j)
{
    // The range test comes first so that systemMax is never read out of bounds. Only -1 means
    // absent: a system with a maximum of 0 still gets a line, at 0%.
    return j >= 0 && j < SHIP_SYSTEM_COUNT && ship->systemMax[j] != -1;
}

// Font colour of a system's condition: destroyed, damaged or working.
int SystemColour(const Ship* ship, int32_t j)
{
    if (ship->systems[j] == 0)
        return CONSOLE_TEXT_RED;
    return SystemWorking(ship, j) ? CONSOLE_TEXT : CONSOLE_TEXT_YELLOW;
}

// Font colour of a bank's charge: empty, low (below half its capacity) or
// full enough.
int BankColour(const Ship* ship, int i)
{
    if (ship->banks[i] == 0)
        return CONSOLE_TEXT_RED;
    // Measured against the bank's own capacity, unlike the printed figure: a bank of capacity
    // 50000 holding 25000 reads 25% but has the normal colour. An empty bank was caught above, so
    // a capacity of 0 does not pass as full enough.
    return ship->banks[i] >= (ship->bankMax[i] >> 1) ? CONSOLE_TEXT : CONSOLE_TEXT_YELLOW;
}

void DrawLine(const char* text, int x, int line, int colour)
{
    DrawText(text, x, LIST_TOP + LINE_STEP * line, 0, 0, ALIGN_LEFT, colour);
}

// Charge as a share of a full bank (100000), whatever the bank's capacity.
void DrawBankList(const Ship* ship)
{
    char figure[16];
    for (int i = 0; i < LISTED_BANKS; ++i) {
        int colour = BankColour(ship, i);
        // Only the label takes the selected colour; the figure keeps the colour of its charge, so
        // the state stays readable on the selected line.
        DrawLine(BANK_LABELS[i], BANK_LABEL_X, i, StatusCursor == i ? CONSOLE_TEXT_SELECTED : colour);
        std::snprintf(figure, sizeof(figure), "%d%%", static_cast<int>(static_cast<float>(ship->banks[i]) / 1000.0f));
        DrawLine(figure, BANK_CHARGE_X, i, colour);
    }
}

int SystemPercent(const Ship* ship, int32_t j)
{
    // Keeps out a division by zero and the -1 of an absent system. The result below is truncated:
    // 2 of 3 gives 66.
    if (ship->systemMax[j] <= 0)
        return 0;
    return static_cast<int>(static_cast<float>(ship->systems[j]) / static_cast<float>(ship->systemMax[j]) * 100.0f);
}

void DrawSystemList(const Ship* ship)
{
    char figure[16];
    int line = 0;
    for (int32_t j = StatusWindowStart(ship, StatusCursor); j < SHIP_SYSTEM_COUNT && line < WINDOW_LINES; ++j) {
        if (!SystemPresent(ship, j))
            continue;
        int colour = SystemColour(ship, j);
        DrawLine(SYSTEM_LABELS[j], SYSTEM_LABEL_X, line, StatusCursor == j ? CONSOLE_TEXT_SELECTED : colour);
        std::snprintf(figure, sizeof(figure), "%d%%", SystemPercent(ship, j));
        DrawLine(figure, SYSTEM_PERCENT_X, line, colour);
        // Advances only for a system drawn, so absent ones leave no gap and do not use up the 12
        // lines.
        ++line;
    }
}

void DrawSchematicHighlight(const Ship* ship)
{
    int32_t j = StatusCursor;
    if (j < 0 || j >= SHIP_SYSTEM_COUNT)
        return;
    int r = 0, g = 255, b = 0;  // working
    if (ship->systems[j] == 0) {
        r = 255, g = 0;
    } else if (!SystemWorking(ship, j)) {
        r = 255;
    }
    // The parts come from the owner but the colour from the selected system itself: with COMPUTER
    // (14) selected, the parts of 12 are filled in the colour of 14's condition.
    const int owner = SchematicOwner(j);
    for (const SchematicPart& part : SCHEMATIC_PARTS)
        if (part.system == owner)
            FillConsoleRect(part.screen.left, part.screen.top, part.screen.right - 1, part.screen.bottom - 1, r, g, b);
}

// One step of the window start: down by one, then on down past absent
// systems; never below 0.
int32_t StepBack(const Ship* ship, int32_t s)
{
    s -= 1;
    while (s > 0 && !SystemPresent(ship, s))
        s -= 1;
    // Stepping back from 0 gives -1, held at 0 here. The result can be 0 even if system 0 is
    // absent; DrawSystemList skips it.
    return s < 0 ? 0 : s;
}

// The nearest present system from cursor + step on in the direction of step,
// within 0..26; the cursor itself when none lies that way.
int32_t MoveCursor(const Ship* ship, int32_t cursor, int step)
{
    int32_t next = cursor + step;
    if (next < 0)
        next = 0;
    if (next > LAST_LISTED_SYSTEM)
        next = LAST_LISTED_SYSTEM;
    // With systems 7 to 9 absent, Down from 6 tries 7, 8 and 9 and lands on 10. Running off either
    // end leaves the cursor where it was.
    while (next >= 0 && next <= LAST_LISTED_SYSTEM && !SystemPresent(ship, next))
        next += step;
    if (next < 0 || next > LAST_LISTED_SYSTEM)
        return cursor;
    return next;
}

// Return picks a damaged system (some condition left, below half) to be
// mended first; anything else clears the choice.
void ChooseRepairTarget(const Ship* ship)
{
    int32_t c = StatusCursor;
    // A destroyed system (condition 0) fails the first test, so pressing Return on it clears an
    // earlier choice too.
    if (ship->systems[c] > 0 && !SystemWorking(ship, c))
        RepairTarget = c;
    else
        RepairTarget = -1;
}

}  // namespace

int32_t StatusWindowStart(const Ship* ship, int32_t cursor)
{
    if (!ship || cursor < WINDOW_EARLY_CURSOR)
        return 0;
    int32_t s = cursor;
    int steps = WINDOW_BACK_STEPS;
    if (cursor >= WINDOW_LATE_CURSOR) {
        s = LAST_LISTED_SYSTEM;
        steps = WINDOW_LATE_BACK_STEPS;
    }
    if (s > LAST_LISTED_SYSTEM)
        s = LAST_LISTED_SYSTEM;
    // Steps count present systems, not indices. With 7 to 9 absent, cursor 12 goes back over 11,
    // 10, 6, 5 to 4, and the cursor stays on the sixth line.
    for (int i = 0; i < steps; ++i)
        s = StepBack(ship, s);
    return s;
}

void DrawStatusConsole()
{
    DrawConsoleBackground();
    DrawSheetRect(GetImage(IMAGE_STATUS), STATUS_SCHEMATIC, STATUS_SCHEMATIC_X, STATUS_SCHEMATIC_Y);
    DrawConsoleTitle("SHIP STATUS CONSOLE");
    TurnOffOldLights(BUTTON_RETURN, BUTTON_DOWN);
    DrawConsoleButtons(STATUS_BUTTONS, std::size(STATUS_BUTTONS), GetImage(IMAGE_STATUS));
    if (PlayerShip) {
        DrawBankList(PlayerShip);
        DrawSystemList(PlayerShip);
        DrawSchematicHighlight(PlayerShip);
    }
}

ScreenKeysResult HandleStatusConsoleKeys()
{
    Ship* ship = PlayerShip;
    // The || chain stops at the first key held, so Up wins over Down and both over Return. The
    // actions dereference ship, so each call also passes whether there is one.
    bool held = ConsoleKey(STATUS_KEYS[STATUS_KEY_UP], CONSOLE_MOVE_DEBOUNCE_MS, BUTTON_UP,
                           [ship] { StatusCursor = MoveCursor(ship, StatusCursor, -1); }, ship != nullptr) ||
                ConsoleKey(STATUS_KEYS[STATUS_KEY_DOWN], CONSOLE_MOVE_DEBOUNCE_MS, BUTTON_DOWN,
                           [ship] { StatusCursor = MoveCursor(ship, StatusCursor, +1); }, ship != nullptr) ||
                ConsoleKey(STATUS_KEYS[STATUS_KEY_REPAIR], CONSOLE_RETURN_DEBOUNCE_MS, BUTTON_RETURN,
                           [ship] { ChooseRepairTarget(ship); }, ship != nullptr);
    return held ? SCREEN_KEYS_DONE : SCREEN_KEYS_COMMAND_KEYS;
}

ScreenKeysResult RunStatusConsole()
{
    DrawStatusConsole();
    return HandleStatusConsoleKeys();
}

void ResetStatusConsole()
{
    // RepairTarget is not touched here; only the cursor goes back to the first system.
    StatusCursor = 0;
}
