// Weapon slots, the force wall, the weapon keys and the flight of plasma bolts
// and blaster beams, on the manual clock with fixed random seeds. Damage is
// checked as the total condition the hit ship lost, which DamageShip keeps
// equal to the damage while the ship has systems left to take it; the
// expected damage is rolled from the same seed the hit then uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/main_loop.h"
#include "engine/game_clock.h"
#include "engine/sound.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/audio_fixtures.h"
#include "support/game_world.h"

namespace {

class WeaponsTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();  // no DAT files: the player's ship alone
        SetBattleDifficulty(DIFFICULTY_CLASSIC);  // the original rules and their numbers
        Step(0);
        player = PlayerShip;
    }

    static int CountBolts()
    {
        int n = 0;
        for (Bolt* b = BoltList; b; b = b->next)
            ++n;
        return n;
    }

    static int CountBeams()
    {
        int n = 0;
        for (Beam* b = BeamList; b; b = b->next)
            ++n;
        return n;
    }

    static int CountExplosions()
    {
        int n = 0;
        for (Explosion* e = ExplosionList; e; e = e->next)
            ++n;
        return n;
    }

    static int SumConditions(const Ship* ship)
    {
        int sum = 0;
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
            if (ship->systems[i] > 0)
                sum += ship->systems[i];
        return sum;
    }

    Ship* player = nullptr;
};

// ---------------------------------------------------------------- slots ----

struct CycleCase {
    int32_t kind;
    int64_t charge;
    int64_t discharge;
};

TEST_F(WeaponsTest, EachKindChargesAndDischargesAfterItsDelay)
{
    const CycleCase cases[] = {
        {KindBlaster, 4000, 2000}, {KindPlasmaBolt, 3000, 1000}, {KindNoProjectile, 1000, 1000},
        {7, 500, 250},             {-1, 500, 250},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.kind);
        player->weaponKind[1] = c.kind;
        player->weaponState[1] = WeaponOff;
        player->weaponArmed[1] = 0;

        ToggleWeapon(player, 1);
        EXPECT_EQ(player->weaponState[1], WeaponCharging);
        EXPECT_EQ(player->weaponArmed[1], 1);
        EXPECT_EQ(ComputerLog[0], "ACTIVATING WEAPON 2");
        Step(static_cast<uint32_t>(c.charge));
        UpdateWeaponTimers(player);
        EXPECT_EQ(player->weaponState[1], WeaponCharging) << "ready only after more than the delay";
        Step(1);
        UpdateWeaponTimers(player);
        EXPECT_EQ(player->weaponState[1], WeaponReady);
        EXPECT_EQ(ComputerLog[0], "WEAPON READY");

        ToggleWeapon(player, 1);
        EXPECT_EQ(player->weaponState[1], WeaponDischarging);
        EXPECT_EQ(player->weaponArmed[1], 0);
        EXPECT_EQ(ComputerLog[0], "DEACTIVATING WEAPON");
        Step(static_cast<uint32_t>(c.discharge));
        UpdateWeaponTimers(player);
        EXPECT_EQ(player->weaponState[1], WeaponDischarging);
        Step(1);
        UpdateWeaponTimers(player);
        EXPECT_EQ(player->weaponState[1], WeaponOff);
        EXPECT_EQ(ComputerLog[0], "WEAPON DEACTIVATED");
    }
}

TEST_F(WeaponsTest, HostileShipsPostTimerMessagesUnderTheirOwnSender)
{
    Ship* hostile = AddHostile(0, 0);
    ToggleWeapon(hostile, 0);
    Step(3001);
    UpdateWeaponTimers(hostile);
    ASSERT_NE(MessageList, nullptr);
    EXPECT_EQ(MessageList->text, "WEAPON READY");
    EXPECT_EQ(MessageList->sender, SENDER_HOSTILE_SHIP);
    EXPECT_EQ(MessageList->colour, 3);
}

TEST_F(WeaponsTest, ToggleWeaponNeedsAWorkingWeaponSystemAndAValidSlot)
{
    Ship* hostile = AddHostile(0, 0);
    ToggleWeapon(hostile, 1);  // hostile ships have no second weapon (-1)
    EXPECT_EQ(hostile->weaponArmed[1], 0);
    EXPECT_EQ(hostile->weaponState[1], -1);

    player->systems[SYSTEM_WEAPON_1 + 2] = 4;  // below half of 10
    ToggleWeapon(player, 2);
    EXPECT_EQ(player->weaponArmed[2], 0);
    EXPECT_EQ(player->weaponState[2], WeaponOff);
    player->systems[SYSTEM_WEAPON_1 + 2] = 5;  // exactly half works
    ToggleWeapon(player, 2);
    EXPECT_EQ(player->weaponArmed[2], 1);

    for (int slot : {-1, 5, 1000}) {
        ToggleWeapon(player, slot);
        FireWeapon(player, slot);
    }
    EXPECT_EQ(CountBolts() + CountBeams(), 0);
}

TEST_F(WeaponsTest, FiringABoltRecordsTheShipAndRecharges)
{
    Ship* hostile = AddHostile(500, 700);
    hostile->heading = 135;
    hostile->speed = 2.5f;
    hostile->target = player;
    hostile->weaponState[0] = WeaponReady;
    Step(40);
    FireWeapon(hostile, 0);
    ASSERT_EQ(CountBolts(), 1);
    const Bolt* bolt = BoltList;
    EXPECT_EQ(bolt->x, 500);
    EXPECT_EQ(bolt->y, 700);
    EXPECT_FLOAT_EQ(bolt->speed, 8.5f);
    EXPECT_EQ(bolt->direction, 135);
    EXPECT_EQ(bolt->target, player);
    EXPECT_EQ(bolt->owner, hostile);
    EXPECT_EQ(bolt->state, 1);
    EXPECT_EQ(bolt->fireTime, GameClock.now);
    EXPECT_EQ(hostile->weaponState[0], WeaponCharging);
    EXPECT_EQ(hostile->weaponTime[0], GameClock.now);
}

TEST_F(WeaponsTest, FiringABlasterStartsABeamAtTheMount)
{
    player->heading = 30;
    player->speed = 1.5f;
    player->weaponState[2] = WeaponReady;
    FireWeapon(player, 2);
    ASSERT_EQ(CountBeams(), 1);
    const Beam* beam = BeamList;
    EXPECT_EQ(beam->headX, 1000 + 27);
    EXPECT_EQ(beam->headY, 9000 + 15);
    EXPECT_EQ(beam->tailX, beam->headX);
    EXPECT_EQ(beam->tailY, beam->headY);
    EXPECT_FLOAT_EQ(beam->speed, 11.5f);
    EXPECT_EQ(beam->direction, 30);
    EXPECT_EQ(beam->weapon, 2);
    EXPECT_EQ(beam->owner, player);
    EXPECT_EQ(beam->state, BeamFlying);
    EXPECT_EQ(player->weaponState[2], WeaponFiring);
    EXPECT_EQ(player->weaponTime[2], GameClock.now);
}

TEST_F(WeaponsTest, NoProjectileWeaponsAndRaisedWallsFireNothing)
{
    player->weaponState[3] = WeaponReady;
    player->weaponTime[3] = 123;
    FireWeapon(player, 3);
    EXPECT_EQ(player->weaponState[3], WeaponReady);
    EXPECT_EQ(player->weaponTime[3], 123);

    player->forcewallRaised = 1;
    player->weaponState[0] = WeaponReady;
    FireWeapon(player, 0);
    EXPECT_EQ(player->forcewallRaised, 1) << "the player lowers the wall by hand";
    EXPECT_EQ(player->weaponState[0], WeaponReady);

    Ship* hostile = AddHostile(0, 0);
    hostile->forcewallRaised = 1;
    hostile->spriteFrame = 1;
    hostile->weaponState[0] = WeaponReady;
    FireWeapon(hostile, 0);
    EXPECT_EQ(hostile->forcewallRaised, 0);
    EXPECT_EQ(hostile->spriteFrame, 0);
    EXPECT_EQ(hostile->weaponState[0], WeaponReady);
    EXPECT_EQ(CountBolts() + CountBeams(), 0);
}

// ------------------------------------------------------------ force wall ----

TEST_F(WeaponsTest, ForceWallRaisesAndLowersWithItsSpriteFrame)
{
    struct Case {
        bool player;
        int32_t condition;  // of FORCEWALL; -1 absent
        bool firing;
        uint8_t raised;
        uint8_t raisedAfter;
        int32_t frameAfter;  // 99: unchanged
    };
    // Player FORCEWALL max 20, hostile max 15 (half: 10 and 7).
    const Case cases[] = {
        {true, 20, false, 0, 1, 10},  {true, 20, false, 1, 0, 5},   {false, 15, false, 0, 1, 1},
        {false, 15, false, 1, 0, 0},  {true, 9, false, 0, 0, 99},   {true, 9, false, 1, 0, 5},
        {true, 20, true, 0, 0, 99},   {true, 20, true, 1, 0, 5},    {true, -1, false, 1, 1, 99},
        {false, 7, false, 0, 1, 1},   {false, 6, false, 0, 0, 99},
    };
    Ship* hostile = AddHostile(0, 0);
    for (const Case& c : cases) {
        Ship* ship = c.player ? player : hostile;
        SCOPED_TRACE(testing::Message() << (c.player ? "player" : "hostile") << " condition " << c.condition
                                        << " firing " << c.firing << " raised " << int(c.raised));
        ship->systems[SYSTEM_FORCEWALL] = c.condition;
        ship->forcewallRaised = c.raised;
        ship->weaponState[0] = c.firing ? WeaponFiring : WeaponOff;
        ship->spriteFrame = 3;
        ToggleForcewall(ship);
        EXPECT_EQ(ship->forcewallRaised, c.raisedAfter);
        EXPECT_EQ(ship->spriteFrame, c.frameAfter == 99 ? 3 : c.frameAfter);
    }
}

// ------------------------------------------------------------------ keys ----

TEST_F(WeaponsTest, WeaponKeysArmDisarmWallFireAndToggle)
{
    Step(1000);
    // Ctrl arms every unarmed slot, broken ones included.
    player->systems[SYSTEM_WEAPON_1 + 4] = 0;
    player->weaponArmed[1] = 1;
    player->weaponState[1] = WeaponReady;
    PressKey(VKEY_CONTROL);
    PressKey(VKEY_SPACE);  // Ctrl wins over every later key
    HandleWeaponKeys();
    ReleaseAllKeys();
    EXPECT_EQ(LastActionTime, GameClock.now);
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        EXPECT_EQ(player->weaponArmed[w], 1) << w;
        EXPECT_EQ(player->weaponState[w], w == 1 ? WeaponReady : WeaponCharging) << w;
    }
    EXPECT_EQ(CountBeams(), 0);

    // Shift disarms nothing while a beam flies, but still takes the key.
    Step(500);
    player->weaponState[1] = WeaponFiring;
    PressKey(VKEY_SHIFT);
    HandleWeaponKeys();
    EXPECT_EQ(LastActionTime, GameClock.now);
    EXPECT_EQ(player->weaponArmed[0], 1);
    player->weaponState[1] = WeaponReady;
    HandleWeaponKeys();
    ReleaseAllKeys();
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        EXPECT_EQ(player->weaponArmed[w], 0) << w;
        EXPECT_EQ(player->weaponState[w], WeaponDischarging) << w;
    }

    PressKey(VKEY_ENTER);
    HandleWeaponKeys();
    ReleaseAllKeys();
    EXPECT_EQ(player->forcewallRaised, 1);
    ToggleForcewall(player);

    // Space fires every ready slot in order, but not a ready one whose
    // weapon system is broken (Ctrl arms those too).
    player->weaponState[0] = WeaponReady;
    player->weaponState[1] = WeaponReady;
    player->weaponState[2] = WeaponReady;
    player->systems[SYSTEM_WEAPON_1 + 1] = 0;
    PressKey(VKEY_SPACE);
    HandleWeaponKeys();
    ReleaseAllKeys();
    ASSERT_EQ(CountBeams(), 2);
    EXPECT_EQ(BeamList->weapon, 2);
    EXPECT_EQ(BeamList->next->weapon, 0);
    EXPECT_EQ(player->weaponState[1], WeaponReady);
    player->systems[SYSTEM_WEAPON_1 + 1] = player->systemMax[SYSTEM_WEAPON_1 + 1];

    // Home, Insert, Page Up, Delete, Page Down toggle slots 0..4; the first
    // one held wins.
    const int keys[SHIP_WEAPON_COUNT] = {VKEY_HOME, VKEY_INSERT, VKEY_PAGE_UP, VKEY_DELETE, VKEY_PAGE_DOWN};
    player->systems[SYSTEM_WEAPON_1 + 4] = 10;
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        player->weaponArmed[w] = 0;
        player->weaponState[w] = WeaponOff;
    }
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        PressKey(keys[w]);
        if (w + 1 < SHIP_WEAPON_COUNT)
            PressKey(keys[w + 1]);
        HandleWeaponKeys();
        ReleaseAllKeys();
        for (int s = 0; s < SHIP_WEAPON_COUNT; ++s)
            EXPECT_EQ(player->weaponArmed[s], s <= w ? 1 : 0) << "key " << w << " slot " << s;
    }
}

TEST_F(WeaponsTest, SpaceWithNothingReadyStillTakesTheKeyButNoKeyDoesNot)
{
    Step(1000);
    HandleWeaponKeys();
    EXPECT_EQ(LastActionTime, 0);
    PressKey(VKEY_SPACE);
    HandleWeaponKeys();
    EXPECT_EQ(LastActionTime, GameClock.now);
    EXPECT_EQ(CountBeams(), 0);
}

// ----------------------------------------------------------------- bolts ----

TEST_F(WeaponsTest, BoltFliesByElapsedTimeAndEndsAfterThreeSeconds)
{
    Ship* hostile = AddHostile(0, 0);
    hostile->heading = 90;
    hostile->target = player;  // far away: no hit
    FireWeapon(hostile, 0);
    Step(100);
    UpdateBolts();
    ASSERT_EQ(CountBolts(), 1);
    EXPECT_NEAR(BoltList->x, 0.0, 1e-6);
    EXPECT_NEAR(BoltList->y, -45.0, 1e-9);  // 6 x 75 x 0.1, up the screen
    Step(2900);
    UpdateBolts();
    EXPECT_EQ(CountBolts(), 1) << "3000 ms is not yet more than 3000";
    Step(1);
    UpdateBolts();
    EXPECT_EQ(CountBolts(), 0);
}

TEST_F(WeaponsTest, BoltHitsOnlyItsTargetWithItsDamage)
{
    // A hostile bolt aimed at the player passes through another hostile.
    Ship* shooter = AddHostile(player->x - 200, player->y);
    Ship* bystander = AddHostile(player->x - 100, player->y);
    shooter->target = player;
    FireWeapon(shooter, 0);
    player->systems[SYSTEM_HULL] = 100000;  // no hull refill in the count
    player->systemMax[SYSTEM_HULL] = 100000;
    const int before = SumConditions(player);
    const int bystanderBefore = SumConditions(bystander);
    srand(77);
    const int damage = rand() % 9 + 12;
    srand(77);
    int hitAfter = 0;
    for (int frame = 1; frame <= 40 && CountBolts() > 0; ++frame) {
        Step(10);  // 4.5 units a frame
        UpdateBolts();
        hitAfter = frame;
    }
    EXPECT_EQ(SumConditions(bystander), bystanderBefore);
    EXPECT_EQ(CountBolts(), 0);
    EXPECT_EQ(hitAfter, 38) << "d < 30 first at 171 units flown";
    EXPECT_EQ(before - SumConditions(player), damage);
    ASSERT_EQ(CountExplosions(), 1);
    EXPECT_EQ(ExplosionList->size, EXPLOSION_SMALL);
}

// The damage a bolt roll gives against a raised wall: 12..20 less 3..30.
int SoftenedBoltDamage(int seed)
{
    srand(seed);
    const int base = rand() % 9 + 12;
    return base - (3 + rand() % 28);
}

TEST_F(WeaponsTest, ForceWallSoftensABoltAndCanStopItsDamage)
{
    int harmful = -1, harmless = -1;
    for (int seed = 1; seed < 1000 && (harmful < 0 || harmless < 0); ++seed) {
        int& slot = SoftenedBoltDamage(seed) > 0 ? harmful : harmless;
        if (slot < 0)
            slot = seed;
    }
    ASSERT_GE(harmful, 0);
    ASSERT_GE(harmless, 0);
    for (int seed : {harmful, harmless}) {
        const int damage = SoftenedBoltDamage(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " damage " << damage);
        Ship* shooter = AddHostile(0, 0);
        Ship* target = AddHostile(10, 0);
        target->forcewallRaised = 1;
        shooter->target = target;
        FireWeapon(shooter, 0);
        const int before = SumConditions(target);
        srand(seed);
        Step(1);
        UpdateBolts();
        EXPECT_EQ(CountBolts(), 0);
        EXPECT_EQ(before - SumConditions(target), damage > 0 ? damage : 0);
        EXPECT_EQ(CountExplosions(), 1) << "a hit leaves an explosion even when the wall stops it";
        EXPECT_EQ(target->mode, ModeAttacking);
        ResetExplosions();
        shooter->x = target->x = 1e6;  // out of the next case's way
    }
}

TEST_F(WeaponsTest, BoltWhoseTargetIsRemovedFliesOnHarmlessly)
{
    Ship* shooter = AddHostile(0, 0);
    Ship* victim = AddHostile(100, 0);
    shooter->target = victim;
    FireWeapon(shooter, 0);
    ForgetShipInProjectiles(victim);
    ASSERT_EQ(CountBolts(), 1);
    EXPECT_EQ(BoltList->target, nullptr);
    EXPECT_EQ(BoltList->owner, shooter);
    ForgetShipInProjectiles(shooter);
    EXPECT_EQ(BoltList->owner, nullptr);
    Step(200);  // passes where the victim was
    UpdateBolts();
    EXPECT_EQ(CountBolts(), 1);
    EXPECT_EQ(CountExplosions(), 0);
    Step(2801);
    UpdateBolts();
    EXPECT_EQ(CountBolts(), 0);
}

// ----------------------------------------------------------------- beams ----

TEST_F(WeaponsTest, BeamReachesOutAtSpeedZeroAndIsSpentAfterOneAndAHalfSeconds)
{
    player->weaponState[0] = WeaponReady;
    FireWeapon(player, 0);
    Step(100);
    UpdateBeams();
    ASSERT_EQ(CountBeams(), 1);
    Beam* beam = BeamList;
    EXPECT_NEAR(beam->headX, 1026 + 100.0, 1e-9);  // 1000 units a second
    EXPECT_EQ(beam->tailX, 1026);
    player->x += 50;  // the tail stays on the moving mount
    Step(1400);
    UpdateBeams();
    EXPECT_EQ(beam->tailX, 1076);
    EXPECT_EQ(beam->state, BeamFlying);
    Step(1);
    UpdateBeams();
    EXPECT_EQ(beam->state, BeamSpent);
    EXPECT_EQ(player->weaponState[0], WeaponFiring);
    Step(10);
    UpdateBeams();
    EXPECT_EQ(beam->state, BeamRetracting);
    EXPECT_EQ(player->weaponState[0], WeaponCharging);
    EXPECT_EQ(player->weaponTime[0], GameClock.now);
    EXPECT_EQ(beam->tailLessX, 1);
    EXPECT_EQ(beam->tailMoreX, 0);
}

TEST_F(WeaponsTest, WeaponDisarmedWhileItsBeamFliesRechargesUnarmedWhenTheBeamEnds)
{
    ToggleWeapon(player, 0);
    Step(4001);
    UpdateWeaponTimers(player);
    FireWeapon(player, 0);
    ToggleWeapon(player, 0);
    EXPECT_EQ(player->weaponState[0], WeaponDischarging);
    EXPECT_EQ(player->weaponArmed[0], 0);
    Step(2001);
    UpdateBeams();  // spent
    UpdateWeaponTimers(player);
    EXPECT_EQ(player->weaponState[0], WeaponOff) << "the blaster's 2000 ms discharge passed";
    Step(10);
    UpdateBeams();  // retraction starts: the weapon recharges although disarmed
    EXPECT_EQ(player->weaponState[0], WeaponCharging);
    Step(4001);
    UpdateWeaponTimers(player);
    EXPECT_EQ(player->weaponState[0], WeaponReady);
    EXPECT_EQ(player->weaponArmed[0], 0);
    EXPECT_EQ(ComputerLog[0], "WEAPON READY");
}

TEST_F(WeaponsTest, RetractingTailCatchesTheHeadInEveryDirection)
{
    struct Case {
        int heading;
        uint8_t lessX, moreX, lessY, moreY;
    };
    // Heading 90 points up: the head lies at a smaller y than the tail. cos 90
    // is about 4e-12, so the head also lies a hair to the right.
    const Case cases[] = {
        {0, 1, 0, 0, 0}, {180, 0, 1, 0, 1}, {90, 1, 0, 0, 1}, {270, 0, 1, 1, 0}, {45, 1, 0, 0, 1}, {225, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Beam* beam = new Beam();
        beam->owner = player;
        beam->weapon = 0;
        beam->direction = c.heading;
        beam->speed = 10.0f;
        beam->tailX = 0;
        beam->tailY = 0;
        beam->headX = CosTable[c.heading] * 300;
        beam->headY = -SinTable[c.heading] * 300;
        beam->state = BeamHit;
        beam->fireTime = GameClock.now;  // fired just now: well within its lifetime
        beam->next = BeamList;
        BeamList = beam;
        Step(10);
        UpdateBeams();
        EXPECT_EQ(beam->state, BeamRetracting);
        EXPECT_EQ(beam->tailLessX, c.lessX);
        EXPECT_EQ(beam->tailMoreX, c.moreX);
        EXPECT_EQ(beam->tailLessY, c.lessY);
        EXPECT_EQ(beam->tailMoreY, c.moreY);
        Step(200);  // 200 units: not yet past the head
        UpdateBeams();
        ASSERT_EQ(CountBeams(), 1);
        EXPECT_EQ(beam->headX, CosTable[c.heading] * 300) << "the head stays";
        Step(101);  // 301 units: past it
        UpdateBeams();
        EXPECT_EQ(CountBeams(), 0);
    }
}

TEST_F(WeaponsTest, EveryBeamEndsWithinItsLifetimeHoweverItsShipFliesOrDrifts)
{
    // The firing ship flies at speed along driftHeading (or heading when -1)
    // through real simulation frames of 16 ms. A drift across the heading
    // leaves the tail past the head on one axis at the start of retraction,
    // moving away from it there.
    struct Case {
        int heading;
        int drift;
        float speed;
    };
    const Case cases[] = {
        {80, 0, 12.0f}, {90, 0, 0.5f}, {0, 45, 5.0f},                       // drifting across the beam
        {0, -1, 3.0f},  {90, -1, 3.0f}, {180, -1, 3.0f}, {270, -1, 3.0f},  // straight along each axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " drift " << c.drift << " speed " << c.speed);
        ResetWeapons();
        player->x = 1000;
        player->y = 9000;
        player->heading = player->desiredHeading = c.heading;
        player->driftHeading = c.drift;
        player->speed = player->targetSpeed = c.speed;
        player->weaponState[0] = WeaponReady;
        FireWeapon(player, 0);
        const int64_t fired = GameClock.now;
        while (BeamList && GameClock.now - fired <= BEAM_LIFETIME_MS + 1000) {
            Step(16);
            StepSpaceSimulation();
        }
        EXPECT_EQ(CountBeams(), 0);
        EXPECT_LE(GameClock.now - fired, BEAM_LIFETIME_MS) << "ended by retraction, not by the time limit";
        EXPECT_EQ(player->weaponState[0], WeaponCharging);
    }
}

TEST_F(WeaponsTest, ABeamThatCannotCloseEndsAtItsLifetimeAndFreesItsWeapon)
{
    // A retracting beam whose tail does not move (speed 0, as a saved game
    // may hold) ends on the first frame past its lifetime; its weapon was
    // freed when retraction began and is left alone.
    player->weaponState[0] = WeaponReady;
    Beam* stuck = new Beam();
    stuck->owner = player;
    stuck->weapon = 0;
    stuck->headX = 300;
    stuck->tailLessX = 1;
    stuck->state = BeamRetracting;
    stuck->speed = 0.0f;
    stuck->fireTime = GameClock.now;
    BeamList = stuck;
    const int64_t fired = GameClock.now;
    while (BeamList && GameClock.now - fired <= 2 * BEAM_LIFETIME_MS) {
        Step(16);
        UpdateBeams();
    }
    EXPECT_EQ(CountBeams(), 0);
    EXPECT_GT(GameClock.now - fired, BEAM_LIFETIME_MS);
    EXPECT_LE(GameClock.now - fired, BEAM_LIFETIME_MS + 16);
    EXPECT_EQ(player->weaponState[0], WeaponReady);

    // A beam whose first frame comes only after its lifetime ends in that
    // frame, and its weapon recharges as if the beam had retracted.
    FireWeapon(player, 0);
    ASSERT_EQ(player->weaponState[0], WeaponFiring);
    Step(static_cast<uint32_t>(BEAM_LIFETIME_MS) + 1);
    UpdateBeams();
    EXPECT_EQ(CountBeams(), 0);
    EXPECT_EQ(player->weaponState[0], WeaponCharging);
    EXPECT_EQ(player->weaponTime[0], GameClock.now);
}

TEST_F(WeaponsTest, BeamHitsEveryShipAtItsHeadAndWarnsHostilesWithin100)
{
    // The head is at x 1131 after 105 ms.
    Ship* near = AddHostile(1131 - 60, 9000);  // warned: raises its wall
    Ship* hit1 = AddHostile(1131, 9000);
    Ship* hit2 = AddHostile(1131 + 5, 9003);   // visited first: newest in the list
    for (Ship* s : {hit1, hit2})
        s->systems[SYSTEM_FORCEWALL] = 0;  // cannot raise a wall, takes full damage
    const int before1 = SumConditions(hit1), before2 = SumConditions(hit2), beforeNear = SumConditions(near);
    player->weaponState[0] = WeaponReady;
    FireWeapon(player, 0);
    srand(5);
    const int first = rand() % 28 + 13;
    srand(5);
    Step(105);
    UpdateBeams();
    EXPECT_EQ(near->forcewallRaised, 1);
    EXPECT_EQ(near->spriteFrame, 1);
    EXPECT_EQ(BeamList->state, BeamHit);
    EXPECT_EQ(before2 - SumConditions(hit2), first);
    EXPECT_GE(before1 - SumConditions(hit1), 13);
    EXPECT_LE(before1 - SumConditions(hit1), 40);
    EXPECT_EQ(SumConditions(near), beforeNear);
    EXPECT_EQ(CountExplosions(), 2);
}

TEST_F(WeaponsTest, BeamDamageIsSoftenedByTheWallOfEachKind)
{
    // The player's wall takes 3..30, a hostile's 2..20. The head of a hostile
    // blaster fired from (0, 0) is at x 100 after 100 ms.
    for (bool targetIsPlayer : {true, false}) {
        SCOPED_TRACE(targetIsPlayer);
        Ship* shooter = AddHostile(0, 0);
        shooter->weaponKind[0] = KindBlaster;
        shooter->mountX[0] = 0;
        Ship* target = targetIsPlayer ? player : AddHostile(95, 0);
        player->x = targetIsPlayer ? 65 : 1e6;  // 35 from the head: inside the player's 40
        player->y = 0;
        player->systems[SYSTEM_HULL] = player->systemMax[SYSTEM_HULL] = 100000;
        target->forcewallRaised = 1;
        const int seed = 11;
        srand(seed);
        int damage = rand() % 28 + 13;
        damage -= targetIsPlayer ? 3 + rand() % 28 : 2 + rand() % 19;
        FireWeapon(shooter, 0);
        const int before = SumConditions(target);
        srand(seed);
        Step(100);
        UpdateBeams();
        EXPECT_EQ(BeamList->state, BeamHit);
        EXPECT_EQ(before - SumConditions(target), damage > 0 ? damage : 0);
        EXPECT_EQ(CountExplosions(), damage > 0 ? 1 : 0);
        ResetWeapons();
        ResetExplosions();
        shooter->x = target->x = 1e6;
    }
}

TEST_F(WeaponsTest, BeamWhoseOwnerIsRemovedEndsWithoutTouchingIt)
{
    Ship* shooter = AddHostile(0, 0);
    shooter->weaponKind[0] = KindBlaster;
    FireWeapon(shooter, 0);
    ASSERT_EQ(CountBeams(), 1);
    ForgetShipInProjectiles(shooter);
    EXPECT_EQ(BeamList->owner, nullptr);
    // The ship is freed as UpdateShips would: the beam must not read it.
    ShipList = shooter->next;
    delete shooter;
    Step(10);
    UpdateBeams();
    EXPECT_EQ(CountBeams(), 0);
}

TEST_F(WeaponsTest, BeamWithABadSlotNeitherReadsNorWritesOutsideTheSlots)
{
    player->weaponState[0] = WeaponReady;
    FireWeapon(player, 0);
    BeamList->weapon = 9;
    Step(1501);
    UpdateBeams();
    UpdateBeams();
    EXPECT_EQ(BeamList->state, BeamRetracting);
    EXPECT_EQ(player->weaponState[0], WeaponFiring);
}

// ---------------------------------------------------------------- sounds ----

// Real (short tone) sound files over the dummy output: the playing-channel
// table shows what the weapons started.
class WeaponSoundsTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        SoundSystem::Reset();
        AudioForceDummyOutput(true);
        ToneShape tone;
        tone.milliseconds = 3000;  // still playing when the test looks
        const std::string wav = MakeToneWav(tone);
        for (int id = 0; id < SOUND_COUNT; ++id)
            WriteFile(SoundFilePaths[id], wav);
        ASSERT_EQ(SoundSystem::Init(), 0);
        LoadWorld();
        SoundSystem::StopAll(0);  // the new game's chime
        SoundSystem::Update();
        Step(0);
        player = PlayerShip;
    }

    void TearDown() override
    {
        SoundSystem::Reset();
        AudioForceDummyOutput(false);
        GameWorldTest::TearDown();
    }

    static int Playing(uint32_t id)
    {
        int n = 0;
        for (const auto& entry : SoundSystem::PlayingChannels())
            n += entry.second.soundId == id;
        return n;
    }
};

TEST_F(WeaponSoundsTest, FiringAndHittingPlayTheirSounds)
{
    Ship* hostile = AddHostile(player->x - 20, player->y);
    hostile->target = player;
    FireWeapon(hostile, 0);
    EXPECT_EQ(Playing(SOUND_PLASMA_BOLT), 1);
    player->weaponState[1] = WeaponReady;
    FireWeapon(player, 1);
    EXPECT_EQ(Playing(SOUND_BLASTER), 1);
    player->weaponState[3] = WeaponReady;
    FireWeapon(player, 3);  // fires nothing, sounds nothing
    EXPECT_EQ(SoundSystem::PlayingChannels().size(), 2u);
    EXPECT_EQ(Playing(SOUND_HIT), 0);
    Step(1);
    UpdateBolts();
    EXPECT_EQ(Playing(SOUND_HIT), 1);

    hostile->mode = ModeBreakingUp;
    hostile->breakupTime = GameClock.now;
    Step(5100);
    UpdateBreakup(hostile);
    EXPECT_EQ(hostile->mode, ModeRemoved);
    EXPECT_EQ(Playing(SOUND_EXPLODE), 1);
    EXPECT_GE(Playing(SOUND_HIT), 5) << "the bolt's hit and the four pieces of debris";
}

}  // namespace
