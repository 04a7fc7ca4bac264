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

const ScreenRow SCREENS[] = {
    {STATE_SPACE_VIEW, RunSpaceViewScreen, 0, nullptr},
    {STATE_DECK_MAP, RunDeckMapScreen, 0, nullptr},
    {STATE_STATUS_CONSOLE, RunStatusConsole, VKEY_S, &Ship::statusOperator},
    {STATE_COMMS_CONSOLE, RunCommsConsole, VKEY_C, &Ship::commsOperator},
    {STATE_NAVIGATION_CONSOLE, RunNavigationConsole, VKEY_N, &Ship::navigationOperator},
    {STATE_WEAPONS_CONSOLE, RunWeaponsConsole, VKEY_W, &Ship::weaponsOperator},
    {STATE_MANUAL_CONSOLE, RunManualConsole, VKEY_M, &Ship::manualOperator},
    {STATE_CHARACTER_SHEET, RunCharacterSheet, VKEY_I, nullptr},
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
    if (vk == 0)
        return nullptr;
    for (const ScreenRow& row : SCREENS)
        if (row.toggleKey == vk)
            return &row;
    return nullptr;
}
