// The space view drawn into the back buffer with the game's own pictures, and
// its keys in real main-loop passes: gauges, scanner, message, computer log,
// planets, and the flight, detector and command keys.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "crew/crew.h"
#include "engine/game_clock.h"
#include "engine/images.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/detection.h"
#include "space/hud_rects.h"
#include "space/messages.h"
#include "space/motion.h"
#include "space/space_view.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

// Draws the space view into the back buffer and compares its pixels with regions of the control
// and picture sheets, or taps keys and reads what they changed in the ship and game state. The
// tests set the shared globals by hand (PlayerShip, Planets, ScannerBlips, GameClock), then call
// DrawSpaceView or TapAfter, then look at the result. Setup moves the stars aside and fixes the
// clock, so pixels and time stamps can be predicted. Gauge tests write a column as a string of
// cell letters, which ColumnShows turns into sheet rectangles through RectFor.
class SpaceViewTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // A skip raised in the base setup returns only from that function, so this one has to stop
        // by itself before it touches the game state.
        if (IsSkipped())
            return;
        // The star field in one corner, out of the way of what is checked.
        for (Star& star : Stars)
            star = Star{250, 250, 0.2f, 0};
        GameClock.now = START_MS;
    }
};

// One character per gauge cell: '1', '2', '3' the lit bars, 'D' dark, 'H'
// the half-step mark, ' ' nothing drawn.
const SheetRect* RectFor(char c)
{
    switch (c) {
    case '1':
        return &HudBarLit1;
    case '2':
        return &HudBarLit2;
    case '3':
        return &HudBarLit3;
    case 'D':
        return &HudBarDark;
    case 'H':
        return &HudBarHalf;
    default:
        // A space ends up here, and so does a mistyped letter; ColumnShows then expects a black
        // cell.
        return nullptr;
    }
}

// Each cell of a gauge column (bottom cell first, 5 pixels apart) shows the
// expected sheet rectangle, or stays black.
::testing::AssertionResult ColumnShows(int x, int bottomY, const std::string& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells climb the screen: with bottomY 595, cell 0 is at y 595 and cell 4 at 575.
        int y = bottomY - 5 * static_cast<int>(i);
        const SheetRect* r = RectFor(cells[i]);
        ::testing::AssertionResult shown =
            r ? RegionShows(x, y, &Images[IMAGE_CONTROLS], r->left, r->top, r->right - r->left, r->bottom - r->top)
              : FilledWith(x, y, x + 9, y + 2, 0, 0, 0);
        // Stops at the first cell that differs, so the failure text names the lowest wrong cell
        // together with its letter.
        if (!shown)
            return ::testing::AssertionFailure() << "cell " << i << " ('" << cells[i] << "'): " << shown.message();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(SpaceViewTest, TheGaugeBarsAreFourDifferentPictures)
{
    // Otherwise the gauge tests below could not tell the bars apart.
    const char cells[] = "123DH";
    // The inner loop starts one past the outer one, so each pair of the five letters is compared
    // once and no picture is compared with itself.
    for (const char* a = cells; *a; ++a)
        for (const char* b = a + 1; *b; ++b) {
            const SheetRect& ra = *RectFor(*a);
            const SheetRect& rb = *RectFor(*b);
            ClearBackBuffer();
            Images[IMAGE_CONTROLS].DrawRegion(0, 0, ra.left, ra.top, 10, 3);
            EXPECT_FALSE(RegionShows(0, 0, &Images[IMAGE_CONTROLS], rb.left, rb.top, 10, 3)) << *a << " vs " << *b;
        }
}

TEST_F(SpaceViewTest, SpeedGaugeLightsBarsByBandAndMarksTheHalfStep)
{
    // Bars 1 to 6 light as '1', 7 to 10 as '2', 11 and 12 as '3'. A remaining half step puts the
    // mark on the next bar: 7.5 lights seven bars and marks the eighth, while 10.0 leaves no mark.
    struct Case {
        float speed;
        const char* bars;  // bar 1 first
    } cases[] = {
        {0.0f, "DDDDDDDDDDDD"}, {0.5f, "HDDDDDDDDDDD"}, {4.5f, "1111HDDDDDDD"},
        {7.5f, "1111112HDDDD"}, {10.0f, "1111112222DD"}, {12.0f, "111111222233"},
    };
    for (const Case& c : cases) {
        PlayerShip->speed = c.speed;
        DrawSpaceView();
        EXPECT_TRUE(ColumnShows(1, 595, c.bars)) << "speed " << c.speed;
        EXPECT_TRUE(FilledWith(1, 530, 10, 534, 0, 0, 0)) << "no bar 13 above a maximum of 12";
    }
}

TEST_F(SpaceViewTest, EnergyCellsShowFullMoreThanHalfSomeOrEmpty)
{
    // A cell stands for 10000. At 46000 four cells are full and the remaining 6000 is more than
    // half, giving '2'; at 45000 the remaining 5000 is exactly half and gives '3'; at 40000
    // nothing remains and the fifth cell is dark. Even a charge of 1 shows as '3'.
    struct Case {
        int32_t charge;
        const char* cells;  // cell 0 (bottom) first
    } cases[] = {
        {100000, "1111111111"}, {46000, "11112DDDDD"}, {45000, "11113DDDDD"}, {40000, "1111DDDDDD"},
        {99999, "1111111112"},  {0, "DDDDDDDDDD"},     {1, "3DDDDDDDDD"},
    };
    for (const Case& c : cases) {
        // Odd indexes stay full while even ones take the case's charge, so a column that reads its
        // neighbour's bank is noticed.
        for (int b = 0; b < 7; ++b)
            PlayerShip->banks[b] = b % 2 ? 100000 : c.charge;
        PlayerShip->banks[7] = 100000;  // bank 8 has no column
        DrawSpaceView();
        for (int b = 0; b < 7; ++b)
            EXPECT_TRUE(ColumnShows(16 + 15 * b, 595, b % 2 ? "1111111111" : c.cells)) << "bank " << b << " at " << c.charge;
        // Indexes 0 to 6 stand at x 16 to 106. The next step, 121, is the weapon column, so the
        // strip checked for stray cells begins one column further, at 136.
        EXPECT_TRUE(FilledWith(121 + 15, 550, 121 + 24, 597, 0, 0, 0));
    }
}

TEST_F(SpaceViewTest, WeaponColumnShowsEachSlotsState)
{
    // Slot 0 is the bottom cell. Charging and discharging share bar '2', which is why the expected
    // string has it twice.
    const int32_t states[SHIP_WEAPON_COUNT] = {WeaponOff, WeaponReady, WeaponCharging, WeaponFiring, WeaponDischarging};
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        PlayerShip->weaponState[w] = states[w];
    DrawSpaceView();
    EXPECT_TRUE(ColumnShows(121, 595, "D1232"));
    // An empty slot is black, unlike a weapon that is off, which shows the dark bar. The second
    // draw must therefore also remove the lit bar left by the first.
    PlayerShip->weaponState[1] = -1;  // no weapon in the slot
    DrawSpaceView();
    EXPECT_TRUE(ColumnShows(121, 595, "D 232"));
}

TEST_F(SpaceViewTest, ScannerAndRangeNameNeedTheDetectorOfTheSetting)
{
    const SheetRect& s = HudScanner;
    // Setting 1 depends on the system one after SYSTEM_DETECTOR_1: damage there hides the scanner,
    // while damage to SYSTEM_DETECTOR_1 itself leaves SHORT on screen. Setting 4 depends on the
    // hull sensor, and setting 0 shows nothing even with every detector whole.
    struct Case {
        int range;
        int brokenSystem;
        const char* name;  // null: no scanner at all
    } cases[] = {
        {1, -1, "SHORT"}, {2, -1, "MEDIUM"}, {3, -1, "LONG"}, {4, -1, "EXTRA"},
        {0, -1, nullptr}, {1, SYSTEM_DETECTOR_1 + 1, nullptr}, {4, SYSTEM_HULL_SENSOR, nullptr},
        {1, SYSTEM_DETECTOR_1, "SHORT"},
    };
    for (const Case& c : cases) {
        // Repairs the whole detector range first, so damage done for one case does not carry over
        // into the next.
        for (int sys = SYSTEM_DETECTOR_1; sys <= SYSTEM_HULL_SENSOR; ++sys)
            PlayerShip->systems[sys] = PlayerShip->systemMax[sys];
        if (c.brokenSystem != -1)
            PlayerShip->systems[c.brokenSystem] = 4;
        PlayerShip->detectorRange = c.range;
        ResetDetection();
        DrawSpaceView();
        if (c.name) {
            // The top of the scanner (the blips of this start position lie
            // lower down) and the range name.
            EXPECT_TRUE(RegionShows(697, 497, &Images[IMAGE_CONTROLS], s.left, s.top, s.right - s.left, 40)) << c.range;
            EXPECT_TRUE(TextAt(c.name, SCANNER_LABEL_X, SCANNER_LABEL_Y, 2)) << c.name;
        } else {
            EXPECT_TRUE(FilledWith(697, 497, 799, 599, 0, 0, 0)) << "range " << c.range << " broken " << c.brokenSystem;
        }
    }
}

TEST_F(SpaceViewTest, BlipsSitAtTheirCellOffsetFromTheScannerCentre)
{
    PlayerShip->detectorRange = 1;
    ResetDetection();
    ScannerBlips[0] = ScannerBlip{-10, 20, HudBlipShip.left, HudBlipShip.top, HudBlipShip.right, HudBlipShip.bottom};
    DrawSpaceView();
    // cellX -10 is east of the ship, cellY 20 north of it.
    EXPECT_TRUE(RegionShows(757, 527, &Images[IMAGE_CONTROLS], HudBlipShip.left, HudBlipShip.top, 5, 5));
}

TEST_F(SpaceViewTest, APlanetIsDrawnCentredOnItsPositionAndOnlyWhileInView)
{
    Planet& planet = Planets[0];
    // A planet at the ship's own position has its corner at 325, 225, which is 75 pixels left of
    // and above the screen centre. An offset of 500 gives 825, -300 gives 25, and 800 is out of
    // view.
    struct Case {
        double east;
        bool visible;
        int screenX;
    } cases[] = {{500, true, 825}, {-300, true, 25}, {800, false, 0}};
    // No time passes in MoveShip, so the ship can count as moving without shifting the offsets
    // under test.
    GameClock.delta = 0;
    for (const Case& c : cases) {
        planet.x = static_cast<int32_t>(PlayerShip->x + c.east);
        planet.y = static_cast<int32_t>(PlayerShip->y);
        // Cleared for every case, so the zeros expected for the hidden planet show that nothing
        // was written, not that an old position was left.
        planet.screenX = planet.screenY = 0;
        PlayerShip->speed = PlayerShip->targetSpeed = 0.5f;  // flags change while moving
        // Has to run before the draw, because it brings the planet's visible flag up to date for
        // the new position.
        MoveShip(PlayerShip);
        DrawSpaceView();
        EXPECT_EQ(planet.visible, c.visible ? 1 : 0) << c.east;
        EXPECT_EQ(planet.screenX, c.screenX) << c.east;
        EXPECT_EQ(planet.screenY, c.visible ? 225 : 0) << c.east;
    }
}

TEST_F(SpaceViewTest, TheNewestMessageShowsForTenSecondsAndANewerOneRestartsTheTime)
{
    SheetRect crew = SenderPicture(3);
    ClientGraphic* pictures = &Images[IMAGE_PICTURES];
    PostMessage("HULL BREACH", 3, 1);
    int64_t posted = LastMessageTime;
    // The limit is exclusive: at 9999 ms the message is still drawn, at exactly 10000 ms its area
    // is black.
    struct Step {
        int64_t at;  // ms after the post
        bool shown;
    } steps[] = {{0, true}, {9999, true}, {10000, false}};
    for (const Step& s : steps) {
        GameClock.now = posted + s.at;
        DrawSpaceView();
        if (s.shown) {
            EXPECT_TRUE(RegionShows(400, 0, pictures, crew.left, crew.top, crew.right - crew.left,
                                    crew.bottom - crew.top));
            EXPECT_TRUE(TextAt("HULL BREACH", 465, 0, 1));
        } else {
            EXPECT_TRUE(FilledWith(400, 0, 799, 74, 0, 0, 0)) << s.at;
        }
    }
    AdvanceManualClock(12000);
    PostMessage("SECOND", 4, 0);
    // Nine seconds into the second message is well past the ten seconds of the first, so the text
    // appears only if the newer post restarted the time.
    GameClock.now = LastMessageTime + 9000;
    DrawSpaceView();
    EXPECT_TRUE(TextAt("SECOND", 465, 0, 0));
}

TEST_F(SpaceViewTest, TheComputerLogNeedsAWorkingComputer)
{
    SheetRect own = SenderPicture(SENDER_PLAYER_SHIP);
    PostMessage("SYSTEMS NOMINAL", SENDER_PLAYER_SHIP, 3);
    PostMessage("DETECTOR ON", SENDER_PLAYER_SHIP, 3);
    DrawSpaceView();
    EXPECT_TRUE(RegionShows(0, 0, &Images[IMAGE_PICTURES], own.left, own.top, own.right - own.left,
                            own.bottom - own.top));
    EXPECT_TRUE(TextAt("DETECTOR ON", 65, 0, 3));
    // The newest entry is on top and rows are 12 pixels apart. Both lines were posted with 3, but
    // the older one is expected with 6.
    EXPECT_TRUE(TextAt("SYSTEMS NOMINAL", 65, 12, 6));

    PlayerShip->systems[SYSTEM_COMPUTER] = 4;  // below half of 10
    DrawSpaceView();
    EXPECT_TRUE(FilledWith(0, 0, 399, 74, 0, 0, 0));
    EXPECT_EQ(ComputerLog[0], "DETECTOR ON") << "the log itself is kept";
}

TEST_F(SpaceViewTest, ReadoutsShowTheShipsState)
{
    // Readouts drop the fraction toward zero: -1234.9 reads -1234 and the mount's -3.7 reads -3,
    // where rounding down would give -1235 and -4.
    PlayerShip->x = -1234.9;
    PlayerShip->y = 77.2;
    PlayerShip->heading = 271;
    PlayerShip->signature = 42;
    PlayerShip->mountX[0] = -3.7;
    DrawSpaceView();
    EXPECT_TRUE(TextAt("KALVERON SIGNATURE 42", 0, 87, 3));
    EXPECT_TRUE(TextAt("KALVERON DEGREE 271", 0, 100, 3));
    EXPECT_TRUE(TextAt("KALVERON X -1234", 0, 113, 3));
    EXPECT_TRUE(TextAt("KALVERON Y 77", 0, 126, 3));
    EXPECT_TRUE(TextAt("WEAPON X -3", 0, 152, 3));
    EXPECT_TRUE(TextAt("WEAPON Y 0", 0, 165, 3));
}

// --- keys -------------------------------------------------------------------

TEST_F(SpaceViewTest, FlightKeysNeedAManualOperatorAndAWorkingWarpDrive)
{
    Ship* ship = PlayerShip;
    // VKEY_F1 + n asks for speed n + 1, so this key asks for 5.
    TapAfter(300, VKEY_F1 + 4);
    EXPECT_FLOAT_EQ(ship->targetSpeed, 0.0f) << "nobody at the manual console";

    ship->operators[CONSOLE_MANUAL] = &Characters[0];
    ship->systems[SYSTEM_WARP_DRIVE] = 9;  // below half of 20
    TapAfter(300, VKEY_F1 + 4);
    EXPECT_FLOAT_EQ(ship->targetSpeed, 0.0f) << "warp drive below half";

    // Exactly half of 20 is enough for the drive to work, so the same key now takes effect and
    // stamps SpeedKeyTime.
    ship->systems[SYSTEM_WARP_DRIVE] = 10;
    TapAfter(300, VKEY_F1 + 4);
    EXPECT_FLOAT_EQ(ship->targetSpeed, 5.0f);
    EXPECT_EQ(SpeedKeyTime, GameClock.now);
}

TEST_F(SpaceViewTest, SpeedKeysStepFromTheCurrentSpeedAtMostEveryTwoHundredMilliseconds)
{
    Ship* ship = PlayerShip;
    ship->operators[CONSOLE_MANUAL] = &Characters[0];
    // The steps build on each other. More than 200 ms must have passed since the last accepted
    // key: F12 at 200 ms is refused and leaves the stamp alone, so 1 ms later it is accepted at
    // 201.
    struct Step {
        uint32_t after;
        int key;
        float expectedTarget;
    } steps[] = {
        {300, VKEY_DOWN, -0.5f},  // asks for -0.5 at speed 0 ...
        {201, VKEY_UP, 0.5f},     // ... which the next pass clamped to 0
        {200, VKEY_F1 + 11, 0.5f},  // exactly 200 ms: held back
        {1, VKEY_F1 + 11, 12.0f},
        {201, VKEY_F1 + 10, 11.0f},
        {201, VKEY_BACKSPACE, 0.0f},
        {201, VKEY_F1 + 9, 10.0f},
    };
    for (const Step& s : steps) {
        TapAfter(s.after, s.key);
        EXPECT_FLOAT_EQ(ship->targetSpeed, s.expectedTarget) << "key " << s.key;
    }
    // Up steps from speed, which is still far below the wish of 10 (the
    // keys are read after the pass's speed step).
    TapAfter(201, VKEY_UP);
    EXPECT_FLOAT_EQ(ship->targetSpeed, ship->speed + 0.5f);
    // Stepping from the old wish would have given 10.5, so staying below 10 shows that the step
    // started from the actual speed.
    EXPECT_LT(ship->targetSpeed, 10.0f);
}

TEST_F(SpaceViewTest, HeadingKeysTurnTheWishByADegreeOrToACompassPoint)
{
    Ship* ship = PlayerShip;
    ship->operators[CONSOLE_MANUAL] = &Characters[0];
    // Degrees grow counterclockwise from 0 at the right, so VKEY_RIGHT goes from 0 to 359. The
    // keypad follows its layout: 6 is 0, 9 is 45, 8 is 90, 4 is 180 and 2 is 270.
    struct Step {
        int key;
        int expectedWish;
    } steps[] = {
        {VKEY_RIGHT, 359}, {VKEY_PAD_1 + 7, 90}, {VKEY_PAD_1, 225},     {VKEY_PAD_1 + 2, 315},
        {VKEY_PAD_1 + 5, 0}, {VKEY_PAD_1 + 8, 45}, {VKEY_PAD_1 + 6, 135}, {VKEY_PAD_1 + 3, 180},
        {VKEY_PAD_1 + 1, 270},
    };
    for (const Step& s : steps) {
        ship->heading = 0;
        ship->desiredHeading = 0;
        // Eleven milliseconds is just over the heading keys' wait; the tap after exactly 10 ms
        // further down is refused.
        TapAfter(11, s.key);
        EXPECT_EQ(ship->desiredHeading, s.expectedWish) << "key " << s.key;
    }
    ship->heading = ship->desiredHeading = 359;
    TapAfter(11, VKEY_LEFT);
    EXPECT_EQ(ship->desiredHeading, 0);

    ship->heading = ship->desiredHeading = 10;
    TapAfter(10, VKEY_LEFT);  // exactly 10 ms after the last change
    EXPECT_EQ(ship->desiredHeading, 10);

    ship->weaponState[0] = WeaponFiring;
    // The 50 ms wait is long enough for a heading key, so only the firing weapon can hold the turn
    // back.
    TapAfter(50, VKEY_PAD_1 + 7);
    EXPECT_EQ(ship->desiredHeading, 10) << "no turning while a beam is out";
}

TEST_F(SpaceViewTest, DetectorRangeKeysNeedANavigatorAndWaitForTheSharedStamp)
{
    Ship* ship = PlayerShip;
    TapAfter(300, VKEY_COMMA);
    EXPECT_EQ(ship->detectorRange, 1) << "nobody at the navigation console";

    ship->operators[CONSOLE_NAVIGATION] = &Characters[0];
    // Here exactly 200 ms is enough, unlike with the speed keys. The tap at 199 ms is refused
    // without renewing the stamp, so 1 ms later the range goes from 2 to 3. Further taps stop at 4
    // and at 0.
    struct Step {
        uint32_t after;
        int key;
        int expectedRange;
    } steps[] = {
        {300, VKEY_COMMA, 2},     {199, VKEY_MINUS, 2},  // within 200 ms of the last action
        {1, VKEY_MINUS, 3},       {200, VKEY_PAD_MINUS, 4}, {200, VKEY_COMMA, 4},  // at most 4
        {200, VKEY_STOP, 3},      {200, VKEY_PLUS, 2},      {200, VKEY_PAD_PLUS, 1},
        {200, VKEY_STOP, 0},      {200, VKEY_STOP, 0},
    };
    for (const Step& s : steps) {
        TapAfter(s.after, s.key);
        EXPECT_EQ(ship->detectorRange, s.expectedRange) << "key " << s.key << " after " << s.after;
    }
}

TEST_F(SpaceViewTest, CommandKeysRunFromTheSpaceViewOnlyOnceTheStampAllows)
{
    PlayerShip->operators[CONSOLE_STATUS] = &Characters[0];
    LastActionTime = GameClock.now;
    TapAfter(150, VKEY_S);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    // Now 250 ms after the stamp. Had the refused tap renewed it, only 100 ms would have passed,
    // less than the 150 that was already too short.
    TapAfter(100, VKEY_S);
    EXPECT_EQ(GameState, STATE_STATUS_CONSOLE);
}
