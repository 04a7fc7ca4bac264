#include "core/screens.h"

#include "core/game_state.h"
#include "deckmap/deck_map_screen.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "screens/character_sheet.h"
#include "space/star_system.h"

namespace {

// Screens whose own drawing and keys arrive with later work show an empty
// frame and take the command keys, so every state can be left again.
ScreenKeysResult RunBareScreen()
{
    ClearBackBuffer();
    PresentFrame();
    return SCREEN_KEYS_COMMAND_KEYS;
}

ScreenKeysResult RunCharacterSheet()
{
    DrawCharacterSheet();
    return SCREEN_KEYS_COMMAND_KEYS;
}

const ScreenRow SCREENS[] = {
    {STATE_SPACE_VIEW, RunBareScreen, 0, nullptr},
    {STATE_DECK_MAP, RunDeckMapScreen, 0, nullptr},
    {STATE_STATUS_CONSOLE, RunBareScreen, VKEY_S, &Ship::statusOperator},
    {STATE_COMMS_CONSOLE, RunBareScreen, VKEY_C, &Ship::commsOperator},
    {STATE_NAVIGATION_CONSOLE, RunBareScreen, VKEY_N, &Ship::navigationOperator},
    {STATE_WEAPONS_CONSOLE, RunBareScreen, VKEY_W, &Ship::weaponsOperator},
    {STATE_MANUAL_CONSOLE, RunBareScreen, VKEY_M, &Ship::manualOperator},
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
