// Ship motion on the manual clock: speed steps and their timing, turning the
// shorter way, spinning without controls, movement by elapsed time, the
// energy of motion, the star field, the suns' parallax, steering, formation
// and the removal of ships.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/game_clock.h"
#include "space/detection.h"
#include "space/energy.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/steering.h"
#include "space/weapons.h"
#include "support/game_world.h"

namespace {

// The fixture holds the clock still: nothing passes unless a test changes GameClock itself.
// Raising now lets waiting times run out, while delta is the frame length from which movement is
// worked out, so a test can exercise either one without the other.
class MotionTest : public GameWorldTest {
protected:
    // LoadWorld runs before PlayerShip is read, since the pointer has to be that of the loaded
    // ship. The clock is set after loading, and the fixed seed gives std::rand the same sequence
    // in each test.
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();  // no DAT files: the player's ship alone
        player = PlayerShip;
        GameClock.now = START_MS;
        GameClock.delta = 0;
        std::srand(7);
    }

    Ship* player = nullptr;
};

// Compares addresses and reads only the ships still in the list, not the one passed in, because
// tests ask about ships that UpdateShips has already freed. A new ship allocated at the same
// address would count as found, so add none before asking.
bool Contains(const Ship* ship)
{
    for (const Ship* s = ShipList; s; s = s->next)
        if (s == ship)
            return true;
    return false;
}

}  // namespace

// The delay grows with the current speed, 4 ms per unit for the player's ship and 3 ms for the
// hostile one, and has to be exceeded, not just reached. At speed 10 the player waits 40 ms: after
// 41 ms the speed goes to 10.5 and both time stamps become now; after 40 ms nothing is written.
TEST_F(MotionTest, SpeedStepsByHalvesOnceTheDelayForTheCurrentSpeedHasPassed)
{
    Ship* hostile = AddHostile(0, 0);
    struct Case {
        bool playerShip;
        float speed, target;
        int64_t waited;  // ms since speedStepTime
        float expectedSpeed;
    } cases[] = {
        {true, 0.0f, 1.0f, 1, 0.5f},     // a stopped ship steps at once
        {true, 0.0f, 1.0f, 0, 0.0f},     // ... but not within the same millisecond
        {true, 10.0f, 12.0f, 40, 10.0f},  // delay 4 x 10 = 40: not more
        {true, 10.0f, 12.0f, 41, 10.5f},
        {true, 10.0f, 0.0f, 41, 9.5f},
        {false, 5.0f, 0.0f, 15, 5.0f},  // delay 3 x 5 = 15
        {false, 5.0f, 0.0f, 16, 4.5f},
        {true, 3.0f, 3.5f, -5, 3.0f},  // a stamp in the future never passes
    };
    for (const Case& c : cases) {
        Ship* ship = c.playerShip ? player : hostile;
        ship->speed = c.speed;
        ship->targetSpeed = c.target;
        // The clock stays put and the stamp is moved back instead, so each case is independent of
        // the ones before it.
        ship->speedStepTime = GameClock.now - c.waited;
        ship->frameTime = 0;
        StepSpeed(ship);
        EXPECT_FLOAT_EQ(ship->speed, c.expectedSpeed) << c.speed << " -> " << c.target << " after " << c.waited;
        // Comparing floats exactly works here because the expected speed is either the same
        // literal or half a unit away.
        bool stepped = c.expectedSpeed != c.speed;
        EXPECT_EQ(ship->speedStepTime, stepped ? GameClock.now : GameClock.now - c.waited);
        EXPECT_EQ(ship->frameTime, stepped ? GameClock.now : 0);
    }
}

TEST_F(MotionTest, TargetSpeedIsClampedToZeroAndTheShipsMaximum)
{
    Ship* hostile = AddHostile(0, 0);
    player->speed = 0.0f;
    // The wish itself has to be corrected, not only the speed; otherwise a negative target would
    // remain stored while the ship stands still.
    player->targetSpeed = -0.5f;  // Down at speed 0
    StepSpeed(player);
    EXPECT_FLOAT_EQ(player->targetSpeed, 0.0f);
    EXPECT_FLOAT_EQ(player->speed, 0.0f);

    hostile->targetSpeed = 12.0f;  // F12 on a maximum of 5
    // The longest delay on the way is 3 x 5 = 15 ms, so 100 ms is enough for a step in each pass.
    // Ten half steps lead from 0 to 5, and the remaining passes would expose a speed that climbs
    // beyond the maximum.
    for (int i = 0; i < 40; ++i) {
        GameClock.now += 100;
        MoveShip(hostile);
    }
    EXPECT_FLOAT_EQ(hostile->targetSpeed, 5.0f);
    EXPECT_FLOAT_EQ(hostile->speed, 5.0f);
}

// From 350 to 10 is 20 degrees upward through 0, so the step gives 351. At exactly 180 apart the
// heading moves directly toward the desired number without crossing 0: 0 toward 180 gives 1, and
// 180 toward 0 gives 179.
TEST_F(MotionTest, HeadingTurnsOneDegreeTheShorterWayWithTheTieGoingByTheLargerValue)
{
    struct Case {
        int heading, desired, expected;
    } cases[] = {
        {350, 10, 351}, {359, 10, 0},   {10, 350, 9},  {0, 350, 359},
        {0, 180, 1},    {180, 0, 179},  // exactly 180 apart
        {90, 270, 91},  {270, 90, 269}, {45, 46, 46},  {46, 45, 45},
    };
    for (const Case& c : cases) {
        player->heading = c.heading;
        player->desiredHeading = c.desired;
        // StepHeading overwrites the stamp when it turns, so it is set back before each case; 10
        // ms is the shortest wait that allows a step.
        player->turnStepTime = GameClock.now - 10;
        StepHeading(player);
        EXPECT_EQ(player->heading, c.expected) << c.heading << " toward " << c.desired;
        EXPECT_EQ(player->desiredHeading, c.desired);
        EXPECT_EQ(player->turnStepTime, GameClock.now);
    }
}

TEST_F(MotionTest, HeadingStepsAtMostOncePerTenMilliseconds)
{
    player->desiredHeading = 90;
    const struct {
        // Here the wait only has to be reached: 10 ms is enough, unlike the speed step, whose
        // delay must be exceeded. The case of -1 is a stamp in the future.
        int64_t waited;
        int expectedHeading;
    } cases[] = {{9, 0}, {-1, 0}, {10, 1}};
    for (const auto& c : cases) {
        player->heading = 0;
        player->turnStepTime = GameClock.now - c.waited;
        StepHeading(player);
        EXPECT_EQ(player->heading, c.expectedHeading) << "after " << c.waited << " ms";
    }
}

// A spinning ship adds one degree to heading and desired heading together, so the gap of 10
// between them never closes. After 400 steps 10 has become 410, which is 50, and 20 has become 60.
TEST_F(MotionTest, WithoutControlOrWhileDriftingTheShipSpinsWithoutEnd)
{
    auto spin = [&](Ship* ship) {
        ship->heading = 10;
        ship->desiredHeading = 20;
        // 400 steps are more than a full circle, so the result shows both that the turn does not
        // end and that the headings wrap at 360.
        for (int i = 0; i < 400; ++i) {
            GameClock.now += 10;
            MoveShip(ship);  // steps the heading only while it differs from the wish
        }
    };
    player->systems[SYSTEM_CONTROL] = 9;  // below half of 20
    spin(player);
    EXPECT_EQ(player->heading, (10 + 400) % 360);
    EXPECT_EQ(player->desiredHeading, (20 + 400) % 360) << "the wish turns with the ship";

    // Control is restored first, which leaves the drift as the only cause of the second spin.
    player->systems[SYSTEM_CONTROL] = 10;  // exactly half works again
    player->driftHeading = 10;             // out of control after a hit
    spin(player);
    EXPECT_EQ(player->heading, (10 + 400) % 360);

    // A drift heading of -1 means the ship is not drifting; 0 could not serve for that, being a
    // real direction.
    player->driftHeading = -1;
    spin(player);
    EXPECT_EQ(player->heading, 20) << "with working controls the turn stops at the wish";
}

// The wish is reset to the current heading, from 60 to 30, rather than merely held back, so the
// old turn is not resumed once the beam is gone.
TEST_F(MotionTest, AShipWithABeamInFlightDoesNotTurn)
{
    player->heading = 30;
    player->desiredHeading = 60;
    player->weaponState[2] = WeaponFiring;
    // An old stamp makes a turn due, so the firing weapon is the only thing that can hold the
    // ship.
    player->turnStepTime = 0;
    StepHeading(player);
    EXPECT_EQ(player->heading, 30);
    EXPECT_EQ(player->desiredHeading, 30);
}

TEST_F(MotionTest, WeaponMountsTurnWithTheShipAndComeBackAfterAFullCircle)
{
    Ship* hostile = AddHostile(0, 0);
    // Index 1 is slot 2. Giving it a nonzero offset makes an unwanted rotation visible, since a
    // mount at the origin would not move anyway.
    hostile->mountX[1] = 5.0;  // slot 2 has no weapon system: its mount stays
    RotateShipPoints(hostile, 1);
    EXPECT_NEAR(hostile->mountX[0], 10 * CosTable[1], 1e-12);
    EXPECT_NEAR(hostile->mountY[0], 10 * SinTable[1], 1e-12);
    EXPECT_EQ(hostile->mountX[1], 5.0);

    const double startX[3] = {player->mountX[1], player->cornerX[0], player->mountX[4]};
    const double startY[3] = {player->mountY[1], player->cornerY[0], player->mountY[4]};
    // Each full circle is 360 separate one-degree rotations whose rounding errors add up, hence
    // the tolerance of 1e-6 here against 1e-12 for a single step.
    for (int direction = 0; direction <= 1; ++direction) {
        for (int i = 0; i < 360; ++i)
            RotateShipPoints(player, direction);
        const double x[3] = {player->mountX[1], player->cornerX[0], player->mountX[4]};
        const double y[3] = {player->mountY[1], player->cornerY[0], player->mountY[4]};
        for (int p = 0; p < 3; ++p) {
            EXPECT_NEAR(x[p], startX[p], 1e-6) << "direction " << direction << " point " << p;
            EXPECT_NEAR(y[p], startY[p], 1e-6) << "direction " << direction << " point " << p;
        }
    }
    // Turning the heading down (clockwise on screen) takes the mount at
    // (27, -15) toward the ship's right side.
    player->mountX[1] = 27;
    player->mountY[1] = -15;
    // Going from 5 toward 0 lowers the heading, and StepHeading has to rotate the points along
    // with it. As y grows downward, the mount moves from (27, -15) to about (27.26, -14.53).
    player->heading = 5;
    player->desiredHeading = 0;
    player->turnStepTime = 0;
    StepHeading(player);
    EXPECT_NEAR(player->mountX[1], 27 * CosTable[1] + 15 * SinTable[1], 1e-12);
    EXPECT_NEAR(player->mountY[1], 27 * SinTable[1] - 15 * CosTable[1], 1e-12);
}

TEST_F(MotionTest, AShipCoversOneHundredUnitsPerSecondAtSpeedOneWhateverTheFrameRate)
{
    // Distance is speed x delta x 0.1. Only whole frames are run, so 16 ms gives 62 frames, 992 ms
    // and 99.2 units, while the other lengths fill the second exactly and give 100.
    for (int frameMs : {16, 5, 50, 1000}) {
        player->x = 1000;
        player->y = 9000;
        player->heading = player->desiredHeading = 90;  // up the screen
        player->speed = player->targetSpeed = 1.0f;
        GameClock.delta = frameMs;
        for (int t = 0; t + frameMs <= 1000; t += frameMs)
            MoveShip(player);
        int frames = 1000 / frameMs;
        EXPECT_NEAR(player->y, 9000 - frames * frameMs * 0.1, 1e-6) << frameMs << " ms frames";
        EXPECT_NEAR(player->x, 1000, 1e-6);
    }
    // A drifting ship moves along its drift heading, not where it points.
    player->x = 0;
    player->y = 0;
    // The heading is still 90 from the loop, so a ship that followed it would change y; drifting
    // at 180 changes x alone.
    player->driftHeading = 180;
    GameClock.delta = 1000;
    MoveShip(player);
    EXPECT_NEAR(player->x, -100, 1e-6);
    EXPECT_NEAR(player->y, 0, 1e-6);
}

// Each figure is the change over one 16 ms frame. The player's ship gains at speed 1, stays even
// at 0.5, 1.5 and 2, and pays from 2.5 upward in this table. The hostile ship still gains at 5, so
// the two kinds of ship must not share one rule.
TEST_F(MotionTest, EnergyOfMotionChargesAtLowSpeedAndCostsAtHighSpeed)
{
    Ship* hostile = AddHostile(0, 0);
    struct Case {
        bool playerShip;
        float speed;
        int32_t change;
    } cases[] = {
        {true, 1.0f, 5},    {true, 0.5f, 0},    {true, 1.5f, 0},    {true, 2.0f, 0},
        {true, 2.5f, -4},   {true, 3.0f, -14},  {true, 5.0f, -74},  {true, 12.0f, -599},
        {false, 3.5f, 3},   {false, 0.5f, 0},   {false, 5.0f, 5},
    };
    GameClock.delta = 16;
    for (const Case& c : cases) {
        Ship* ship = c.playerShip ? player : hostile;
        // The bank is filled so that even the largest cost, 599, can be paid in full and does not
        // stop at zero.
        ship->banks[0] = 50000;
        ship->speed = ship->targetSpeed = c.speed;
        // The total is read after the bank is filled and compared as a difference, so it does not
        // matter which of the ship's stores gains or pays.
        int32_t before = TotalEnergy(ship);
        MoveShip(ship);
        EXPECT_EQ(TotalEnergy(ship) - before, c.change) << "speed " << c.speed;
    }
}

TEST_F(MotionTest, EngineCycleRunsFasterWithSpeedAndHoldsBehindTheForcewall)
{
    GameClock.delta = 1;
    // Speed and target are equal because a speed step would also stamp frameTime, as StepSpeed
    // does, and upset the timing checked here.
    player->speed = player->targetSpeed = 2.0f;  // a frame every more than 100 ms
    player->spriteFrame = 9;
    player->frameTime = GameClock.now - 100;
    MoveShip(player);
    EXPECT_EQ(player->spriteFrame, 9);
    GameClock.now += 1;
    MoveShip(player);
    EXPECT_EQ(player->spriteFrame, 0) << "the cycle wraps after 9";
    EXPECT_EQ(player->frameTime, GameClock.now);

    player->forcewallRaised = 1;
    // Frame 10 lies outside the flying cycle of 0 to 9. A full second is far beyond the frame
    // delay, so only the raised forcewall can keep it in place.
    player->spriteFrame = 10;
    GameClock.now += 1000;
    MoveShip(player);
    EXPECT_EQ(player->spriteFrame, 10);
}

// A star moves by the ship's distance times its own drift: 100 x 0.2 = 20, so y goes from 300 to
// 320. One that leaves the screen is set exactly on the opposite edge, 590 + 20 = 610 becoming 0,
// and gets a new random whole-number position on the other axis.
TEST_F(MotionTest, StarsScrollAgainstTheMotionAndWrapToTheOppositeEdge)
{
    struct Case {
        int heading;
        float x, y, drift;
        float expectedX, expectedY;  // -1: random on that axis
    } cases[] = {
        {90, 100, 300, 0.2f, 100, 320},  // flying up: stars move down
        {90, 100, 590, 0.2f, -1, 0},     // past the bottom edge: back at the top
        {270, 100, 10, 0.4f, -1, 600},   // flying down past the top
        {0, 300, 100, 0.6f, 240, 100},   // flying right: stars move left
        {0, 10, 100, 0.2f, 800, -1},     // past the left edge
        {180, 790, 100, 0.2f, 0, -1},    // past the right edge
    };
    GameClock.delta = 1000;  // e = 100 units at speed 1
    for (const Case& c : cases) {
        // The other stars get drift 0, so they must stay put while star 0 is moved.
        for (Star& star : Stars)
            star = Star{400, 300, 0.0f, 0};
        Stars[0] = Star{c.x, c.y, c.drift, 1};
        player->heading = player->desiredHeading = c.heading;
        player->speed = player->targetSpeed = 1.0f;
        MoveShip(player);
        const Star& s = Stars[0];
        if (c.expectedX >= 0)
            EXPECT_NEAR(s.x, c.expectedX, 1e-3) << "heading " << c.heading;
        else
            EXPECT_TRUE(s.x >= 0 && s.x < 800 && s.x == std::floor(s.x)) << s.x;
        if (c.expectedY >= 0)
            EXPECT_NEAR(s.y, c.expectedY, 1e-3) << "heading " << c.heading;
        else
            EXPECT_TRUE(s.y >= 0 && s.y < 600 && s.y == std::floor(s.y)) << s.y;
        EXPECT_EQ(Stars[1].x, 400.0f) << "a star without drift stays";
    }
}

// Each axis is checked on its own: the offset from the base, cut to a whole number, must be less
// than 400 either way. The fraction is dropped from the final position, not from the offset: 15050
// - 79.8 = 14970.2 gives 14970, whereas cutting -79.8 to -79 first would give 14971.
TEST_F(MotionTest, SunsFollowTheShipByParallaxOnlyWithinFourHundredUnits)
{
    Sun& sun = Suns[0];
    sun = DefaultSun(0);  // base (5000, 15050), parallax 5
    struct Case {
        double shipX, shipY;
        int32_t expectedX, expectedY;
    } cases[] = {
        {5399.0, 15050.0, 5079, 15050},   // 399 / 5 = 79.8
        {5400.0, 15050.0, 5079, 15050},   // x outside the band keeps its last value
        {4600.5, 14700.0, 4920, 14980},   // trunc(-399.5) = -399 is inside; -79.9 + 5000
        {4000.0, 14651.0, 4920, 14970},   // x outside again; y -399 / 5
    };
    GameClock.delta = 0;  // moving, but by nothing, so the positions stay exact
    // The order of the cases matters. The second and fourth expect the x left by the case before
    // them, so they cannot be moved or run alone.
    for (const Case& c : cases) {
        player->x = c.shipX;
        player->y = c.shipY;
        player->speed = player->targetSpeed = 0.5f;
        player->heading = player->desiredHeading = 0;
        MoveShip(player);
        EXPECT_EQ(sun.x, c.expectedX) << c.shipX << ", " << c.shipY;
        EXPECT_EQ(sun.y, c.expectedY) << c.shipX << ", " << c.shipY;
    }
}

// The view reaches 800 units to each side and 600 up and down, with the limits themselves outside:
// a ship 800 away does not see the planet, one 799.9 away does.
TEST_F(MotionTest, SunsAndPlanetsAreInViewStrictlyWithinTheViewArea)
{
    Suns[0] = DefaultSun(0);
    Planets[0] = DefaultPlanet(0);  // (5000, 16000)
    struct Case {
        double shipX, shipY;
        bool planetVisible;
    } cases[] = {
        {5000 - 800, 16000, false}, {5000, 16000 - 600, false}, {5000 - 799.9, 16000, true},
        {5000 + 799, 16000 + 599, true},
    };
    GameClock.delta = 0;
    for (const Case& c : cases) {
        player->x = c.shipX;
        player->y = c.shipY;
        player->speed = player->targetSpeed = 0.5f;
        MoveShip(player);
        EXPECT_EQ(Planets[0].visible, c.planetVisible ? 1 : 0) << c.shipX << ", " << c.shipY;
    }
    // The last case left the planet visible. The ship is now 5000 units away, yet the flag stays
    // at 1 because a ship at rest does not refresh it.
    player->speed = player->targetSpeed = 0.0f;
    player->x = 0;
    MoveShip(player);
    EXPECT_EQ(Planets[0].visible, 1) << "flags change only while the ship moves";
}

// The offset is ship minus point, so a negative dx means the point is to the right, heading 0, and
// a positive dy means it is above, heading 90. Angles are truncated: (-100, 50) is 26.57 degrees
// and gives 26. A diagonal just short of 45 falls to 44 or 224 where it is added, but stays at 135
// or 315 where it is subtracted from 180 or 360.
TEST_F(MotionTest, SteerTowardPointsAtThePointInEveryQuadrant)
{
    struct Case {
        double dx, dy;  // ship minus point
        int expected;
    } cases[] = {
        {-100, 0, 0},   {100, 0, 180},   {0, 100, 90},     {0, -100, 270},  {0, 0, 0},
        // The degree factor uses 3.141592654, a hair above pi, so an exact
        // diagonal comes out just short of 45 degrees and truncates down.
        {100, 100, 135}, {-100, 100, 44}, {-100, -100, 315}, {100, -100, 224},
        {-100, 50, 26},  {100, 50, 153},  {-100, -50, 333}, {100, -50, 206},  {-1, -1000, 270},
    };
    for (const Case& c : cases) {
        // No direction is negative, so -7 would show up if SteerToward left the heading unwritten.
        player->desiredHeading = -7;
        SteerToward(player, c.dx, c.dy, std::hypot(c.dx, c.dy));
        EXPECT_EQ(player->desiredHeading, c.expected) << c.dx << ", " << c.dy;
    }
    EXPECT_FLOAT_EQ(player->targetSpeed, 0.0f) << "the player's ship keeps its own speed";
}

// For (-100, -1e-14) the angle is about 5.7e-15 degrees below 360. Doubles near 360 are about
// 5.7e-14 apart, so the subtraction rounds to exactly 360, which has to be turned into 0 to keep
// headings within 0 to 359.
TEST_F(MotionTest, SteerTowardGivesADirectionOf0To359OnTheAxesAndDiagonals)
{
    // A point a hair off an axis (|dy / dx| below about 5e-16) used to come
    // out at 360 just below the rightward axis; 360 is 0.
    struct Case {
        double dx, dy;  // ship minus point
        int expected;
    } cases[] = {
        {-100, 0, 0}, {-100, -1e-14, 0}, {-100, 1e-14, 0}, {-1e300, -1, 0},  // right
        {100, 0, 180}, {100, -1e-14, 180}, {100, 1e-14, 180},               // left
        {0, 100, 90}, {0, -100, 270},                                       // up, down
        {-100, -100, 315}, {100, 100, 135},                                 // the diagonals
    };
    for (const Case& c : cases) {
        player->desiredHeading = -7;
        // std::hypot keeps the distance finite for 1e300, where squaring dx by hand would
        // overflow.
        SteerToward(player, c.dx, c.dy, std::hypot(c.dx, c.dy));
        EXPECT_EQ(player->desiredHeading, c.expected) << c.dx << ", " << c.dy;
    }
}

// Speed drops in half steps as the distance shrinks, and a distance exactly on a step takes the
// slower value: 7.5 and 8 give 3.0, 7 gives 2.5. It bottoms out at 0.5 and goes back up to 1.0 at
// a distance of 1 or less.
TEST_F(MotionTest, SteeringAnAIShipSetsItsSpeedByDistanceEvenWithoutControl)
{
    Ship* hostile = AddHostile(0, 0);
    const struct {
        double distance;
        float speed;
    } cases[] = {{9, 3.5f}, {8, 3.0f}, {7.5, 3.0f}, {7, 2.5f}, {6, 2.0f}, {5, 1.5f},
                 {4, 1.0f}, {3, 0.5f}, {1.5, 0.5f}, {1, 1.0f}, {0, 1.0f}};
    for (const auto& c : cases) {
        SteerToward(hostile, -c.distance, 0, c.distance);
        EXPECT_FLOAT_EQ(hostile->targetSpeed, c.speed) << "distance " << c.distance;
    }
    // Half of 16 is 8, so 7 disables steering. The point lies to the left, which would mean
    // heading 180, but 33 stays while the speed is still set for the distance.
    hostile->systems[SYSTEM_CONTROL] = 7;  // below half of 16
    hostile->desiredHeading = 33;
    SteerToward(hostile, 500, 0, 500);
    EXPECT_FLOAT_EQ(hostile->targetSpeed, 3.5f);
    EXPECT_EQ(hostile->desiredHeading, 33);
}

// MoveShip first copies the leader's mode, target and target speed, then calls SteerToward if the
// follower is more than 100 units away. That order lets a straggler override the copied 2.5 with
// 3.5 and catch up. With delta at 0 the ships stay exactly where they are placed.
TEST_F(MotionTest, FollowersCopyTheirLeaderAndCloseUpUntilItBreaksUp)
{
    Ship* leader = AddHostile(1000, 1000);
    Ship* follower = AddHostile(1000, 1200);
    follower->leader = leader;
    leader->mode = ModeAttacking;
    leader->target = player;
    leader->targetSpeed = 2.5f;

    MoveShip(follower);
    EXPECT_EQ(follower->mode, ModeAttacking);
    EXPECT_EQ(follower->target, player);
    EXPECT_EQ(follower->desiredHeading, 90) << "200 below its leader: steers up";
    EXPECT_FLOAT_EQ(follower->targetSpeed, 3.5f) << "SteerToward's speed replaces the copied one";

    follower->y = 1100;  // exactly 100 away: no steering
    follower->desiredHeading = follower->heading = 0;
    MoveShip(follower);
    EXPECT_EQ(follower->desiredHeading, 0);
    EXPECT_FLOAT_EQ(follower->targetSpeed, 2.5f);

    // The link is cut before the mode can be copied; otherwise the follower would start breaking
    // up together with its leader.
    leader->mode = ModeBreakingUp;
    MoveShip(follower);
    EXPECT_EQ(follower->leader, nullptr);
    EXPECT_EQ(follower->mode, ModeAttacking) << "a breaking-up leader's mode is not copied";
}

// Sets up each kind of reference checked below: a follower's leader, the target of a hostile ship
// and of the player, a bolt's target and a beam's owner. UpdateShips must clear them all when it
// frees the ship, or later frames would read freed memory.
TEST_F(MotionTest, RemovedHostileShipsAreFreedWithEveryReferenceToThem)
{
    Ship* doomed = AddHostile(3000, 3000);
    Ship* follower = AddHostile(3000, 3100);
    Ship* hunter = AddHostile(50000, 50000);
    follower->leader = doomed;
    hunter->target = doomed;
    player->target = doomed;
    for (Ship* s = ShipList; s; s = s->next)
        s->detectorRange = 0;  // keep the sweeps out of this

    Bolt* aimed = new Bolt();  // aimed at the doomed ship by the player
    aimed->state = 1;
    aimed->target = doomed;
    aimed->owner = player;
    aimed->fireTime = GameClock.now;
    // Far from all the ships, so the bolt hits nothing and is still in the list when its target is
    // checked.
    aimed->x = aimed->y = -90000;
    BoltList = aimed;
    Beam* fired = new Beam();  // fired by the doomed ship
    fired->state = BeamFlying;
    fired->owner = doomed;
    fired->fireTime = GameClock.now;
    BeamList = fired;

    doomed->mode = ModeRemoved;
    player->mode = ModeRemoved;
    UpdateShips();

    EXPECT_FALSE(Contains(doomed));
    EXPECT_TRUE(Contains(player)) << "the player's ship stays whatever its mode";
    EXPECT_TRUE(Contains(follower));
    EXPECT_EQ(follower->leader, nullptr);
    EXPECT_EQ(hunter->target, nullptr);
    EXPECT_EQ(player->target, nullptr);
    // This has to be an ASSERT: if the bolt had left the list it might already be deleted, and the
    // next line reads it.
    ASSERT_EQ(BoltList, aimed);
    EXPECT_EQ(aimed->target, nullptr);
    for (const Beam* b = BeamList; b; b = b->next)
        EXPECT_NE(b->owner, doomed);
    // The next frames run over the projectiles without touching the freed
    // ship (the sanitizer build would catch a read).
    GameClock.delta = 16;
    for (int i = 0; i < 3; ++i) {
        GameClock.now += 16;
        UpdateShips();
        UpdateBolts();
        UpdateBeams();
    }
}

// The wreck goes once more than 5000 + r ms have passed. Frame 50 makes 5000 ms, which is not more
// even for r = 0, and frame 51 makes 5100 ms, which is more for any r below 100. The count is
// therefore 51 whatever random value is drawn.
TEST_F(MotionTest, UpdateShipsBreaksUpInsteadOfFlyingAndRemovesTheWreckAtTheEnd)
{
    Ship* wreck = AddHostile(1000, 1000);
    wreck->mode = ModeBreakingUp;
    wreck->breakupTime = GameClock.now;
    wreck->speed = wreck->targetSpeed = 1.0f;
    wreck->detectorRange = 0;
    int frames = 0;
    GameClock.delta = 100;
    // The limit of 100 frames ends the loop if the wreck is never removed, so the test fails
    // instead of hanging.
    while (Contains(wreck) && frames < 100) {
        GameClock.now += 100;
        UpdateShips();
        ++frames;
    }
    EXPECT_FALSE(Contains(wreck));
    EXPECT_EQ(frames, 51) << "more than 5000 + r ms, r below 100";
}
