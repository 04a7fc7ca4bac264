// ChangeEnergy's drain and charge orders over the ten banks, the per-frame
// upkeep (detector and force-wall drain, solar charge), the cuts the player's
// ship takes by energy fraction, the rest animation and the repair tick with
// and without a chosen system, on the manual clock.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/game_clock.h"
#include "platform/clock.h"
#include "space/difficulty.h"
#include "space/energy.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/game_world.h"

namespace {

using Banks = std::array<int32_t, SHIP_BANK_COUNT>;

// Each test starts with detector range 0, so an expected total counts only the loads that the test
// itself switches on. Most tests run their cases against the same player ship and a clock that
// stands still, so each case must set again the fields that an earlier tick may have changed.
class EnergyTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();  // no DAT files: the player's ship alone, no sun in view
        SetBattleDifficulty(DIFFICULTY_CLASSIC);  // the original rules and their numbers
        Step(0);
        // Taken only after LoadWorld, so that the pointer refers to the ship of the world this
        // test runs in.
        player = PlayerShip;
        player->detectorRange = 0;  // no drain unless a test asks for it
    }

    // Copies the banks into an array that compares by value, so one EXPECT_EQ checks all ten,
    // including those that should not have changed.
    static Banks BanksOf(const Ship* ship)
    {
        Banks b;
        for (int i = 0; i < SHIP_BANK_COUNT; ++i)
            b[i] = ship->banks[i];
        return b;
    }

    // Spreads total over the player's seven banks, filling from bank 1.
    void SetPlayerEnergy(int32_t total)
    {
        // Every one of the seven banks is written, so nothing is left over from the previous case:
        // a total of 5001 puts 5001 in bank 1 and 0 in the other six. Anything beyond seven full
        // banks is dropped, and banks 8 to 10 are not touched.
        for (int b = 0; b < 7; ++b) {
            const int32_t take = total < FULL_BANK ? total : FULL_BANK;
            player->banks[b] = take;
            total -= take;
        }
    }

    Ship* player = nullptr;
};

// A small ship of ten 100-unit banks; condition 20 of 20 (working), 9 (below
// half) or -1 of -1 (absent).
struct ChangeCase {
    const char* name;
    Banks banks;
    // Also decides the bank's maximum condition: -1 makes that -1 too, any other value goes with a
    // maximum of 20.
    Banks condition;
    // Negative drains, positive charges.
    int32_t amount;
    Banks expected;
};

TEST_F(EnergyTest, ChangeEnergyDrainsAndChargesBanksInOrder)
{
    constexpr int32_t A = -1;  // absent bank
    const Banks allWorking = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
    // Bank 1 is the exception to the rule that broken banks are skipped: at condition 9 it still
    // pays its 40 of a drain of 70, and bank 2 pays the other 30. A broken bank 2 keeps its 60,
    // and the 10 that bank 3 cannot cover are dropped. The two extreme amounts guard the
    // arithmetic: INT32_MIN has no positive counterpart in int32_t, so simply negating it would
    // overflow.
    const ChangeCase cases[] = {
        {"drain spreads over banks", {100, 100, 100, 0, 0, 0, 0, 0, 0, 0}, allWorking, -150,
         {0, 50, 100, 0, 0, 0, 0, 0, 0, 0}},
        {"charge fills the first gap and drops the rest",
         {100, 80, 100, 100, 100, 100, 100, 0, 0, 0}, {20, 20, 20, 20, 20, 20, 20, A, A, A}, 50,
         {100, 100, 100, 100, 100, 100, 100, 0, 0, 0}},
        {"charge carries the excess on", {95, 0, 0, 0, 0, 0, 0, 0, 0, 0}, allWorking, 30,
         {100, 25, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"charge skips a broken bank", {100, 10, 50, 0, 0, 0, 0, 0, 0, 0}, {20, 9, 20, 20, 20, 20, 20, 20, 20, 20},
         30, {100, 10, 80, 0, 0, 0, 0, 0, 0, 0}},
        {"drain skips a broken bank", {0, 60, 60, 0, 0, 0, 0, 0, 0, 0}, {20, 9, 20, 20, 20, 20, 20, 20, 20, 20},
         -70, {0, 60, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"broken bank 1 still pays first", {40, 60, 60, 0, 0, 0, 0, 0, 0, 0}, {9, 20, 20, 20, 20, 20, 20, 20, 20, 20},
         -70, {0, 30, 60, 0, 0, 0, 0, 0, 0, 0}},
        {"working bank 1 pays once, then the rest", {40, 60, 0, 0, 0, 0, 0, 0, 0, 0}, allWorking, -50,
         {0, 50, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an overdraft is dropped, never negative", {10, 20, 0, 0, 0, 0, 0, 0, 0, 0}, allWorking, -1000,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"absent banks take nothing", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {20, A, A, A, A, A, A, A, A, 20}, 150,
         {100, 0, 0, 0, 0, 0, 0, 0, 0, 100}},
        {"zero does nothing", {5, 6, 7, 0, 0, 0, 0, 0, 0, 0}, allWorking, 0, {5, 6, 7, 0, 0, 0, 0, 0, 0, 0}},
        {"the largest drain", {100, 100, 0, 0, 0, 0, 0, 0, 0, 0}, allWorking, INT32_MIN,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the largest charge", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, allWorking, INT32_MAX,
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ship for each case, independent of the loaded world, with all four arrays filled
        // before the call.
        Ship ship;
        for (int b = 0; b < SHIP_BANK_COUNT; ++b) {
            ship.banks[b] = c.banks[b];
            ship.bankMax[b] = 100;
            ship.systems[b] = c.condition[b];
            // An absent bank has -1 in both fields. The others are measured against 20, so 9 falls
            // just below half.
            ship.systemMax[b] = c.condition[b] == A ? A : 20;
        }
        ChangeEnergy(&ship, c.amount);
        EXPECT_EQ(BanksOf(&ship), c.expected);
    }
}

// ---------------------------------------------------------------- upkeep ----

TEST_F(EnergyTest, DetectorsAndForceWallDrainEachFrame)
{
    struct Case {
        int32_t range;
        uint8_t wall;
        int32_t drain;
    };
    // Settings 1 to 4 cost 4, 8, 16 and 32, doubling each time, and a raised wall adds 5, so range
    // 4 with the wall costs 32 + 5 = 37. Settings outside that range, such as 9 and -3, cost
    // nothing.
    const Case cases[] = {{0, 0, 0}, {1, 0, 4}, {2, 0, 8}, {3, 0, 16}, {4, 0, 32}, {1, 1, 9}, {0, 1, 5}, {4, 1, 37},
                          {9, 0, 0}, {-3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << " wall " << int(c.wall));
        // Refilled for each case because the tick before has drained it. This level is also high
        // enough that the energy fraction does not step the detectors down.
        SetPlayerEnergy(600000);
        player->detectorRange = c.range;
        player->forcewallRaised = c.wall;
        RunEnergyTick(player);
        EXPECT_EQ(TotalEnergy(player), 600000 - c.drain);
    }
}

// The three ticks build on each other without a refill, so each expected total carries the earlier
// changes along; the detector takes its 4 every time.
TEST_F(EnergyTest, AnyVisibleSunChargesFiftyOnce)
{
    SetPlayerEnergy(600000);
    player->detectorRange = 1;
    RunEnergyTick(player);
    EXPECT_EQ(TotalEnergy(player), 600000 - 4) << "no sun in view";
    // Two suns in view still give 50, not 100.
    Suns[0].visible = 1;
    Suns[2].visible = 1;
    RunEnergyTick(player);
    EXPECT_EQ(TotalEnergy(player), 600000 - 4 - 4 + 50);
    // The suns stay visible here, so only the ship's own solarRecharge can stop the charge.
    player->solarRecharge = 0;
    RunEnergyTick(player);
    EXPECT_EQ(TotalEnergy(player), 600000 - 4 - 4 + 50 - 4);
}

// ------------------------------------------------------ energy fraction ----

TEST_F(EnergyTest, SpeedIsCappedByEnergyFraction)
{
    struct Case {
        double fraction;
        float speed;
        float target;  // before the tick
        float targetAfter;
    };
    // The results fit a cap of the whole part of 20 times the fraction: 0.5 gives 10, and 0.29
    // gives 5.8, cut to 5. The current speed decides whether the cap applies, but the target speed
    // is what gets lowered. At 0.1 the cap is 2, so speed 2.5 brings the target from 4 to 2, while
    // speed 2.0 leaves it at 4.
    const Case cases[] = {
        {0.3, 8.0f, 8.0f, 6.0f},    {0.5, 12.0f, 12.0f, 10.0f}, {1.0, 12.0f, 12.0f, 12.0f},
        {0.1, 2.5f, 4.0f, 2.0f},    {0.1, 2.0f, 4.0f, 4.0f},    {0.29, 5.5f, 5.5f, 5.0f},
        {0.29, 5.0f, 5.5f, 5.5f},   {0.0, 12.0f, 12.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fraction " << c.fraction << " speed " << c.speed);
        SetPlayerEnergy(static_cast<int32_t>(c.fraction * 700000));
        player->speed = c.speed;
        player->targetSpeed = c.target;
        RunEnergyTick(player);
        EXPECT_FLOAT_EQ(player->targetSpeed, c.targetAfter);
    }
}

TEST_F(EnergyTest, DetectorRangeStepsDownOneSettingPerFrame)
{
    struct Case {
        int32_t range;
        int32_t energyAfterDrain;  // of 700000
        int32_t rangeAfter;
    };
    // Each setting is lost at or below its own share of 700000: a half for 4, a quarter for 3, a
    // tenth for 2 and a twentieth for 1. The last case shows that even an empty ship loses only
    // one step per tick.
    const Case cases[] = {
        {4, 350000, 3}, {4, 350001, 4}, {3, 175000, 2}, {3, 175001, 3}, {2, 70000, 1},
        {2, 70001, 2},  {1, 35000, 0},  {1, 35001, 1},  {4, 0, 3},
    };
    const int32_t drain[5] = {0, 4, 8, 16, 32};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << " energy " << c.energyAfterDrain);
        // The tick takes the detector drain before it looks at the fraction, so the drain is added
        // beforehand. For range 4, 350032 becomes exactly 350000, and one unit more would keep the
        // setting.
        SetPlayerEnergy(c.energyAfterDrain + drain[c.range]);
        player->detectorRange = c.range;
        RunEnergyTick(player);
        EXPECT_EQ(player->detectorRange, c.rangeAfter);
    }
}

TEST_F(EnergyTest, ForceWallDropsBelowATenthOfTheEnergy)
{
    // The raised wall costs 5 before the fraction is taken.
    for (int32_t energy : {70000, 69999}) {
        SCOPED_TRACE(energy);
        SetPlayerEnergy(energy + 5);
        player->forcewallRaised = 1;
        player->spriteFrame = 10;
        RunEnergyTick(player);
        // Exactly a tenth keeps the wall up, unlike the detector limits, where reaching the limit
        // already costs a step.
        EXPECT_EQ(player->forcewallRaised, energy >= 70000 ? 1 : 0);
        // When the wall is forced down, the sprite goes straight to frame 5, where a standing ship
        // rests.
        EXPECT_EQ(player->spriteFrame, energy >= 70000 ? 10 : 5);
    }
}

TEST_F(EnergyTest, HostileShipsHaveNoFractionRules)
{
    Ship* hostile = new Ship();
    InitHostileShip(hostile);
    hostile->speed = 5.0f;
    hostile->targetSpeed = 5.0f;
    hostile->detectorRange = 3;
    // With its banks empty, the player's ship would have its target speed cut to 0 and its
    // detector range stepped from 3 to 2; this ship must keep both.
    for (int b = 0; b < 4; ++b)
        hostile->banks[b] = 0;
    RunEnergyTick(hostile);
    EXPECT_FLOAT_EQ(hostile->targetSpeed, 5.0f);
    EXPECT_EQ(hostile->detectorRange, 3);
}

TEST_F(EnergyTest, StandingPlayerShipRunsItsEngineCycleToTheRestFrame)
{
    struct Case {
        int32_t frame;
        int64_t since;  // ms since frameTime
        float speed;
        uint8_t wall;
        int32_t frameAfter;
    };
    // A frame advances only after more than 20 ms, so 21 moves it and 20 does not. Frame 9 wraps
    // to 0, and frame 5 is the end of the cycle and holds even after 500 ms. Any speed, or a
    // raised wall, stops the stepping.
    const Case cases[] = {
        {7, 21, 0.0f, 0, 8}, {7, 20, 0.0f, 0, 7}, {9, 21, 0.0f, 0, 0}, {5, 500, 0.0f, 0, 5},
        {7, 21, 0.5f, 0, 7}, {7, 21, 0.0f, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " since " << c.since);
        player->spriteFrame = c.frame;
        player->frameTime = GameClock.now - c.since;
        player->speed = c.speed;
        player->forcewallRaised = c.wall;
        RunEnergyTick(player);
        EXPECT_EQ(player->spriteFrame, c.frameAfter);
        // The time stamp moves only together with the frame; otherwise the time already waited
        // would be lost.
        EXPECT_EQ(player->frameTime, c.frameAfter != c.frame ? GameClock.now : GameClock.now - c.since);
    }
}

// ---------------------------------------------------------------- repair ----

TEST_F(EnergyTest, RepairMendsTheFirstWorkingDamagedSystemEveryFiveSeconds)
{
    SetPlayerEnergy(600000);
    player->repairTime = GameClock.now;
    player->systems[SYSTEM_HULL] = 40;
    Step(5000);
    RunEnergyTick(player);
    EXPECT_EQ(player->systems[SYSTEM_HULL], 40) << "5000 ms is not more than 5000";
    Step(1);
    RunEnergyTick(player);
    EXPECT_EQ(player->systems[SYSTEM_HULL], 41);
    // One point of repair costs 1000 units.
    EXPECT_EQ(TotalEnergy(player), 599000);
    EXPECT_EQ(player->repairTime, GameClock.now);
    RunEnergyTick(player);
    EXPECT_EQ(player->systems[SYSTEM_HULL], 41) << "the next tick waits another 5 s";

    // Systems are mended in index order: bank 2 (index 1) before the hull.
    player->systems[1] = 15;
    // More than 5000 ms after the last repair, so this tick may mend again, but just one system:
    // the hull stays at 41 although it is still damaged.
    Step(5001);
    RunEnergyTick(player);
    EXPECT_EQ(player->systems[1], 16);
    EXPECT_EQ(player->systems[SYSTEM_HULL], 41);
}

TEST_F(EnergyTest, RepairSkipsWhatCannotOrNeedNotBeMended)
{
    struct Case {
        const char* name;
        int32_t hull;
        int32_t autoRepair;
        int32_t energy;
        int32_t hullAfter;
    };
    // The hull is whole at 50, so 25 is exactly half and still counts as working. The energy must
    // exceed 5000, although the repair itself costs less.
    const Case cases[] = {
        {"below half is never mended", 24, 30, 600000, 24},
        {"half is mended", 25, 30, 600000, 26},
        {"broken auto repair mends nothing", 40, 14, 600000, 40},
        {"5000 units are not enough", 40, 30, 5000, 40},
        {"5001 units are", 40, 30, 5001, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlayerEnergy(c.energy);
        player->systems[SYSTEM_HULL] = c.hull;
        player->systems[SYSTEM_AUTO_REPAIR] = c.autoRepair;
        // Setting the stamp back makes a repair due at once without moving the clock.
        player->repairTime = GameClock.now - 5001;
        RunEnergyTick(player);
        EXPECT_EQ(player->systems[SYSTEM_HULL], c.hullAfter);
    }
    // Absent auto repair, whatever the other fields say.
    player->systemMax[SYSTEM_AUTO_REPAIR] = -1;
    player->systems[SYSTEM_AUTO_REPAIR] = -1;
    player->systems[SYSTEM_HULL] = 40;
    SetPlayerEnergy(600000);
    player->repairTime = GameClock.now - 5001;
    RunEnergyTick(player);
    EXPECT_EQ(player->systems[SYSTEM_HULL], 40);
}

// The interval restarts on a tick that finds no damage, so damage taken just afterwards waits for
// the next interval instead of being mended at once.
TEST_F(EnergyTest, RepairTimeMovesOnEvenWhenNothingIsMended)
{
    SetPlayerEnergy(600000);
    player->repairTime = GameClock.now - 5001;
    RunEnergyTick(player);
    EXPECT_EQ(player->repairTime, GameClock.now);
    EXPECT_EQ(TotalEnergy(player), 600000);
}

TEST_F(EnergyTest, ChosenSystemIsMendedFirstUntilWhole)
{
    struct Case {
        const char* name;
        int32_t target;
        int32_t condition;  // of the target (HULL unless the target is out of range)
        int32_t conditionAfter;
        int32_t targetAfter;
        int32_t cost;
    };
    // A chosen system is mended even below half, where the automatic choice would pass it over,
    // but not from 0. The choice is cleared to -1 in the same tick that makes the system whole.
    // Targets such as 40 and -7 must be rejected before they are used as an index into the
    // systems.
    const Case cases[] = {
        {"below half, chosen: mended", SYSTEM_HULL, 20, 21, SYSTEM_HULL, 1000},
        {"one short of whole: done", SYSTEM_HULL, 49, 50, -1, 1000},
        {"at 0: dropped", SYSTEM_HULL, 0, 0, -1, 0},
        {"whole: dropped", SYSTEM_HULL, 50, 50, -1, 0},
        {"out of range: dropped", 40, 50, 50, -1, 0},
        {"negative: dropped", -7, 50, 50, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlayerEnergy(600000);
        player->systems[SYSTEM_HULL] = c.condition;
        player->systems[1] = 15;  // what the automatic choice would take
        RepairTarget = c.target;
        player->repairTime = GameClock.now - 5001;
        RunEnergyTick(player);
        EXPECT_EQ(player->systems[SYSTEM_HULL], c.conditionAfter);
        // This holds for dropped choices too: the tick that clears the choice mends nothing and
        // costs nothing, and the automatic choice has to wait for the next interval.
        EXPECT_EQ(player->systems[1], 15) << "nothing else is mended in a chosen tick";
        EXPECT_EQ(RepairTarget, c.targetAfter);
        EXPECT_EQ(TotalEnergy(player), 600000 - c.cost);
    }
}

TEST_F(EnergyTest, TheCrewsChoiceAppliesOnlyToThePlayersShip)
{
    Ship* other = new Ship();
    InitHostileShip(other);
    other->systemMax[SYSTEM_AUTO_REPAIR] = other->systems[SYSTEM_AUTO_REPAIR] = 10;
    // Four banks of 20000 give 80000 units, well above the 5000 that a repair requires.
    for (int b = 0; b < 4; ++b)
        other->banks[b] = other->bankMax[b] = 20000;
    other->systems[SYSTEM_HULL] = 15;
    other->repairTime = GameClock.now - 5001;
    // The choice names a different system from the damaged one, so a mended hull proves that the
    // automatic order was used, and the unchanged value proves that another ship's tick does not
    // clear the crew's choice.
    RepairTarget = SYSTEM_FORCEWALL;
    RunEnergyTick(other);
    EXPECT_EQ(other->systems[SYSTEM_HULL], 16);
    EXPECT_EQ(RepairTarget, SYSTEM_FORCEWALL);
}

}  // namespace
