// A game controller plays a whole game through the real input path: SDL's
// virtual joystick with the game controller layout, SDL's own mapping, the
// controller layer and the key layer, over the game's own main loop on the
// manual clock. The pad starts a new game, seats crew members at three
// consoles (walking them there with the d-pad), opens the navigation console
// and types a planet's name, flies, arms and fires the weapons, pauses and
// goes on, and saves and quits; it is unplugged and plugged in again in the
// middle.
#include <gtest/gtest.h>

#include <memory>

#include "app/command_keys.h"
#include "app/main_loop.h"
#include "consoles/navigation_console.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "support/console_screen.h"
#include "support/route_driver.h"
#include "support/virtual_pad.h"

namespace {

std::unique_ptr<VirtualPad> Pad;

// The route driver's keys, held on the pad: the arrows on the d-pad, Space
// on the south button.
void PadHand(int vk, bool down)
{
    int button = vk == VKEY_UP      ? SDL_CONTROLLER_BUTTON_DPAD_UP
                 : vk == VKEY_DOWN  ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                 : vk == VKEY_LEFT  ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                 : vk == VKEY_RIGHT ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                 : vk == VKEY_SPACE ? SDL_CONTROLLER_BUTTON_A
                                    : -1;
    ASSERT_GE(button, 0) << "the pad has no button for key " << vk;
    Pad->Button(button, down);
}

class PadPlayTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        ResetControllers();
        UseWindowKeys();
        InstallFocusTracking();
        DropKeyPresses();
        ResetLastInputDevice();
        ASSERT_TRUE(StartControllers()) << SDL_GetError();
        PlugIn();
    }
    void TearDown() override
    {
        Pad.reset();
        ResetControllers();
        ReleaseWindowKeys();
        DropKeyPresses();
        UseScriptedKeys();
        ResetLastInputDevice();
        ConsoleTest::TearDown();
    }

    static void PlugIn()
    {
        Pad = std::make_unique<VirtualPad>();
        BeginInputPass();
        ASSERT_EQ(OpenControllerCount(), 1);
    }
    static void Pass(uint32_t ms = 16)
    {
        AdvanceManualClock(ms);
        RunMainLoopPass();
    }
    static void Idle(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += 16)
            Pass();
    }
    // Down for one pass, up for the next, then a quarter of a second with
    // nothing held, past every debounce.
    static void Tap(int button)
    {
        Pad->Button(button, true);
        Pass();
        Pad->Button(button, false);
        Pass();
        Idle(250);
    }
    static void TapTrigger(int axis)
    {
        Pad->Trigger(axis, 32767);
        Pass();
        Pad->Trigger(axis, 0);
        Pass();
        Idle(250);
    }

    // From the space view: the shoulders step to the crew member, the d-pad
    // walks it to the seat and the south button seats it; B goes back to the
    // space view.
    void SeatWithThePad(int rosterIndex, ConsoleSlot slot)
    {
        for (int n = 0; n < CREW_COUNT && SelectedCrewIndex != rosterIndex; ++n)
            Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        ASSERT_EQ(SelectedCrewIndex, rosterIndex);
        ASSERT_EQ(GameState, STATE_DECK_MAP);
        const ConsoleSeat* seat = nullptr;
        for (const ConsoleSeat& s : CONSOLE_SEATS)
            if (s.slot == slot)
                seat = &s;
        ASSERT_NE(seat, nullptr);
        RouteDriver driver;
        driver.UseKeyHand(PadHand);
        ASSERT_TRUE(driver.SitAt({seat->column, seat->row})) << driver.Failure();
        ASSERT_EQ(PlayerShip->operators[slot], RosterMember(rosterIndex));
        Tap(SDL_CONTROLLER_BUTTON_B);
        ASSERT_EQ(GameState, STATE_SPACE_VIEW);
    }
};

}  // namespace

TEST_F(PadPlayTest, APadPlaysAWholeGameAndMayBeUnpluggedOnTheWay)
{
    // The title menu: A on START NEW GAME.
    OpenAppScreen(APP_TITLE_MENU);
    Pass();
    Tap(SDL_CONTROLLER_BUTTON_A);
    Idle(300);
    ASSERT_EQ(CurrentAppScreen, APP_PLAY);
    EXPECT_EQ(LastTitleOutcome, TITLE_NEW_GAME);
    EXPECT_EQ(LastInputDevice(), INPUT_CONTROLLER);

    ASSERT_NO_FATAL_FAILURE(SeatWithThePad(3, CONSOLE_NAVIGATION));

    // Y opens the one console with an operator.
    Tap(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_EQ(GameState, STATE_NAVIGATION_CONSOLE);

    // Unplugged and plugged in again, the pad plays on.
    Pad->Unplug();
    Pass();
    EXPECT_EQ(OpenControllerCount(), 0);
    ASSERT_NO_FATAL_FAILURE(PlugIn());

    // A starts the typing; up turns the letter, right adds one, A ends it.
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(NavTyping);
    for (int button : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
        Tap(button);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(NavTyping);
    EXPECT_EQ(NavInput, "BA");

    // Y again, past the last console with an operator: the space view.
    Tap(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_EQ(GameState, STATE_SPACE_VIEW);

    ASSERT_NO_FATAL_FAILURE(SeatWithThePad(5, CONSOLE_MANUAL));
    ASSERT_NO_FATAL_FAILURE(SeatWithThePad(4, CONSOLE_WEAPONS));

    // Up flies half a step faster.
    const float before = PlayerShip->targetSpeed;
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_GT(PlayerShip->targetSpeed, before);

    // The right trigger arms every weapon; once one is ready, A fires it.
    TapTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_TRUE(PlayerShip->weaponArmed[0]);
    for (int n = 0; n < 600 && PlayerShip->weaponState[0] != WeaponReady; ++n)
        Pass();
    ASSERT_EQ(PlayerShip->weaponState[0], WeaponReady);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_NE(PlayerShip->weaponState[0], WeaponReady) << "the ready weapon fired";

    // Start pauses, and Start again goes on.
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(GamePaused());
    Tap(SDL_CONTROLLER_BUTTON_START);
    Idle(300);
    EXPECT_FALSE(GamePaused());

    // Back saves the game and quits.
    Tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(QuitRequested);
}
