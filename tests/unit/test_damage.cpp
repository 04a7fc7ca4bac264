// Both hit tables, DamageShip's carry-over, consequences and hull rules, the
// break-up with its timing, and the explosions' cells and frames, on the
// manual clock. Where a roll matters, the test replays the same seed to learn
// which system the hit picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "platform/clock.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/feedback.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/game_world.h"

namespace {

class DamageTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();  // no DAT files: the player's ship alone
        SetBattleDifficulty(DIFFICULTY_CLASSIC);  // the original rules and their numbers
        Step(0);
        player = PlayerShip;
    }

    // Systems at 0 or below add nothing, so the -1 of an absent system does not distort the sum.
    // The difference between a sum before and after a hit is the damage that really landed.
    static int SumConditions(const Ship* ship)
    {
        int sum = 0;
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
            if (ship->systems[i] > 0)
                sum += ship->systems[i];
        return sum;
    }

    // Every system at 0 except `system`, which gets `condition`.
    static void OnlySystem(Ship* ship, int system, int32_t condition)
    {
        // Negative conditions are left alone, so a system the ship lacks does not turn into one
        // that is merely broken. Unless `system` is the hull, the hull ends at 0 too, and the next
        // DamageShip starts the break-up if the ship is not already in it.
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
            if (ship->systems[i] > 0)
                ship->systems[i] = 0;
        // Written without a look at systemMax. A caller that picks a slot the ship normally lacks
        // has to set the maximum itself.
        ship->systems[system] = condition;
    }

    // The system the first roll after srand(seed) picks for kind.
    static int FirstPick(int seed, int32_t kind)
    {
        // Uses up one value of the global rand() sequence, so a caller must call srand(seed) again
        // before DamageShip to get the same pick. This relies on DamageShip spending its first
        // rand() % 100 on the pick.
        srand(seed);
        return HitTableSystem(kind, rand() % 100);
    }

    // A seed whose first roll picks a system of kind that pred accepts.
    template <typename Pred>
    static int SeedWhoseFirstPick(int32_t kind, Pred pred)
    {
        // Tries the seeds 1 to 9999 in order. The -1 for no match is why callers assert that the
        // seed is above 0 before they use it.
        for (int seed = 1; seed < 10000; ++seed)
            if (pred(FirstPick(seed, kind)))
                return seed;
        return -1;
    }

    // A size of 0 counts explosions of all sizes; another value counts just those whose stored
    // size equals it.
    static int CountExplosions(int32_t size = 0)
    {
        int n = 0;
        for (Explosion* e = ExplosionList; e; e = e->next)
            n += size == 0 || e->size == size;
        return n;
    }

    Ship* player = nullptr;
};

// ------------------------------------------------------------ hit tables ----

TEST_F(DamageTest, HitTablesMapEveryRollToItsSystem)
{
    // Both ends are inclusive: {40, 42, 0} means that the rolls 40, 41 and 42 pick system 0.
    struct Band {
        int first, last, system;
    };
    const Band playerBands[] = {
        {0, 39, 10},  {40, 42, 0},  {43, 45, 1},  {46, 48, 2},  {49, 51, 3},  {52, 54, 4},  {55, 57, 5},
        {58, 60, 6},  {61, 64, 11}, {65, 67, 17}, {68, 70, 18}, {71, 73, 19}, {74, 76, 20}, {77, 78, 21},
        {79, 80, 24}, {81, 82, 25}, {83, 84, 26}, {85, 85, 27}, {86, 86, 28}, {87, 88, 12}, {89, 90, 13},
        {91, 92, 14}, {93, 94, 22}, {95, 95, 23}, {96, 97, 16}, {98, 99, 15},
    };
    // Systems such as 4, 5 and 20 have bands in the player's table but none here, so a roll cannot
    // pick them on a hostile ship.
    const Band hostileBands[] = {
        {0, 49, 10},  {50, 53, 0},  {54, 57, 1},  {58, 61, 2},  {62, 65, 3},  {66, 71, 11}, {72, 75, 17},
        {76, 79, 18}, {80, 83, 19}, {84, 86, 21}, {87, 89, 24}, {90, 92, 12}, {93, 94, 13}, {95, 96, 22},
        {97, 99, 15},
    };
    struct Table {
        int32_t kind;
        const Band* bands;
        size_t count;
    };
    // The kind 7 row checks that a kind which is neither player nor hostile falls back to the
    // hostile table.
    const Table tables[] = {{SHIP_KIND_PLAYER, playerBands, std::size(playerBands)},
                            {SHIP_KIND_HOSTILE, hostileBands, std::size(hostileBands)},
                            {7, hostileBands, std::size(hostileBands)}};
    for (const Table& t : tables) {
        int next = 0;
        for (size_t i = 0; i < t.count; ++i) {
            const Band& b = t.bands[i];
            // Each band must start right after the last one ended. Together with the check that
            // the final `next` is 100, this proves that the bands have no gap or overlap, so each
            // roll is tested against exactly one system.
            EXPECT_EQ(b.first, next) << "bands must cover 0..99";
            next = b.last + 1;
            for (int r = b.first; r <= b.last; ++r)
                EXPECT_EQ(HitTableSystem(t.kind, r), b.system) << "kind " << t.kind << " r " << r;
        }
        EXPECT_EQ(next, 100);
        // Rolls just outside 0..99 must give -1 and not the nearest band.
        EXPECT_EQ(HitTableSystem(t.kind, -1), -1);
        EXPECT_EQ(HitTableSystem(t.kind, 100), -1);
    }
}

// ---------------------------------------------------------------- damage ----

TEST_F(DamageTest, DamageBeyondThePickedSystemCarriesOnToNewPicks)
{
    Ship* hostile = AddHostile(0, 0);
    // The hull is excluded because emptying it would start the break-up and mix a second effect
    // into the sum.
    const int seed = SeedWhoseFirstPick(SHIP_KIND_HOSTILE, [](int s) { return s != SYSTEM_HULL; });
    ASSERT_GT(seed, 0);
    const int first = FirstPick(seed, SHIP_KIND_HOSTILE);
    // A maximum of 40 leaves room for a condition of 20 on whichever system the seed picks; a
    // hostile FORCEWALL, for one, normally stops at 15.
    hostile->systemMax[first] = 40;
    hostile->systems[first] = 20;
    const int before = SumConditions(hostile);
    // The search has already drawn from the sequence, so the seed is set again to make DamageShip
    // repeat the first pick. That system absorbs 20 of the 30 points and the remaining 10 go to
    // further rolls.
    srand(seed);
    DamageShip(hostile, 30);
    EXPECT_EQ(hostile->systems[first], 0);
    EXPECT_EQ(before - SumConditions(hostile), 30) << "the other 10 land elsewhere";
}

TEST_F(DamageTest, APickAtZeroIsRolledAgainWithTheSameAmount)
{
    Ship* hostile = AddHostile(0, 0);
    OnlySystem(hostile, SYSTEM_LIFE_SUPPORT, 20);  // 3 % of rolls
    // About 97 of 100 rolls land on a system at 0. Those rolls must cost nothing: if one swallowed
    // part of the 7 points, the condition would end above 13.
    srand(3);
    DamageShip(hostile, 7);
    EXPECT_EQ(hostile->systems[SYSTEM_LIFE_SUPPORT], 13);
}

TEST_F(DamageTest, DamageWithNowhereToGoIsDropped)
{
    // Every table system at 0; systems outside the table (a hostile's
    // COMPUTER slot) and absent ones cannot take it either.
    Ship* hostile = AddHostile(0, 0);
    // The hostile table has no band for this slot, so its 5 points are out of reach and no roll
    // can place the damage. DamageShip still has to return, and the hull at 0 still starts the
    // break-up.
    OnlySystem(hostile, SYSTEM_COMPUTER, 5);
    hostile->systemMax[SYSTEM_COMPUTER] = 5;
    DamageShip(hostile, 50);
    EXPECT_EQ(hostile->systems[SYSTEM_COMPUTER], 5);
    EXPECT_EQ(hostile->mode, ModeBreakingUp);

    Ship* hollow = AddHostile(0, 0);
    // With each system absent, the hull stands at -1 and not 0; that must start the break-up as
    // well.
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
        hollow->systems[i] = hollow->systemMax[i] = -1;
    DamageShip(hollow, 50);
    EXPECT_EQ(hollow->mode, ModeBreakingUp);

    // A null ship must be ignored; the call merely has to return.
    DamageShip(nullptr, 10);
}

TEST_F(DamageTest, PlayersHullIsRefilledUnlessAHitEndsExactlyAtZero)
{
    const int seed = SeedWhoseFirstPick(SHIP_KIND_PLAYER, [](int s) { return s == SYSTEM_HULL; });
    ASSERT_GT(seed, 0);

    player->systems[SYSTEM_HULL] = 5;
    srand(seed);
    // 5 points on a hull of 5 end exactly at 0 with nothing left to carry on, so there is no
    // refill and the break-up begins at the current time.
    DamageShip(player, 5);
    EXPECT_EQ(player->systems[SYSTEM_HULL], 0);
    EXPECT_EQ(player->mode, ModeBreakingUp);
    EXPECT_EQ(player->breakupTime, GameClock.now);

    // The hit above left the ship breaking up, so the mode is put back to make a new break-up
    // visible.
    player->mode = ModeAttacking;
    player->systems[SYSTEM_HULL] = 5;
    const int before = SumConditions(player) - 5 + 50;  // counting the refilled hull
    srand(seed);
    // 5 of the 6 points empty the hull, which is refilled to 50 because damage is left over. The
    // last point is rolled afresh and may hit the hull again, hence 49 as the lowest value
    // allowed.
    DamageShip(player, 6);
    EXPECT_EQ(player->mode, ModeAttacking);
    EXPECT_GE(player->systems[SYSTEM_HULL], 49);
    EXPECT_EQ(before - SumConditions(player), 1) << "the last point lands on a new pick";

    // A hostile's hull is never refilled.
    Ship* hostile = AddHostile(0, 0);
    // Puts all systems at 0, the hull included; life support is then raised to be the one place
    // the 5 points can go.
    OnlySystem(hostile, SYSTEM_HULL, 0);
    hostile->systems[SYSTEM_LIFE_SUPPORT] = 20;
    DamageShip(hostile, 5);
    EXPECT_EQ(hostile->systems[SYSTEM_HULL], 0);
    EXPECT_EQ(hostile->systems[SYSTEM_LIFE_SUPPORT], 15);
}

// The Kalveron's hull with nothing else left to hit, against a hit that ends
// exactly at zero, one point past it and one point short, at every level: only
// CLASSIC refills a hull that a hit takes past zero (and puts the rest of the
// hit on the refilled hull); every other level breaks the ship up at zero or
// below. The hull is set against the damage that reaches it at that level.
TEST_F(DamageTest, TheKalveronBreaksUpAtZeroOrBelowExceptThatClassicRefillsPastZero)
{
    constexpr int32_t HIT = 12;
    struct Case {
        const char* name;
        int32_t hullOverDamage;  // the hull minus the damage that reaches it
    };
    const Case cases[] = {{"ends exactly at zero", 0}, {"goes one past zero", -1}, {"stops one short", 1}};
    for (int level = 0; level < DIFFICULTY_LEVEL_COUNT; ++level) {
        SetBattleDifficulty(level);
        const bool classic = level == DIFFICULTY_CLASSIC;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(DifficultyOf(level).name) + ": a hit that " + c.name);
            const int32_t reaching = KalveronDamage(HIT);
            ASSERT_GT(reaching, 1);
            player->mode = ModeAttacking;
            OnlySystem(player, SYSTEM_HULL, reaching + c.hullOverDamage);
            DamageShip(player, HIT);
            if (c.hullOverDamage > 0) {
                EXPECT_EQ(player->systems[SYSTEM_HULL], 1);
                EXPECT_EQ(player->mode, ModeAttacking);
            } else if (c.hullOverDamage < 0 && classic) {
                EXPECT_EQ(player->systems[SYSTEM_HULL], 49) << "refilled to 50, then the last point";
                EXPECT_EQ(player->mode, ModeAttacking);
            } else {
                EXPECT_EQ(player->systems[SYSTEM_HULL], 0);
                EXPECT_EQ(player->mode, ModeBreakingUp);
                EXPECT_EQ(player->breakupTime, GameClock.now);
            }
        }
    }
}

TEST_F(DamageTest, ASystemThatStopsWorkingTakesItsFunctionWithIt)
{
    struct Case {
        const char* name;
        int system;
        int32_t damage;  // from full
    };
    // Hostile maxima: banks 20, FORCEWALL 15, CONTROL 16, WARP DRIVE 20,
    // WEAPON 1 20. Half is still working.
    const Case cases[] = {
        {"bank", 2, 11},     {"bank at half", 2, 10},      {"forcewall", SYSTEM_FORCEWALL, 9},
        {"forcewall at half", SYSTEM_FORCEWALL, 8},
        {"weapon", SYSTEM_WEAPON_1, 11}, {"warp drive", SYSTEM_WARP_DRIVE, 11},
        {"control", SYSTEM_CONTROL, 9},  {"control at half", SYSTEM_CONTROL, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* ship = AddHostile(0, 0);
        OnlySystem(ship, c.system, ship->systemMax[c.system]);
        ship->mode = ModeBreakingUp;  // its hull is 0: keep the break-up from setting driftHeading
        // Everything a failure could switch off is set to a live value first, so that a loss shows
        // and so does a side effect on something unrelated. Bank 2 belongs to system 2, and weapon
        // 0 to SYSTEM_WEAPON_1.
        ship->banks[2] = 15000;
        ship->forcewallRaised = 1;
        ship->spriteFrame = 1;
        ship->weaponArmed[0] = 1;
        ship->weaponState[0] = WeaponCharging;
        ship->speed = 3.0f;
        ship->targetSpeed = 3.5f;
        ship->heading = 40;
        ship->desiredHeading = 60;
        DamageShip(ship, c.damage);
        // The expectations follow what SystemWorking says after the hit, so they tie DamageShip's
        // consequences to that function's idea of a working system.
        const bool lost = !SystemWorking(ship, c.system);
        EXPECT_EQ(ship->banks[2], lost && c.system == 2 ? 0 : 15000);
        EXPECT_EQ(ship->forcewallRaised, lost && c.system == SYSTEM_FORCEWALL ? 0 : 1);
        EXPECT_EQ(ship->spriteFrame, 1) << "the sprite is left as it is";
        EXPECT_EQ(ship->weaponArmed[0], lost && c.system == SYSTEM_WEAPON_1 ? 0 : 1);
        EXPECT_EQ(ship->weaponState[0], lost && c.system == SYSTEM_WEAPON_1 ? WeaponOff : WeaponCharging);
        // Losing the warp drive stops the ship and losing control slows it to 0.5; the other
        // failures leave the wanted speed of 3.5 alone.
        const float speedAfter = !lost ? 3.5f : c.system == SYSTEM_WARP_DRIVE ? 0.0f
                                               : c.system == SYSTEM_CONTROL  ? 0.5f
                                                                             : 3.5f;
        EXPECT_FLOAT_EQ(ship->targetSpeed, speedAfter);
        // The ship is turning from 40 to 60, so losing control fixes its drift at the heading it
        // has now. A driftHeading of -1 means that it is not drifting.
        EXPECT_EQ(ship->driftHeading, lost && c.system == SYSTEM_CONTROL ? 40 : -1);
        // The next case puts its ship at (0, 0) too, so this one is moved far away from it.
        ship->x = 1e6;
    }
}

TEST_F(DamageTest, LosingControlDriftsOnlyATurningShipAndOnlyOnce)
{
    struct Case {
        int32_t heading, desired, drift;
        int32_t driftAfter;
        float targetAfter;
    };
    const Case cases[] = {
        {40, 40, -1, -1, 0.5f},   // not turning: slows, no drift
        {40, 60, -1, 40, 0.5f},   // turning: drifts along its heading
        {40, 60, 200, 200, 3.5f}, // already drifting: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.desired << " " << c.drift);
        Ship* ship = AddHostile(0, 0);
        // 16 is a hostile CONTROL's full condition, so the 16 points below take it from working to
        // 0 in a single hit.
        OnlySystem(ship, SYSTEM_CONTROL, 16);
        ship->heading = c.heading;
        ship->desiredHeading = c.desired;
        ship->driftHeading = c.drift;
        ship->targetSpeed = 3.5f;
        ship->mode = ModeBreakingUp;  // the hull is 0: keep the break-up from touching driftHeading
        DamageShip(ship, 16);
        EXPECT_EQ(ship->driftHeading, c.driftAfter);
        EXPECT_FLOAT_EQ(ship->targetSpeed, c.targetAfter);
    }
}

// ------------------------------------------------------- failure reports ----

namespace {

// The texts of the list's messages from the ship computer, oldest first.
std::vector<std::string> ComputerReports()
{
    std::vector<std::string> texts;
    // MessageList runs from newest to oldest, so each text is inserted at the front to turn the
    // order round.
    for (const MessageNode* m = MessageList; m; m = m->next)
        if (m->sender == SENDER_SHIP_COMPUTER)
            texts.insert(texts.begin(), m->text);
    return texts;
}

}  // namespace

TEST_F(DamageTest, TheComputerReportsASystemOfThePlayersShipOnceWhenItStopsWorking)
{
    struct Case {
        const char* name;
        int system;
        int32_t condition;  // before the hit
        int32_t damage;
        std::vector<std::string> reports;
    };
    // Player maxima: CONTROL 20, COMPUTER 10, bank 3 20, HULL 50, weapon 5 10.
    const Case cases[] = {
        {"falls below half", SYSTEM_CONTROL, 20, 11, {"CONTROL FAILED: NO STEERING"}},
        {"keeps half", SYSTEM_CONTROL, 20, 10, {}},
        {"already out", SYSTEM_CONTROL, 9, 5, {}},
        {"the computer itself", SYSTEM_COMPUTER, 10, 6, {"COMPUTER FAILED: NO COMPUTER LOG"}},
        {"a bank", 2, 20, 15, {"ENERGY BANK 3 FAILED: BANK EMPTIED"}},
        {"the hull", SYSTEM_HULL, 30, 6, {"HULL FAILED: NEAR BREAK-UP"}},
        {"weapon 5", SYSTEM_WEAPON_1 + 4, 10, 10, {"WEAPON 5 FAILED: CANNOT FIRE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMessages();
        const int seed = SeedWhoseFirstPick(SHIP_KIND_PLAYER, [&](int s) { return s == c.system; });
        ASSERT_GT(seed, 0);
        player->systems[c.system] = c.condition;
        srand(seed);
        DamageShip(player, c.damage);
        EXPECT_EQ(ComputerReports(), c.reports);
        EXPECT_EQ(MessageCount, static_cast<int32_t>(c.reports.size())) << "nothing else is posted";
        player->systems[c.system] = player->systemMax[c.system];
    }
}

TEST_F(DamageTest, AFailedSystemIsReportedAgainOnlyAfterItWasMendedAndFailsAgain)
{
    const int seed = SeedWhoseFirstPick(SHIP_KIND_PLAYER, [](int s) { return s == SYSTEM_CONTROL; });
    ASSERT_GT(seed, 0);
    auto hit = [&](int32_t damage) {
        srand(seed);
        DamageShip(player, damage);
    };
    hit(12);  // 20 -> 8: out
    hit(3);   // 8 -> 5: still out
    hit(1);
    EXPECT_EQ(ComputerReports(), std::vector<std::string>{"CONTROL FAILED: NO STEERING"});
    player->systems[SYSTEM_CONTROL] = 10;  // mended back to half: working again
    hit(1);
    EXPECT_EQ(ComputerReports(), (std::vector<std::string>{"CONTROL FAILED: NO STEERING", "CONTROL FAILED: NO STEERING"}));
    EXPECT_TRUE(ComputerLog[0].empty()) << "the report is not a computer-log line";
}

TEST_F(DamageTest, HostileShipsFailInSilence)
{
    Ship* hostile = AddHostile(0, 0);
    OnlySystem(hostile, SYSTEM_CONTROL, 16);
    // Set beforehand because OnlySystem leaves the hull at 0; the hit then tests the failure of
    // CONTROL and not the start of a break-up.
    hostile->mode = ModeBreakingUp;
    DamageShip(hostile, 16);
    EXPECT_EQ(hostile->systems[SYSTEM_CONTROL], 0);
    EXPECT_EQ(MessageCount, 0);
}

TEST_F(DamageTest, AWeaponThatFailsWhileItsBeamFliesStaysOffWhenTheBeamEnds)
{
    const int seed = SeedWhoseFirstPick(SHIP_KIND_PLAYER, [](int s) { return s == SYSTEM_WEAPON_1; });
    ASSERT_GT(seed, 0);
    player->weaponArmed[0] = 1;
    player->weaponState[0] = WeaponFiring;
    // The beam is built by hand in its spent state and linked at the head of BeamList, so the next
    // UpdateBeams has to finish it while its weapon is already off.
    Beam* beam = new Beam();
    beam->owner = player;
    beam->weapon = 0;
    beam->state = BeamSpent;
    beam->fireTime = GameClock.now;
    beam->next = BeamList;
    BeamList = beam;

    srand(seed);
    DamageShip(player, 6);  // 10 -> 4: out
    ASSERT_EQ(player->weaponState[0], WeaponOff);
    UpdateBeams();
    EXPECT_EQ(player->weaponState[0], WeaponOff) << "the spent beam hands back no weapon to charge";
    // Five seconds give a weapon wrongly set back to charging time to show itself through the
    // timers, the log or WeaponCanFire.
    Step(5000);
    UpdateWeaponTimers(player);
    EXPECT_EQ(player->weaponState[0], WeaponOff);
    EXPECT_NE(ComputerLog[0], "WEAPON READY");
    EXPECT_FALSE(WeaponCanFire(player, 0));
}

// ---------------------------------------------------------------- break-up ----

TEST_F(DamageTest, AHullAtZeroStartsTheBreakUpAndEachFurtherHitHastensIt)
{
    Ship* ship = AddHostile(0, 0);
    OnlySystem(ship, SYSTEM_HULL, 10);
    // The two headings differ, so the ship is turning when its hull goes and must drift along 100,
    // the heading it had at that moment.
    ship->heading = 100;
    ship->desiredHeading = 120;
    Step(50);
    DamageShip(ship, 10);
    EXPECT_EQ(ship->mode, ModeBreakingUp);
    EXPECT_EQ(ship->breakupTime, GameClock.now);
    EXPECT_EQ(ship->driftHeading, 100);
    const int64_t start = GameClock.now;
    // Each hit moves breakupTime back by 25 ms, and the 10 ms steps between hits must not matter:
    // after four hits it is start - 100. A start time set anew by a hit would fail here.
    for (int hits = 1; hits <= 4; ++hits) {
        Step(10);
        DamageShip(ship, hits == 2 ? 0 : 12);  // a hit of 0 damage still counts
        EXPECT_EQ(ship->breakupTime, start - 25 * hits) << hits;
    }
    EXPECT_EQ(ship->mode, ModeBreakingUp);
}

TEST_F(DamageTest, BreakUpEndsWithTheFinalBlastAfterFiveSecondsAndTheRoll)
{
    // The roll r of 0..99 adds r ms: at 5000 ms it never ends, past 5099 ms
    // it always does; four further hits bring 5000 ms past 5099.
    struct Case {
        int64_t elapsed;
        int hits;
        bool ends;
    };
    // The blast comes when the time since breakupTime is more than 5000 + r. With r from 0 to 99,
    // 5000 never passes and 5100 always does. Four hits add 4 * 25 = 100 ms, so 5000 counts as
    // 5100 and 4900 as 5000.
    const Case cases[] = {{5000, 0, false}, {5100, 0, true}, {5000, 4, true}, {4900, 4, false}};
    for (const Case& c : cases) {
        // Twenty seeds vary the roll r, and the outcome of a case must be the same for all of
        // them.
        for (int seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << " hits " << c.hits << " seed " << seed);
            ResetExplosions();
            Ship* ship = AddHostile(300, 400);
            OnlySystem(ship, SYSTEM_HULL, 1);
            DamageShip(ship, 1);
            for (int h = 0; h < c.hits; ++h)
                DamageShip(ship, 0);
            Step(static_cast<uint32_t>(c.elapsed));
            // Seeded after the hits, so that rolls made by DamageShip do not shift the sequence
            // UpdateBreakup sees.
            srand(seed);
            UpdateBreakup(ship);
            EXPECT_EQ(ship->mode, c.ends ? ModeRemoved : ModeBreakingUp);
            if (c.ends) {
                EXPECT_EQ(CountExplosions(EXPLOSION_LARGE), 1);
                // The medium and small explosions are checked as lower bounds, while the large one
                // must appear exactly once.
                EXPECT_GE(CountExplosions(EXPLOSION_MEDIUM), 2);
                EXPECT_GE(CountExplosions(EXPLOSION_SMALL), 2);
            } else {
                EXPECT_EQ(CountExplosions(EXPLOSION_LARGE), 0);
            }
            // Cases that do not end leave the ship breaking up, so it is retired by hand and moved
            // off the spot the next ship will use.
            ship->mode = ModeRemoved;
            ship->x = 1e6;
        }
    }
}

TEST_F(DamageTest, TheFinalBlastIsWhereTheShipWasBeforeItsLastDrift)
{
    // A ship flying at 3.5 whose last frame is long (5.1 s: 1785 units of
    // drift); without sprites its centre is its truncated position and no
    // explosion is jittered.
    Ship* ship = AddHostile(300.75, 400.25);
    ship->heading = ship->desiredHeading = 0;
    ship->speed = ship->targetSpeed = 3.5f;
    OnlySystem(ship, SYSTEM_HULL, 1);
    DamageShip(ship, 1);
    // Cleared after the hit, so that the list holds just what UpdateBreakup adds.
    ResetExplosions();
    Step(5100);
    UpdateBreakup(ship);
    ASSERT_EQ(ship->mode, ModeRemoved);
    EXPECT_GT(ship->x, 2000.0) << "the ship drifted on in its last frame";
    int blasts = 0;
    for (const Explosion* e = ExplosionList; e; e = e->next) {
        SCOPED_TRACE(e->size);
        // An explosion's position is its top left corner, so half its size is taken from the
        // centre (300, 400). Had the blast been placed after the move, x would be near 300 + 1785.
        EXPECT_EQ(e->x, 300 - e->size / 2);
        EXPECT_EQ(e->y, 400 - e->size / 2);
        blasts += e->size == EXPLOSION_LARGE;
    }
    EXPECT_EQ(blasts, 1);
}

TEST_F(DamageTest, BreakingShipDriftsLeavesItsFormationAndFlashes)
{
    Ship* leader = AddHostile(0, 0);
    Ship* ship = AddHostile(1000, 2000);
    ship->leader = leader;
    ship->mode = ModeBreakingUp;
    ship->breakupTime = GameClock.now;
    ship->speed = 2.0f;
    ship->targetSpeed = 2.0f;
    ship->heading = 0;
    ship->desiredHeading = 0;
    // The heading stays 0 while the drift is 90, so movement along y alone proves that
    // driftHeading steers the ship.
    ship->driftHeading = 90;
    int flashes = 0;
    srand(2024);
    for (int frame = 0; frame < 200; ++frame) {
        const int before = CountExplosions();
        Step(10);
        UpdateBreakup(ship);
        // Counted before UpdateExplosions runs, because finished explosions that it removes would
        // otherwise lower the number of flashes.
        flashes += CountExplosions() - before;
        UpdateExplosions();
    }
    EXPECT_EQ(ship->leader, nullptr);
    EXPECT_NEAR(ship->x, 1000.0, 1e-6);
    EXPECT_NEAR(ship->y, 2000.0 - 2.0 * 100 * 2.0, 1e-6);  // 2 s at speed 2, up the screen
    EXPECT_EQ(ship->mode, ModeBreakingUp);
    // About one frame in ten flashes; 200 frames give 20 on average.
    EXPECT_GT(flashes, 5);
    // The limits are wide because the flashes are random: with 200 tries at one in ten the
    // standard deviation is about 4.
    EXPECT_LT(flashes, 45);
}

// ------------------------------------------------------------ explosions ----

TEST_F(DamageTest, ExplosionsStartOnTheirCellRow)
{
    struct Case {
        int32_t size;
        int32_t x1, x2, y1;
    };
    const Case cases[] = {{EXPLOSION_SMALL, 316, 337, 274},
                          {EXPLOSION_MEDIUM, 1, 45, 274},
                          {EXPLOSION_LARGE, 1, 91, 1},
                          {33, 316, 337, 274}};  // an unknown size shows as small
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "size " << c.size << " seed " << seed);
            srand(seed);
            // AddExplosion's first draw chooses one of three cell rows. The test takes the same
            // draw, then reseeds so that the call repeats it.
            const int row = rand() % 3;
            srand(seed);
            Explosion* ex = AddExplosion(12.5, -7.0, c.size);
            const int32_t cell = c.size == 33 ? EXPLOSION_SMALL : c.size;
            EXPECT_EQ(ex->size, cell);
            EXPECT_EQ(ex->srcX1, c.x1);
            EXPECT_EQ(ex->srcX2, c.x2);
            // Rows lie one pixel more than the cell size apart, so row 2 of a large explosion
            // starts at 1 + 2 * (size + 1).
            EXPECT_EQ(ex->srcY1, c.y1 + row * (cell + 1));
            EXPECT_EQ(ex->srcY2, ex->srcY1 + cell);
            EXPECT_EQ(ex->x, 12.5);
            EXPECT_EQ(ex->y, -7.0);
            EXPECT_EQ(ex->alive, 1);
            EXPECT_EQ(ex->frame, 1);
            EXPECT_EQ(ex->stepTime, GameClock.now);
            EXPECT_EQ(ExplosionList, ex);
        }
    }
}

TEST_F(DamageTest, HitExplosionIsSmallAndJitteredAroundThePoint)
{
    for (int seed = 1; seed <= 30; ++seed) {
        srand(seed);
        AddHitExplosion(500.0, 600.0);
        const Explosion* ex = ExplosionList;
        EXPECT_EQ(ex->size, EXPLOSION_SMALL);
        // The point is first moved by 10, half a small cell, to centre the explosion, then shifted
        // by -3 to +2. For x = 500 that gives 487 to 492.
        EXPECT_GE(ex->x, 500.0 - 10 - 3);
        EXPECT_LE(ex->x, 500.0 - 10 + 2);
        EXPECT_GE(ex->y, 600.0 - 10 - 3);
        EXPECT_LE(ex->y, 600.0 - 10 + 2);
    }
}

TEST_F(DamageTest, ExplosionShowsSixCellsAndIsGoneAtTheSeventh)
{
    Explosion* ex = AddExplosion(0, 0, EXPLOSION_MEDIUM);
    const int32_t x1 = ex->srcX1;
    Step(100);
    UpdateExplosions();
    EXPECT_EQ(ex->frame, 1) << "100 ms is not more than 100";
    for (int frame = 2; frame <= 6; ++frame) {
        Step(101);
        UpdateExplosions();
        // An assertion and not an expectation, because the lines below read ex, which must still
        // be in the list.
        ASSERT_EQ(ExplosionList, ex);
        EXPECT_EQ(ex->frame, frame);
        // Cells are 45 pixels apart, so by frame 6 the source has moved 5 * 45 = 225 pixels to the
        // right of x1.
        EXPECT_EQ(ex->srcX1, x1 + (frame - 1) * 45);
        EXPECT_EQ(ex->srcX2, ex->srcX1 + 44);
        EXPECT_EQ(ex->stepTime, GameClock.now);
    }
    // 50 ms and then 51 ms add up to 101 since the last step. The wait is measured from stepTime
    // and not per call, so the second call passes the limit and removes the explosion.
    Step(50);
    UpdateExplosions();
    EXPECT_EQ(ExplosionList, ex);
    Step(51);
    UpdateExplosions();
    EXPECT_EQ(ExplosionList, nullptr);
}

TEST_F(DamageTest, OnlyFinishedExplosionsAreSwept)
{
    Explosion* young = AddExplosion(2, 2, EXPLOSION_LARGE);
    Explosion* old = AddExplosion(3, 3, EXPLOSION_SMALL);
    // The older-looking explosion sits at the head of the list and is on its last cell. The sweep
    // must unlink it, make `young` the new head and leave the end of the list intact.
    old->frame = 6;
    Step(101);
    UpdateExplosions();
    EXPECT_EQ(ExplosionList, young);
    EXPECT_EQ(young->next, nullptr);
}

}  // namespace
