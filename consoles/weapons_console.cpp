#include "consoles/weapons_console.h"

#include "consoles/console_frame.h"
#include "consoles/console_key.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/text.h"
#include "space/star_system.h"
#include "space/weapons.h"

int32_t WeaponsCursor = 0;

namespace {

constexpr int BUTTON_FIRE = 0;
constexpr int BUTTON_FORCEWALL = 2;
constexpr int FIRED_SLOT = 1;  // the fire button fires the ship's weapon slot 1

const ConsoleButton WEAPONS_BUTTONS[WEAPONS_BUTTON_COUNT] = {
    {0, BUTTON_LARGE, 175, 275}, {1, BUTTON_LARGE, 175, 335}, {2, BUTTON_LARGE, 175, 395},
    {3, BUTTON_LARGE, 425, 275}, {4, BUTTON_LARGE, 425, 335}, {5, BUTTON_LARGE, 425, 395},
};

// The weapons picture: region (327, 0, 179 x 161) of image 13 at (310, 70).

constexpr int STATUS_LINE_Y = 90;

// The two buttons that do something carry a word; the other four only light.
const char* const BUTTON_LABELS[WEAPONS_BUTTON_COUNT] = {"FIRE", nullptr, "FORCEWALL", nullptr, nullptr, nullptr};

// Labels start a little right of their button, on its middle line, and end
// short of the next column of buttons or of the dark panel's right edge.
constexpr int LABEL_GAP = 12;
constexpr int LABEL_HEIGHT = 12;
constexpr int LABEL_CLEARANCE = 10;
constexpr int PANEL_RIGHT = 665;

// The selection frame: two pixels wide, right around the button, so that the
// frames of two buttons above each other stay apart in the five pixels
// between them; in the near-white of the font's selected colour, the colour
// the other consoles show their selected line in.
constexpr int FRAME_WIDTH = 2;
constexpr int FRAME_R = 222, FRAME_G = 222, FRAME_B = 217;

bool ValidButton(int button) { return button >= 0 && button < WEAPONS_BUTTON_COUNT; }

SheetRect ButtonRect(int button)
{
    const ConsoleButton& b = WEAPONS_BUTTONS[button];
    SheetRect picture = ConsoleButtonPicture(b.kind, false);
    return {b.x, b.y, b.x + picture.Width(), b.y + picture.Height()};
}

// The left edge of the nearest button frame to the right of the button on the
// same row, or the panel's edge.
int RightLimit(int button)
{
    SheetRect self = ButtonRect(button);
    int limit = PANEL_RIGHT;
    for (int other = 0; other < WEAPONS_BUTTON_COUNT; ++other) {
        SheetRect r = WeaponsSelectionFrame(other);
        if (r.left > self.right && r.top < self.bottom && r.bottom > self.top && r.left - LABEL_CLEARANCE < limit)
            limit = r.left - LABEL_CLEARANCE;
    }
    return limit;
}

void DrawSelectionFrame(int button)
{
    if (!ValidButton(button))
        return;
    SheetRect f = WeaponsSelectionFrame(button);
    int right = f.right - 1, bottom = f.bottom - 1;
    FillConsoleRect(f.left, f.top, right, f.top + FRAME_WIDTH - 1, FRAME_R, FRAME_G, FRAME_B);
    FillConsoleRect(f.left, bottom - FRAME_WIDTH + 1, right, bottom, FRAME_R, FRAME_G, FRAME_B);
    FillConsoleRect(f.left, f.top, f.left + FRAME_WIDTH - 1, bottom, FRAME_R, FRAME_G, FRAME_B);
    FillConsoleRect(right - FRAME_WIDTH + 1, f.top, right, bottom, FRAME_R, FRAME_G, FRAME_B);
}

void DrawLabels()
{
    for (int button = 0; button < WEAPONS_BUTTON_COUNT; ++button) {
        if (!BUTTON_LABELS[button])
            continue;
        SheetRect box = WeaponsLabelBox(button);
        int colour = button == WeaponsCursor ? CONSOLE_TEXT_SELECTED : CONSOLE_TEXT;
        DrawText(BUTTON_LABELS[button], box.left, box.top, box.Width(), 0, ALIGN_LEFT, colour);
    }
}

void DrawStatusLine(const char* text, int x)
{
    DrawText(text, x, STATUS_LINE_Y, 0, 0, ALIGN_LEFT, CONSOLE_TEXT);
}

void MoveCursor()
{
    bool up = ConsoleKey(WEAPONS_CONSOLE_KEYS[WEAPONS_KEY_UP], CONSOLE_MOVE_DEBOUNCE_MS, NO_CONSOLE_LIGHT,
                         [] { WeaponsCursor = WeaponsCursor == 0 ? WEAPONS_BUTTON_COUNT - 1 : WeaponsCursor - 1; });
    if (!up)
        ConsoleKey(WEAPONS_CONSOLE_KEYS[WEAPONS_KEY_DOWN], CONSOLE_MOVE_DEBOUNCE_MS, NO_CONSOLE_LIGHT,
                   [] { WeaponsCursor = WeaponsCursor == WEAPONS_BUTTON_COUNT - 1 ? 0 : WeaponsCursor + 1; });
}

// The fire button fires only what the space view's fire key would: a ready
// weapon whose system works; otherwise the button only lights. The force wall checks
// everything itself (the wall blocks firing; raising it needs a working
// FORCEWALL and no beam in flight).
void PressButton(int button)
{
    if (!PlayerShip)
        return;
    if (button == BUTTON_FIRE && WeaponCanFire(PlayerShip, FIRED_SLOT))
        FireWeapon(PlayerShip, FIRED_SLOT);
    else if (button == BUTTON_FORCEWALL)
        ToggleForcewall(PlayerShip);
}

}  // namespace

const char* WeaponsButtonLabel(int button)
{
    return ValidButton(button) ? BUTTON_LABELS[button] : nullptr;
}

SheetRect WeaponsLabelBox(int button)
{
    if (!WeaponsButtonLabel(button))
        return {};
    SheetRect b = ButtonRect(button);
    int left = b.right + LABEL_GAP;
    int top = b.top + (b.Height() - LABEL_HEIGHT) / 2;
    return {left, top, RightLimit(button), top + LABEL_HEIGHT};
}

SheetRect WeaponsSelectionFrame(int button)
{
    if (!ValidButton(button))
        return {};
    SheetRect b = ButtonRect(button);
    return {b.left - FRAME_WIDTH, b.top - FRAME_WIDTH, b.right + FRAME_WIDTH, b.bottom + FRAME_WIDTH};
}

bool WeaponsCharged(const Ship* ship)
{
    if (!ship)
        return false;
    for (int slot = 0; slot < SHIP_WEAPON_COUNT; ++slot) {
        int32_t state = ship->weaponState[slot];
        if (ship->weaponKind[slot] != -1 && (state == WeaponReady || state == WeaponFiring))
            return true;
    }
    return false;
}

void DrawWeaponsConsole()
{
    TurnOffOldLights(0, WEAPONS_BUTTON_COUNT - 1);
    DrawConsoleBackground();
    DrawSheetRect(GetImage(IMAGE_STATUS), STATUS_WEAPONS, STATUS_WEAPONS_X, STATUS_WEAPONS_Y);
    DrawConsoleTitle("WEAPONS CONSOLE");
    DrawConsoleButtons(WEAPONS_BUTTONS, WEAPONS_BUTTON_COUNT, GetImage(IMAGE_STATUS));
    DrawSelectionFrame(WeaponsCursor);
    DrawLabels();
    if (WeaponsCharged(PlayerShip))
        DrawStatusLine("WEAPONS CHARGED", 190);
    else
        DrawStatusLine("WEAPONS DISCHARGED", 180);
    if (PlayerShip && PlayerShip->forcewallRaised)
        DrawStatusLine("FORCEWALL RAISED", 457);
    else
        DrawStatusLine("FORCEWALL LOWERED", 452);
}

// Up and Down do not keep the command keys from running; Return does.
ScreenKeysResult HandleWeaponsConsoleKeys()
{
    MoveCursor();
    bool held = ConsoleKey(WEAPONS_CONSOLE_KEYS[WEAPONS_KEY_PRESS], CONSOLE_RETURN_DEBOUNCE_MS, WeaponsCursor,
                           [] { PressButton(WeaponsCursor); });
    return held ? SCREEN_KEYS_DONE : SCREEN_KEYS_COMMAND_KEYS;
}

ScreenKeysResult RunWeaponsConsole()
{
    DrawWeaponsConsole();
    return HandleWeaponsConsoleKeys();
}

void ResetWeaponsConsole()
{
    WeaponsCursor = 0;
}
