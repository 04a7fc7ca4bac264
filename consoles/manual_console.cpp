/*
 * Each pass draws the console first and reads its keys second, so what a key changes shows up in
 * the next pass's drawing. ManualCursor ties the two halves together: it picks the highlighted
 * label, the button that lights and the command that Return gives. Commands write the ship's
 * targetSpeed or desiredHeading, while the readouts show speed and heading, so a new order need
 * not show there at once.
 */
#include "consoles/manual_console.h"

#include <cstdio>

#include "consoles/console_frame.h"
#include "consoles/console_key.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/text.h"
#include "space/star_system.h"

int32_t ManualCursor = 0;

namespace {

// These values double as cursor positions, light indexes and places in COMMAND_LABELS and
// MANUAL_BUTTONS, so reordering one means reordering all of them.
enum ManualCommand {
    COMMAND_INCREASE_SPEED = 0,
    COMMAND_DECREASE_SPEED = 1,
    COMMAND_FULL_STOP = 2,
    COMMAND_TURN_COUNTER_CLOCKWISE = 3,
    COMMAND_TURN_CLOCKWISE = 4,
};

const char* const COMMAND_LABELS[MANUAL_COMMAND_COUNT] = {
    "INCREASE SPEED", "DECREASE SPEED", "FULL STOP", "TURN COUNTER-CLOCKWISE", "CLOCKWISE",
};

// Buttons and labels stand in a column, 75 pixels apart.
constexpr int BUTTON_X = 175;
constexpr int BUTTON_TOP = 140;
constexpr int ROW_STEP = 75;
constexpr int LABEL_X = 230;
constexpr int LABEL_DROP = 10;  // label top below its button's top

const ConsoleButton MANUAL_BUTTONS[MANUAL_COMMAND_COUNT] = {
    {0, BUTTON_LARGE, BUTTON_X, BUTTON_TOP},
    {1, BUTTON_LARGE, BUTTON_X, BUTTON_TOP + ROW_STEP},
    {2, BUTTON_LARGE, BUTTON_X, BUTTON_TOP + 2 * ROW_STEP},
    {3, BUTTON_LARGE, BUTTON_X, BUTTON_TOP + 3 * ROW_STEP},
    {4, BUTTON_LARGE, BUTTON_X, BUTTON_TOP + 4 * ROW_STEP},
};

constexpr int READOUT_X = 475;
constexpr float SPEED_STEP = 0.5f;
constexpr float TOP_SPEED = 12.0f;
constexpr int MARK = 45;  // the turn commands stop on multiples of 45 degrees

struct CompassMark {
    const char* text;
    int x, y;
};
// Degrees grow counter-clockwise from 000 at the right, which is why a counter-clockwise turn adds
// to the heading.
const CompassMark COMPASS[] = {
    {"090", 495, 300}, {"180", 435, 345}, {"000", 555, 345}, {"270", 495, 390},
};

void DrawReadout(const char* text, int x, int y)
{
    DrawText(text, x, y, 0, 0, ALIGN_LEFT, CONSOLE_TEXT);
}

void DrawCommands()
{
    DrawConsoleButtons(MANUAL_BUTTONS, MANUAL_COMMAND_COUNT, GetImage(IMAGE_CONSOLE));
    for (int i = 0; i < MANUAL_COMMAND_COUNT; ++i) {
        int colour = ManualCursor == i ? CONSOLE_TEXT_SELECTED : CONSOLE_TEXT;
        DrawText(COMMAND_LABELS[i], LABEL_X, BUTTON_TOP + ROW_STEP * i + LABEL_DROP, 0, 0, ALIGN_LEFT, colour);
    }
}

// Speed with six decimals; TIME DISTORT is twice the speed.
void DrawReadouts(const Ship* ship)
{
    char text[64];
    DrawReadout("CURRENT SPEED", READOUT_X, 140);
    if (ship->speed == 0.0f) {
        DrawReadout("FULL STOP", READOUT_X, 155);
    } else {
        std::snprintf(text, sizeof(text), "STANDARD BY %f", static_cast<double>(ship->speed));
        DrawReadout(text, READOUT_X, 155);
        std::snprintf(text, sizeof(text), "TIME DISTORT %F", static_cast<double>(ship->speed * 2));
        DrawReadout(text, READOUT_X, 167);
    }
    DrawReadout("BEARING", READOUT_X, 230);
    // Pads to three digits like the compass marks: 7 is shown as 007.
    std::snprintf(text, sizeof(text), "%3.3d", ship->heading);
    DrawReadout(text, READOUT_X, 245);
    for (const CompassMark& mark : COMPASS)
        DrawReadout(mark.text, mark.x, mark.y);
}

void MoveCursor()
{
    // Up wins when both keys are held. The cursor stops at either end, yet a press there still
    // stamps LastActionTime and so delays the next debounced key.
    bool up = ConsoleKey(MANUAL_KEYS[MANUAL_KEY_UP], CONSOLE_MOVE_DEBOUNCE_MS, NO_CONSOLE_LIGHT, [] {
        if (ManualCursor > 0)
            --ManualCursor;
    });
    if (!up)
        ConsoleKey(MANUAL_KEYS[MANUAL_KEY_DOWN], CONSOLE_MOVE_DEBOUNCE_MS, NO_CONSOLE_LIGHT, [] {
            if (ManualCursor < MANUAL_COMMAND_COUNT - 1)
                ++ManualCursor;
        });
}

int32_t WrapHeading(int32_t h)
{
    // In C++ the remainder keeps the sign of h, so -1 stays -1 here and the next line makes it
    // 359; 360 becomes 0.
    h %= 360;
    return h < 0 ? h + 360 : h;
}

// One degree per pass while Left or Right is held, without any debounce.
void FineTurn(Ship* ship)
{
    if (KeyHeld(MANUAL_KEYS[MANUAL_KEY_TURN_RIGHT]))
        ship->desiredHeading = WrapHeading(ship->desiredHeading - 1);
    else if (KeyHeld(MANUAL_KEYS[MANUAL_KEY_TURN_LEFT]))
        ship->desiredHeading = WrapHeading(ship->desiredHeading + 1);
}

void CarryOutCommand(Ship* ship, int command)
{
    switch (command) {
    case COMMAND_INCREASE_SPEED:
        ship->targetSpeed += SPEED_STEP;
        // Clamping after the step keeps the target in range even from an uneven value: 11.8 goes
        // to 12.3, then back to 12.
        if (ship->targetSpeed > TOP_SPEED)
            ship->targetSpeed = TOP_SPEED;
        break;
    case COMMAND_DECREASE_SPEED:
        ship->targetSpeed -= SPEED_STEP;
        if (ship->targetSpeed < 0.0f)
            ship->targetSpeed = 0.0f;
        break;
    case COMMAND_FULL_STOP:
        ship->targetSpeed = 0.0f;
        break;
    case COMMAND_TURN_COUNTER_CLOCKWISE:
        // Measured from the present heading, not the wanted one, so repeating the command before
        // the ship reaches the next mark asks for that same mark again.
        ship->desiredHeading = NextMarkCounterClockwise(ship->heading);
        break;
    case COMMAND_TURN_CLOCKWISE:
        ship->desiredHeading = NextMarkClockwise(ship->heading);
        break;
    }
}

}  // namespace

int32_t NextMarkCounterClockwise(int32_t heading)
{
    // The comparison is strict, so a heading already on a mark moves on: 44 gives 45, 45 gives 90.
    // From 315 up no mark is left and the turn ends at 0.
    for (int32_t mark = MARK; mark < 360; mark += MARK)
        if (heading < mark)
            return mark;
    return 0;
}

int32_t NextMarkClockwise(int32_t heading)
{
    // Nothing lies below 0, so without this case the loop would find no mark and return 0, and the
    // ship would not turn.
    if (heading == 0)
        return 360 - MARK;
    for (int32_t mark = 360 - MARK; mark > 0; mark -= MARK)
        if (heading > mark)
            return mark;
    return 0;
}

void DrawManualConsole()
{
    DrawConsoleBackground();
    DrawConsoleTitle("MANUAL CONTROL CONSOLE");
    // Must come before the buttons are drawn, or an expired light would show for one more frame.
    TurnOffOldLights(0, MANUAL_COMMAND_COUNT - 1);
    DrawCommands();
    if (PlayerShip)
        DrawReadouts(PlayerShip);
}

ScreenKeysResult HandleManualConsoleKeys()
{
    Ship* ship = PlayerShip;
    if (!ship)
        return SCREEN_KEYS_COMMAND_KEYS;
    MoveCursor();
    // Runs before the Return key, so a turn command given in the same pass overwrites this
    // one-degree change.
    FineTurn(ship);
    bool held = ConsoleKey(MANUAL_KEYS[MANUAL_KEY_GIVE], CONSOLE_RETURN_DEBOUNCE_MS, ManualCursor,
                           [ship] { CarryOutCommand(ship, ManualCursor); });
    // Holding just the cursor or turn keys leaves held false, so the command keys still run in
    // that pass.
    return held ? SCREEN_KEYS_DONE : SCREEN_KEYS_COMMAND_KEYS;
}

ScreenKeysResult RunManualConsole()
{
    DrawManualConsole();
    return HandleManualConsoleKeys();
}

void ResetManualConsole()
{
    ManualCursor = 0;
}
