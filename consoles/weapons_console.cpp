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

const KeyHelp WEAPONS_CONSOLE_KEYS[WEAPONS_KEY_COUNT] = {
    OneKey(VKEY_UP, "UP", "CHOOSE THE BUTTON ABOVE"),
    OneKey(VKEY_DOWN, "DOWN", "CHOOSE THE BUTTON BELOW"),
    OneKey(VKEY_ENTER, "ENTER", "PRESS IT: FIRE, OR THE FORCE WALL"),
};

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
    if (WeaponsCharged(PlayerShip))
        DrawStatusLine("WEAPONS CHARGED", 190);
    else
        DrawStatusLine("WEAPONS DISCHARGED", 180);
    if (PlayerShip && PlayerShip->forcewallRaised)
        DrawStatusLine("FORCEWALL RAISED", 457);
    else
        DrawStatusLine("FORCEWALL LOWERED", 452);
    PresentFrame();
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
