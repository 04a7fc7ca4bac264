// The weapons console over real main-loop passes: the wrapping selection and
// how it shows (a frame around the selected button, its label in the
// selected colour), the labels of the two buttons that act, Return firing
// weapon slot 1 and raising and lowering the force wall, the charge and
// force-wall lines, and the command keys after Up and Down.
#include <gtest/gtest.h>

#include <string>

#include "consoles/console_frame.h"
#include "consoles/weapons_console.h"
#include "engine/game_clock.h"
#include "engine/images.h"
#include "engine/text.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/console_screen.h"

namespace {

class WeaponsConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        OpenConsole(CONSOLE_WEAPONS, VKEY_W, STATE_WEAPONS_CONSOLE);
    }

    void Select(int button)
    {
        while (WeaponsCursor != button)
            TapAfter(101, VKEY_DOWN);
    }

    // Whether the two-pixel ring of the button's selection frame is drawn in
    // the selection's near-white: all of it (true) or none of it (false).
    ::testing::AssertionResult Framed(int button, bool framed)
    {
        SheetRect f = WeaponsSelectionFrame(button);
        const int l = f.left, t = f.top, r = f.right - 1, b = f.bottom - 1;
        const int strips[4][4] = {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t, l + 1, b}, {r - 1, t, r, b}};
        int lit = 0, all = 0;
        for (const auto& s : strips)
            for (int y = s[1]; y <= s[3]; ++y)
                for (int x = s[0]; x <= s[2]; ++x, ++all)
                    lit += ColourAt(x, y) == Colour(222, 222, 217);
        if (lit == (framed ? all : 0))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << lit << " of the " << all << " ring pixels of button " << button
                                             << " are drawn in the selection colour";
    }

    int Beams()
    {
        int n = 0;
        for (Beam* b = BeamList; b; b = b->next)
            ++n;
        return n;
    }
};

}  // namespace

TEST_F(WeaponsConsoleTest, SelectionWrapsBothWays)
{
    TapAfter(101, VKEY_UP);
    EXPECT_EQ(WeaponsCursor, 5);
    TapAfter(101, VKEY_DOWN);
    EXPECT_EQ(WeaponsCursor, 0);
    for (bool lit : ConsoleButtonLit)
        EXPECT_FALSE(lit) << "moving the selection lights nothing";
}

TEST_F(WeaponsConsoleTest, TheSelectedButtonIsFramedAndItsLabelTakesTheSelectedColour)
{
    SheetRect unlit = ConsoleButtonPicture(BUTTON_LARGE, false);
    ClientGraphic* status = GetImage(IMAGE_STATUS);
    const int buttonX[WEAPONS_BUTTON_COUNT] = {175, 175, 175, 425, 425, 425};
    const int buttonY[WEAPONS_BUTTON_COUNT] = {275, 335, 395, 275, 335, 395};
    // Down walks the selection through all six and round to the first again.
    for (int step = 0; step <= WEAPONS_BUTTON_COUNT; ++step) {
        if (step > 0)
            TapAfter(101, VKEY_DOWN);
        PassAfter(1);
        const int selected = step % WEAPONS_BUTTON_COUNT;
        SCOPED_TRACE(testing::Message() << "selected " << selected);
        ASSERT_EQ(WeaponsCursor, selected);
        for (int button = 0; button < WEAPONS_BUTTON_COUNT; ++button) {
            EXPECT_TRUE(Framed(button, button == selected));
            EXPECT_TRUE(RegionShows(buttonX[button], buttonY[button], status, unlit.left, unlit.top, unlit.Width(),
                                    unlit.Height()))
                << "the frame leaves button " << button << " itself as it was";
        }
        for (int button : {0, 2}) {
            SheetRect box = WeaponsLabelBox(button);
            int colour = button == selected ? CONSOLE_TEXT_SELECTED : CONSOLE_TEXT;
            EXPECT_TRUE(TextAt(WeaponsButtonLabel(button), box.left, box.top, colour)) << "label of button " << button;
        }
    }
    SaveScreenshot("weapons-selection");
}

// The two buttons that act say so; each label fits its box, measured with the
// font's own glyph widths, and the box stays clear of every button and its
// frame and on the screen.
TEST(WeaponsConsoleLabels, OnlyFireAndForcewallAreLabelledAndEachFitsItsBox)
{
    for (int button = 0; button < WEAPONS_BUTTON_COUNT; ++button) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        const char* label = WeaponsButtonLabel(button);
        SheetRect box = WeaponsLabelBox(button);
        if (button != 0 && button != 2) {
            EXPECT_EQ(label, nullptr);
            EXPECT_TRUE(box.Empty());
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::string(label), button == 0 ? "FIRE" : "FORCEWALL");
        int width = 0;
        for (const char* c = label; *c; ++c)
            width += GLYPH_TABLE[static_cast<unsigned char>(*c) - GLYPH_FIRST].Width();
        EXPECT_LE(width, box.Width());
        EXPECT_GE(box.Height(), 12) << "one line of glyphs";
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 800 && box.bottom <= 600);
        for (int other = 0; other < WEAPONS_BUTTON_COUNT; ++other) {
            SheetRect f = WeaponsSelectionFrame(other);
            bool overlaps = box.left < f.right && f.left < box.right && box.top < f.bottom && f.top < box.bottom;
            EXPECT_FALSE(overlaps) << "runs into the frame of button " << other;
        }
    }
    EXPECT_EQ(WeaponsButtonLabel(-1), nullptr);
    EXPECT_EQ(WeaponsButtonLabel(WEAPONS_BUTTON_COUNT), nullptr);
}

TEST_F(WeaponsConsoleTest, FireButtonFiresWeaponSlotOne)
{
    PassAfter(1);
    EXPECT_TRUE(TextAt("WEAPONS DISCHARGED", 180, 90, CONSOLE_TEXT)) << "every weapon is off at start";
    EXPECT_TRUE(TextAt("FORCEWALL LOWERED", 452, 90, CONSOLE_TEXT));

    PlayerShip->weaponState[1] = WeaponReady;
    TapAfter(201, VKEY_ENTER);
    EXPECT_EQ(Beams(), 1);
    EXPECT_EQ(PlayerShip->weaponState[1], WeaponFiring);
    PassAfter(1);
    EXPECT_TRUE(TextAt("WEAPONS CHARGED", 190, 90, CONSOLE_TEXT)) << "a weapon is firing";
    SheetRect lit = ConsoleButtonPicture(BUTTON_LARGE, true);
    SheetRect unlit = ConsoleButtonPicture(BUTTON_LARGE, false);
    ClientGraphic* status = GetImage(IMAGE_STATUS);
    EXPECT_TRUE(RegionShows(175, 275, status, lit.left, lit.top, lit.Width(), lit.Height()));
    EXPECT_TRUE(RegionShows(425, 395, status, unlit.left, unlit.top, unlit.Width(), unlit.Height()));
    // The weapons picture, below the charge line that runs into it.
    EXPECT_TRUE(RegionShows(310, 102, status, 327, 32, 179, 129));
    SaveScreenshot("weapons");
}

TEST_F(WeaponsConsoleTest, FireButtonOnlyLightsUnlessWeaponTwoIsReadyAndWorks)
{
    // Weapon index 1 (the second weapon) in every state but ready, and ready
    // with its weapon system below half; then ready and working, which fires.
    const int system = SYSTEM_WEAPON_1 + 1;
    const int32_t working = PlayerShip->systemMax[system];
    const int32_t broken = working / 2 - 1;
    struct Case {
        int32_t state;
        int32_t condition;
        bool fires;
    };
    const Case cases[] = {
        {WeaponOff, working, false},     {WeaponCharging, working, false}, {WeaponDischarging, working, false},
        {WeaponFiring, working, false},  {WeaponReady, broken, false},     {WeaponReady, 0, false},
        {WeaponReady, working, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " condition " << c.condition);
        PlayerShip->weaponState[1] = c.state;
        PlayerShip->systems[system] = c.condition;
        PlayerShip->weaponTime[1] = GameClock.now;  // no timer runs out during the pass
        const int64_t timeBefore = PlayerShip->weaponTime[1];
        TapAfter(201, VKEY_ENTER);
        EXPECT_TRUE(ConsoleButtonLit[0]);
        EXPECT_EQ(Beams(), c.fires ? 1 : 0);
        EXPECT_EQ(PlayerShip->weaponState[1], c.fires ? WeaponFiring : c.state);
        if (!c.fires) {
            EXPECT_EQ(PlayerShip->weaponTime[1], timeBefore);
        }
    }
}

TEST_F(WeaponsConsoleTest, ForcewallRisesAndFallsAndBlocksFiringMeanwhile)
{
    Select(2);
    TapAfter(201, VKEY_ENTER);
    EXPECT_EQ(PlayerShip->forcewallRaised, 1);
    PassAfter(1);
    EXPECT_TRUE(TextAt("FORCEWALL RAISED", 457, 90, CONSOLE_TEXT));

    // Fire while the wall is up: nothing flies, but the button lights.
    TapAfter(101, VKEY_UP);
    TapAfter(101, VKEY_UP);
    ASSERT_EQ(WeaponsCursor, 0);
    TapAfter(201, VKEY_ENTER);
    EXPECT_EQ(Beams(), 0);
    EXPECT_TRUE(ConsoleButtonLit[0]);

    Select(2);
    TapAfter(201, VKEY_ENTER);
    EXPECT_EQ(PlayerShip->forcewallRaised, 0);
    PassAfter(1);
    EXPECT_TRUE(TextAt("FORCEWALL LOWERED", 452, 90, CONSOLE_TEXT));
}

TEST_F(WeaponsConsoleTest, HeldReturnRepeatsEvery200MsOnTheOtherButtonsOnlyLights)
{
    Select(3);
    PressKey(VKEY_ENTER);
    PassAfter(201);
    EXPECT_TRUE(ConsoleButtonLit[3]);
    int64_t first = ConsoleButtonTime[3];
    PassAfter(200);
    EXPECT_EQ(ConsoleButtonTime[3], first) << "exactly 200 ms is not enough";
    PassAfter(1);
    EXPECT_EQ(ConsoleButtonTime[3], first + 201);
    ReleaseKey(VKEY_ENTER);
    EXPECT_EQ(Beams(), 0);
    EXPECT_EQ(PlayerShip->forcewallRaised, 0);
}

TEST_F(WeaponsConsoleTest, ReturnActsBeforeTheCommandKeysAndWClosesOnItsOwn)
{
    PlayerShip->weaponState[1] = WeaponReady;
    PressKey(VKEY_W);
    TapAfter(201, VKEY_ENTER);
    EXPECT_EQ(Beams(), 1);
    EXPECT_EQ(GameState, STATE_WEAPONS_CONSOLE) << "Return took the pass";
    PassAfter(201);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    ReleaseKey(VKEY_W);
}

TEST(WeaponsCharged, ReadyOrFiringCounts)
{
    Ship ship;  // the player's weapons: three blasters and two without projectiles
    const int32_t kinds[SHIP_WEAPON_COUNT] = {KindBlaster, KindBlaster, KindBlaster, KindNoProjectile, KindNoProjectile};
    for (int slot = 0; slot < SHIP_WEAPON_COUNT; ++slot)
        ship.weaponKind[slot] = kinds[slot];
    struct Case {
        int state;
        bool charged;
    };
    const Case cases[] = {{WeaponOff, false},      {WeaponReady, true},        {WeaponFiring, true},
                          {WeaponCharging, false}, {WeaponDischarging, false}};
    for (const Case& c : cases) {
        ship.weaponState[4] = c.state;
        EXPECT_EQ(WeaponsCharged(&ship), c.charged) << c.state;
    }
    ship.weaponKind[4] = -1;  // no weapon in that slot
    ship.weaponState[4] = WeaponReady;
    EXPECT_FALSE(WeaponsCharged(&ship));
    EXPECT_FALSE(WeaponsCharged(nullptr));
}
