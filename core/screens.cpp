#include "core/screens.h"

#include "consoles/comms_console.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "core/game_state.h"
#include "deckmap/deck_map_screen.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "screens/character_sheet.h"
#include "space/space_view.h"
#include "space/star_system.h"

namespace {

ScreenKeysResult RunCharacterSheet()
{
    DrawCharacterSheet();
    return SCREEN_KEYS_COMMAND_KEYS;
}

enum ToggleKey { TOGGLE_STATUS, TOGGLE_COMMS, TOGGLE_NAVIGATION, TOGGLE_WEAPONS, TOGGLE_MANUAL, TOGGLE_SHEET };

}  // namespace

const KeyHelp SCREEN_TOGGLE_KEYS[] = {
    OneKey(VKEY_S, "S", "SHIP STATUS CONSOLE, OPEN OR CLOSE"),
    OneKey(VKEY_C, "C", "COMMUNICATIONS CONSOLE, OPEN OR CLOSE"),
    OneKey(VKEY_N, "N", "NAVIGATION CONSOLE, OPEN OR CLOSE"),
    OneKey(VKEY_W, "W", "WEAPONS CONSOLE, OPEN OR CLOSE"),
    OneKey(VKEY_M, "M", "MANUAL CONTROL CONSOLE, OPEN OR CLOSE"),
    OneKey(VKEY_I, "I", "THE CREW'S CHARACTER SHEET, OPEN OR CLOSE"),
};
const int SCREEN_TOGGLE_KEY_COUNT = sizeof SCREEN_TOGGLE_KEYS / sizeof SCREEN_TOGGLE_KEYS[0];

namespace {

const ScreenRow SCREENS[] = {
    {STATE_SPACE_VIEW, RunSpaceViewScreen, nullptr, nullptr},
    {STATE_DECK_MAP, RunDeckMapScreen, nullptr, nullptr},
    {STATE_STATUS_CONSOLE, RunStatusConsole, &SCREEN_TOGGLE_KEYS[TOGGLE_STATUS], &Ship::statusOperator},
    {STATE_COMMS_CONSOLE, RunCommsConsole, &SCREEN_TOGGLE_KEYS[TOGGLE_COMMS], &Ship::commsOperator},
    {STATE_NAVIGATION_CONSOLE, RunNavigationConsole, &SCREEN_TOGGLE_KEYS[TOGGLE_NAVIGATION],
     &Ship::navigationOperator},
    {STATE_WEAPONS_CONSOLE, RunWeaponsConsole, &SCREEN_TOGGLE_KEYS[TOGGLE_WEAPONS], &Ship::weaponsOperator},
    {STATE_MANUAL_CONSOLE, RunManualConsole, &SCREEN_TOGGLE_KEYS[TOGGLE_MANUAL], &Ship::manualOperator},
    {STATE_CHARACTER_SHEET, RunCharacterSheet, &SCREEN_TOGGLE_KEYS[TOGGLE_SHEET], nullptr},
};

}  // namespace

const ScreenRow* ScreenForState(int state)
{
    for (const ScreenRow& row : SCREENS)
        if (row.state == state)
            return &row;
    return nullptr;
}

const ScreenRow* ScreenOpenedBy(int vk)
{
    for (const ScreenRow& row : SCREENS)
        if (row.toggle && vk >= row.toggle->vk && vk <= row.toggle->lastVk)
            return &row;
    return nullptr;
}
