// Detector sweeps, scanner blips, signatures and the hostile behaviour, on
// hand-placed ships with signatures that make detection certain (100) or
// impossible (-1).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/game_clock.h"
#include "space/detection.h"
#include "space/hud_rects.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/game_world.h"

namespace {

constexpr int SEEN = 100;    // rand() % 100 is never above it
constexpr int UNSEEN = -1;   // rand() % 100 is always above it

// Each test works on a loaded world whose clock stands at START_MS and moves only when the test
// sets it. AddHostile places the ships, and the tests then call a sweep, a signature update or the
// ship AI directly, or run them together through UpdateShips.
class DetectionTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();
        player = PlayerShip;
        // Suns and planets far off, so only the ships a test places show.
        for (Sun& sun : Suns)
            sun.x = sun.baseX = 1000000;
        for (Planet& planet : Planets)
            planet.x = 1000000;
        GameClock.now = START_MS;
        GameClock.delta = 16;
        // Evasion picks a random turn, so a fixed seed makes a run repeatable.
        std::srand(11);
    }

    // The new ship joins ShipList ahead of the older ones, so a test that needs a ship met first
    // in a sweep adds it last. The position is also its home, where it returns when it has no
    // target. The signature is set after InitHostileShip so that the test's value stands.
    Ship* AddHostile(double x, double y, int signature = SEEN)
    {
        Ship* ship = new Ship();
        ship->x = ship->homeX = x;
        ship->y = ship->homeY = y;
        InitHostileShip(ship);
        ship->signature = signature;
        return ship;
    }

    Ship* player = nullptr;
};

}  // namespace

// Fifty cells each way give a cell of 125, 250, 500 or 1000 units for settings 1 to 4. The cell is
// the offset divided by that size, cut towards zero and with its sign turned: 6249 east at setting
// 1 is 49.99 cells, so cellX is -49. At exactly 6250 the ship is outside.
TEST_F(DetectionTest, TheSweptSquareReachesFiftyCellsOfTheSettingsScaleEachWay)
{
    struct Case {
        int range;
        double east, south;  // offset of the other ship from the player's
        bool inside;
        int cellX, cellY;
    } cases[] = {
        {1, 6249, 0, true, -49, 0},     {1, 6250, 0, false, 0, 0},      {1, -6249, 6249, true, 49, -49},
        {1, 0, -6250, false, 0, 0},     {2, 12499, 0, true, -49, 0},    {2, 12500, 0, false, 0, 0},
        {3, 24999, 100, true, -49, 0},  {3, 25000, 0, false, 0, 0},     {4, 49999, -49999, true, -49, 49},
        {4, 50000, 0, false, 0, 0},     {4, 1000, 1000, true, -1, -1},
    };
    // Only settings 1 to 4 have a scale; the values on either side of them give 0.
    EXPECT_EQ(DetectorScale(0), 0);
    EXPECT_EQ(DetectorScale(5), 0);
    for (const Case& c : cases) {
        Ship* other = AddHostile(player->x + c.east, player->y + c.south);
        other->side = 7;
        player->detectorRange = c.range;
        ScanSurroundings(player);
        EXPECT_EQ(other->inRangeCount, c.inside ? 1 : 0) << "range " << c.range << " offset " << c.east;
        EXPECT_EQ(other->detectedCount, c.inside ? 1 : 0);
        EXPECT_EQ(ScannerBlipCount, c.inside ? 1 : 0);
        // Rows outside the square expect cell 0, 0 because the sweep has emptied the table,
        // including the blip left by the row before.
        EXPECT_EQ(ScannerBlips[0].cellX, c.cellX);
        EXPECT_EQ(ScannerBlips[0].cellY, c.cellY);
        // A ship left in place would still be in range for the next row and raise its blip count
        // above 1.
        other->mode = ModeRemoved;
        other->detectorRange = 0;  // its own sweep must not pick a new mode
        UpdateShips();             // take it away again
    }
}

// Setting 1 depends on the system after SYSTEM_DETECTOR_1, settings 2 and 3 on the two after that,
// and setting 4 on the hull sensor. Setting 0 does not sweep even with everything whole.
TEST_F(DetectionTest, EachSettingNeedsItsOwnDetectorAndAStoppedSweepKeepsTheOldBlips)
{
    Ship* other = AddHostile(player->x + 500, player->y);
    struct Case {
        int range;
        int brokenSystem;  // -1: none
        bool sweeps;
    } cases[] = {
        {1, -1, true}, {1, SYSTEM_DETECTOR_1, true},  // detector 1 is never consulted
        {1, SYSTEM_DETECTOR_1 + 1, false}, {2, SYSTEM_DETECTOR_1 + 2, false}, {3, SYSTEM_DETECTOR_1 + 3, false},
        {4, SYSTEM_HULL_SENSOR, false},    {4, SYSTEM_DETECTOR_1 + 3, true},  {0, -1, false},
    };
    for (const Case& c : cases) {
        ResetDetection();
        // The one ship in range fills entry 0 only, so entry 3 can change only if the sweep clears
        // the table.
        ScannerBlips[3].cellX = 42;  // a leftover of an earlier sweep
        // Repairs what the previous case broke, so that one system at most is down.
        for (int s = SYSTEM_DETECTOR_1; s <= SYSTEM_HULL_SENSOR; ++s)
            player->systems[s] = player->systemMax[s];
        // Just under half of the maximum counts as broken: a maximum of 16 gives 7.
        if (c.brokenSystem != -1)
            player->systems[c.brokenSystem] = player->systemMax[c.brokenSystem] / 2 - 1;
        player->detectorRange = c.range;
        // Sweeps add to this count and only UpdateSignatures, which is not called here, sets it
        // back.
        other->inRangeCount = 0;
        ScanSurroundings(player);
        EXPECT_EQ(other->inRangeCount, c.sweeps ? 1 : 0) << "range " << c.range << " broken " << c.brokenSystem;
        EXPECT_EQ(ScannerBlips[3].cellX, c.sweeps ? 0 : 42) << "a sweep clears the table first";
        EXPECT_EQ(DetectorWorking(player), c.sweeps);
    }
}

TEST_F(DetectionTest, ThePlayersScannerShowsSunsShipsAndPlanetsWithTheirOwnBlips)
{
    Suns[1].x = static_cast<int32_t>(player->x) + 250;  // east and north
    Suns[1].y = static_cast<int32_t>(player->y) - 375;
    Planets[2].x = static_cast<int32_t>(player->x) - 1000;
    Planets[2].y = static_cast<int32_t>(player->y) + 130;
    AddHostile(player->x, player->y + 600);
    AddHostile(player->x, player->y - 600, UNSEEN);  // in range, not detected
    ScanSurroundings(player);

    ASSERT_EQ(ScannerBlipCount, 3);
    // Blips come in the order suns, ships, planets, whatever order the test placed them in. At 125
    // units a cell, 600 south is 4.8 cells and gives -4, and 130 south gives -1. The undetected
    // ship leaves no entry between the others.
    struct Expected {
        int cellX, cellY;
        SheetRect rect;
    } expected[] = {{-2, 3, HudBlipSun}, {0, -4, HudBlipShip}, {8, -1, HudBlipPlanet}};
    for (int i = 0; i < 3; ++i) {
        const ScannerBlip& b = ScannerBlips[i];
        EXPECT_EQ(b.cellX, expected[i].cellX) << i;
        EXPECT_EQ(b.cellY, expected[i].cellY) << i;
        EXPECT_EQ(b.x1, expected[i].rect.left) << i;
        EXPECT_EQ(b.y1, expected[i].rect.top) << i;
        EXPECT_EQ(b.x2, expected[i].rect.right) << i;
        EXPECT_EQ(b.y2, expected[i].rect.bottom) << i;
    }
    EXPECT_EQ(ScannerBlips[3].x2, 0) << "entries past the sweep's finds stay empty";
}

TEST_F(DetectionTest, MoreObjectsThanTheScannerHoldsNeverWritePastItsTable)
{
    for (int i = 0; i < 70; ++i)
        AddHostile(player->x + i, player->y);
    ScanSurroundings(player);
    EXPECT_EQ(ScannerBlipCount, SCANNER_BLIP_COUNT);
    int inRange = 0;
    // The sum takes in the player's own ship too, so 70 also shows that a sweep does not count the
    // ship that makes it.
    for (const Ship* s = ShipList; s; s = s->next)
        inRange += s->inRangeCount;
    EXPECT_EQ(inRange, 70) << "every ship is still counted in range";
}

// Being detected adds one point, however many ships saw it, up to 100. In range but undetected
// leaves the signature alone; with nobody in range it loses one point, but never drops below its
// base.
TEST_F(DetectionTest, SignatureGrowsWhileSeenHoldsWhileWatchedAndSinksWhenAlone)
{
    struct Case {
        int signature, base, detected, inRange, expected;
    } cases[] = {
        {15, 15, 1, 1, 16},   {99, 15, 3, 3, 100},  {100, 15, 2, 2, 100}, {40, 15, 0, 1, 40},
        {40, 15, 0, 0, 39},   {15, 15, 0, 0, 15},   {10, 10, 0, 0, 10},
    };
    for (const Case& c : cases) {
        player->signature = c.signature;
        player->baseSignature = c.base;
        player->detectedCount = c.detected;
        player->inRangeCount = c.inRange;
        UpdateSignatures();
        EXPECT_EQ(player->signature, c.expected) << c.signature << " seen " << c.detected << " in range " << c.inRange;
        // The counts are spent by the update, so each update judges only the sweeps made since the
        // one before.
        EXPECT_EQ(player->detectedCount, 0);
        EXPECT_EQ(player->inRangeCount, 0);
    }
}

// The distance limit is three cells of 125 units, and it is strict: 374 units is too close, 375 is
// not. Evading also needs a working control system; without it the ship attacks at any distance.
TEST_F(DetectionTest, AHostileTargetsTheFirstOtherSideShipItDetectsAndEvadesWhenTooClose)
{
    player->signature = SEEN;
    struct Case {
        double distance;
        int startMode;
        bool controlWorks;
        int expectedMode;
    } cases[] = {
        {2000, ModeIdle, true, ModeAttacking},
        {374, ModeReturning, true, ModeEvading},  // 2.99 cells
        {375, ModeIdle, true, ModeAttacking},     // exactly 3 cells
        {300, ModeIdle, false, ModeAttacking},    // no controls: cannot break away
        {2000, ModeEvading, true, ModeEvading},   // an evading ship keeps evading
    };
    for (const Case& c : cases) {
        Ship* hostile = AddHostile(player->x - c.distance, player->y);
        hostile->mode = c.startMode;
        hostile->heading = 100;
        // An old time, so that a match with the clock can only come from the sweep starting the
        // evasion.
        hostile->modeTime = 5;
        hostile->systems[SYSTEM_CONTROL] = c.controlWorks ? 16 : 7;
        ScanSurroundings(hostile);
        EXPECT_EQ(hostile->target, player) << c.distance;
        EXPECT_EQ(hostile->mode, c.expectedMode) << c.distance;
        if (c.expectedMode == ModeEvading && c.startMode != ModeEvading) {
            EXPECT_EQ(hostile->modeTime, GameClock.now);
            EXPECT_FLOAT_EQ(hostile->targetSpeed, 3.0f);
            // Adding 360 keeps the difference positive when the new heading has wrapped: 100 + 269
            // is stored as 9, and 9 - 100 + 360 gives 269 again.
            int turn = (hostile->desiredHeading - 100 + 360) % 360;
            EXPECT_GE(turn, 90);
            EXPECT_LE(turn, 269);
        }
        hostile->mode = ModeRemoved;
        hostile->detectorRange = 0;
        UpdateShips();
    }
}

TEST_F(DetectionTest, EvasionTurnsAwayBetweenNinetyAndTwoHundredSixtyNineDegrees)
{
    player->signature = SEEN;
    Ship* hostile = AddHostile(player->x - 100, player->y);
    std::set<int> turns;
    for (int i = 0; i < 2000; ++i) {
        // A ship already evading keeps its heading, so the mode must be reset for each sweep to
        // draw a new turn.
        hostile->mode = ModeIdle;
        hostile->heading = 300;
        ScanSurroundings(hostile);
        ASSERT_EQ(hostile->mode, ModeEvading);
        turns.insert((hostile->desiredHeading - 300 + 360) % 360);
    }
    EXPECT_EQ(*turns.begin(), 90);
    EXPECT_EQ(*turns.rbegin(), 269);
    // With the smallest at 90 and the largest at 269, 180 different values mean that no degree
    // between them is left out. The 2000 draws give about 11 for each.
    EXPECT_EQ(turns.size(), 180u);
}

TEST_F(DetectionTest, AHostileSweepSkipsItsOwnSideDropsItsTargetAndStopsAtTheFirstDetection)
{
    // List order: friendly, stranger, scanner, player.
    Ship* scanner = AddHostile(0, 0);
    Ship* stranger = AddHostile(-100, 0);
    Ship* friendly = AddHostile(100, 0);
    stranger->side = 0;  // another side, ahead of the player in the list
    player->x = 200;
    player->y = 0;
    player->signature = SEEN;

    ScanSurroundings(scanner);
    EXPECT_EQ(friendly->inRangeCount, 0) << "same side: not even counted";
    EXPECT_EQ(scanner->target, stranger);
    EXPECT_EQ(player->inRangeCount, 0) << "the sweep ended with the first detection";

    // With neither ship detectable the sweep runs to its end without a find, which is what drops
    // the target and sets the mode to idle. Evading is the exception below.
    stranger->signature = UNSEEN;
    player->signature = UNSEEN;
    for (int mode : {ModeAttacking, ModeReturning}) {
        scanner->mode = mode;
        scanner->target = player;
        ScanSurroundings(scanner);
        EXPECT_EQ(scanner->mode, ModeIdle);
        EXPECT_EQ(scanner->target, nullptr);
    }
    scanner->mode = ModeEvading;
    ScanSurroundings(scanner);
    EXPECT_EQ(scanner->mode, ModeEvading);

    scanner->mode = ModeAttacking;
    scanner->target = player;
    scanner->systems[SYSTEM_DETECTOR_1 + 1] = 4;  // SHORT needs detector 2
    ScanSurroundings(scanner);
    EXPECT_EQ(scanner->mode, ModeAttacking) << "no sweep: keeps doing what it did";
    EXPECT_EQ(scanner->target, player);
}

TEST_F(DetectionTest, AnAttackerArmsAndFiresOnlyWithinAThousandUnitsAndOnHeading)
{
    Ship* hostile = AddHostile(0, 0);
    hostile->target = player;
    hostile->mode = ModeAttacking;
    player->x = 1000;  // exactly 1000: steer, but hold fire
    player->y = 0;
    UpdateShipAI(hostile);
    EXPECT_EQ(hostile->desiredHeading, 0);
    EXPECT_FLOAT_EQ(hostile->targetSpeed, 3.5f);
    EXPECT_EQ(hostile->weaponArmed[0], 0);

    // The first call in reach arms the weapon and starts it charging; a shot needs a later call
    // that finds it ready.
    player->x = 999;
    UpdateShipAI(hostile);
    EXPECT_EQ(hostile->weaponArmed[0], 1);
    EXPECT_EQ(hostile->weaponState[0], WeaponCharging);

    // Set by hand, as the clock stands still and nothing here runs the charging.
    hostile->weaponState[0] = WeaponReady;
    player->y = -500;  // the wish turns away from the heading: no shot
    UpdateShipAI(hostile);
    EXPECT_NE(hostile->desiredHeading, hostile->heading);
    EXPECT_EQ(BoltList, nullptr);

    player->y = 0;
    UpdateShipAI(hostile);
    ASSERT_NE(BoltList, nullptr);
    EXPECT_EQ(BoltList->owner, hostile);
    EXPECT_EQ(BoltList->target, player);
    EXPECT_EQ(hostile->weaponState[0], WeaponCharging);
}

TEST_F(DetectionTest, TheBehaviourOfEachModeWithAndWithoutATarget)
{
    Ship* hostile = AddHostile(0, 0);
    hostile->homeX = 0;
    hostile->homeY = 0;

    hostile->target = player;
    // Dropping the target leaves the mode alone.
    player->mode = ModeBreakingUp;
    hostile->mode = ModeAttacking;
    UpdateShipAI(hostile);
    EXPECT_EQ(hostile->target, nullptr) << "a breaking-up target is dropped";
    EXPECT_EQ(hostile->mode, ModeAttacking);
    player->mode = ModeAttacking;

    for (bool withTarget : {true, false}) {
        struct Case {
            int64_t evading;
            int expectedMode;
        } cases[] = {{4000, ModeEvading}, {4001, ModeIdle}};
        for (const Case& c : cases) {
            hostile->target = withTarget ? player : nullptr;
            hostile->mode = ModeEvading;
            // The start of the evasion is moved back instead of the clock forward. It ends only
            // after more than 4000 ms, with or without a target.
            hostile->modeTime = GameClock.now - c.evading;
            UpdateShipAI(hostile);
            EXPECT_EQ(hostile->mode, c.expectedMode) << c.evading << " ms, target " << withTarget;
        }
    }

    // Nothing detected: weapons off, force wall down, and home.
    hostile->target = nullptr;
    hostile->mode = ModeIdle;
    hostile->weaponArmed[0] = 1;
    hostile->weaponState[0] = WeaponReady;
    hostile->forcewallRaised = 1;
    hostile->x = 0;
    // One unit beyond the 50 that count as home. South is positive y, so the way back is heading
    // 90, north. At exactly 50 the ship stops instead.
    hostile->y = 51;
    UpdateShipAI(hostile);
    EXPECT_EQ(hostile->weaponArmed[0], 0);
    EXPECT_EQ(hostile->weaponState[0], WeaponDischarging);
    EXPECT_EQ(hostile->forcewallRaised, 0);
    EXPECT_EQ(hostile->mode, ModeReturning);
    EXPECT_EQ(hostile->desiredHeading, 90);

    hostile->mode = ModeIdle;
    hostile->y = 50;
    hostile->targetSpeed = 2.0f;
    UpdateShipAI(hostile);
    EXPECT_EQ(hostile->mode, ModeIdle);
    EXPECT_FLOAT_EQ(hostile->targetSpeed, 0.0f);

    // Speed is set when the return begins, so a ship already returning keeps the 0 left by the
    // step above, even 500 units out.
    hostile->mode = ModeReturning;  // returning without a target: nothing new
    hostile->y = 500;
    UpdateShipAI(hostile);
    EXPECT_FLOAT_EQ(hostile->targetSpeed, 0.0f);
}

TEST_F(DetectionTest, AHostileThatComesTooCloseBreaksAwayThenFliesHomeAndStops)
{
    Ship* hostile = AddHostile(0, 0);
    player->x = 200;  // 1.6 cells
    player->y = 0;
    player->signature = SEEN;
    player->baseSignature = SEEN;
    UpdateShips();
    ASSERT_EQ(hostile->mode, ModeEvading);

    player->signature = UNSEEN;  // from now on it cannot see the player
    // The base changes along with the signature because the signature never sinks below it.
    player->baseSignature = UNSEEN;
    std::set<int> modes;
    int64_t idleAt = -1;
    // 2400 frames of 16 ms, or 38.4 seconds, cover the evasion and the flight home.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        GameClock.now += 16;
        UpdateShips();
        modes.insert(hostile->mode);
        if (idleAt < 0 && hostile->mode != ModeEvading)
            idleAt = GameClock.now - START_MS;
    }
    // Frame 250 lands on exactly 4000 ms, which still evades, so the change comes at 4016; the
    // upper limit allows one frame more.
    EXPECT_GT(idleAt, 4000);
    EXPECT_LE(idleAt, 4016 + 16);
    // The final idle mode alone would not show that the ship had gone through a return.
    EXPECT_EQ(modes.count(ModeReturning), 1u);
    EXPECT_EQ(hostile->mode, ModeIdle);
    EXPECT_LE(std::hypot(hostile->x, hostile->y), 50.0);
    EXPECT_FLOAT_EQ(hostile->speed, 0.0f);
}
