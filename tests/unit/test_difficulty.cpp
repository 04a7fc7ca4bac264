// The difficulty levels: what each one changes, as a table over the levels,
// and a saved battle that resumes at its own level while an older save loads
// at the default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "platform/clock.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "space/detection.h"
#include "space/difficulty.h"
#include "space/energy.h"
#include "space/motion.h"
#include "space/space_view.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/game_world.h"

namespace {

class DifficultyTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();  // no DAT files: the player's ship alone
        Step(0);
    }
};

struct LevelEffects {
    DifficultyLevel level;
    const char* name;
    int32_t damageOf20;      // what a hit of 20 does to the Kalveron
    int sightCells;          // half the side of a hostile's square, in cells
    int64_t boltChargeMs;    // a hostile plasma bolt's charging time
    int64_t repairMs;        // between two repair ticks of the Kalveron
    bool marker;             // the nearest hostile's bearing is marked
    bool strandedStops;      // a hostile that can no longer see or steer stops unless attacking
};

const LevelEffects LEVELS[] = {
    {DIFFICULTY_CLASSIC, "CLASSIC", 20, 50, 3000, 5000, false, false},
    {DIFFICULTY_EASY, "EASY", 8, 25, 7500, 1500, true, true},
    {DIFFICULTY_NORMAL, "NORMAL", 14, 17, 6000, 4000, false, true},
    {DIFFICULTY_HARD, "HARD", 17, 45, 3750, 4000, true, true},
};

TEST_F(DifficultyTest, EachLevelChangesOnlyItsOwnNumbers)
{
    for (const LevelEffects& e : LEVELS) {
        SCOPED_TRACE(e.name);
        SetBattleDifficulty(e.level);
        DifficultyLevel named = DIFFICULTY_LEVEL_COUNT;
        ASSERT_TRUE(DifficultyFromName(e.name, named));
        EXPECT_EQ(named, e.level);
        EXPECT_STREQ(CurrentDifficulty().name, e.name);
        EXPECT_EQ(CurrentDifficulty().classicHull, e.level == DIFFICULTY_CLASSIC);

        EXPECT_EQ(KalveronDamage(20), e.damageOf20);
        EXPECT_EQ(KalveronDamage(1), 1) << "a hit that does damage does at least one point";
        EXPECT_EQ(KalveronDamage(0), 0);

        // A hostile's sweep: the Kalveron (seen by every sweep) one cell
        // inside the level's square, then one cell outside it.
        Ship* hostile = AddHostile(PlayerShip->x, PlayerShip->y);
        const int scale = DetectorScale(hostile->detectorRange);
        PlayerShip->signature = 100;
        for (int cells : {e.sightCells - 1, e.sightCells}) {
            hostile->x = PlayerShip->x - cells * scale - scale / 2.0;
            hostile->mode = ModeIdle;
            hostile->target = nullptr;
            PlayerShip->inRangeCount = 0;
            ScanSurroundings(hostile);
            EXPECT_EQ(PlayerShip->inRangeCount, cells < e.sightCells ? 1 : 0) << cells << " cells away";
        }

        // A hostile's plasma bolt charges for the level's time.
        hostile->weaponState[0] = WeaponCharging;
        hostile->weaponTime[0] = GameClock.now;
        Step(static_cast<uint32_t>(e.boltChargeMs));
        UpdateWeaponTimers(hostile);
        EXPECT_EQ(hostile->weaponState[0], WeaponCharging);
        Step(1);
        UpdateWeaponTimers(hostile);
        EXPECT_EQ(hostile->weaponState[0], WeaponReady);
        // The Kalveron's own weapons keep their charging time.
        PlayerShip->weaponState[0] = WeaponCharging;
        PlayerShip->weaponTime[0] = GameClock.now;
        Step(static_cast<uint32_t>(WeaponChargeDelay(KindBlaster) + 1));
        UpdateWeaponTimers(PlayerShip);
        EXPECT_EQ(PlayerShip->weaponState[0], WeaponReady);

        // The repair tick of the Kalveron.
        PlayerShip->systems[SYSTEM_HULL] = 40;
        PlayerShip->repairTime = GameClock.now;
        PlayerShip->detectorRange = 0;
        Step(static_cast<uint32_t>(e.repairMs));
        RunEnergyTick(PlayerShip);
        EXPECT_EQ(PlayerShip->systems[SYSTEM_HULL], 40);
        Step(1);
        RunEnergyTick(PlayerShip);
        EXPECT_EQ(PlayerShip->systems[SYSTEM_HULL], 41);

        // The bearing marker: on the right-hand edge for a hostile due east
        // out of view, none for one in view.
        hostile->x = PlayerShip->x + 2000;
        hostile->y = PlayerShip->y;
        int mx = 0, my = 0;
        EXPECT_EQ(BearingMarker(mx, my), e.marker);
        if (e.marker) {
            EXPECT_EQ(mx, 800 - BEARING_MARKER_INSET);
            EXPECT_EQ(my, 300);
        }
        hostile->x = PlayerShip->x - 300;
        hostile->y = PlayerShip->y - 2000;
        if (e.marker) {
            ASSERT_TRUE(BearingMarker(mx, my));
            EXPECT_EQ(my, BEARING_MARKER_INSET) << "north: the top edge";
            EXPECT_LT(mx, 400);
        }
        hostile->x = PlayerShip->x + 200;
        hostile->y = PlayerShip->y;
        EXPECT_FALSE(BearingMarker(mx, my)) << "a hostile in view is not marked";
        // Blind: its detector for the current setting gone. An attacking
        // hostile attacks on; any other stops, or at CLASSIC flies on.
        const int32_t detector = hostile->systems[DetectorSystem(hostile->detectorRange)];
        hostile->systems[DetectorSystem(hostile->detectorRange)] = 0;
        for (int32_t mode : {ModeIdle, ModeAttacking}) {
            hostile->mode = mode;
            hostile->targetSpeed = 3.0f;
            ScanSurroundings(hostile);
            EXPECT_FLOAT_EQ(hostile->targetSpeed, e.strandedStops && mode != ModeAttacking ? 0.0f : 3.0f) << mode;
            EXPECT_EQ(hostile->mode, mode);
        }
        hostile->systems[DetectorSystem(hostile->detectorRange)] = detector;
        // Without CONTROL, nothing in sight and far from home: CLASSIC flies
        // home along a line it cannot steer; the other levels wait.
        hostile->systems[SYSTEM_CONTROL] = 0;
        hostile->mode = ModeIdle;
        hostile->target = nullptr;
        hostile->targetSpeed = 0.0f;
        hostile->homeX = hostile->x + 5000;
        UpdateShipAI(hostile);
        MoveShip(hostile);
        EXPECT_FLOAT_EQ(hostile->targetSpeed, e.strandedStops ? 0.0f : 3.5f);
        // Attacking, too.
        hostile->mode = ModeAttacking;
        hostile->targetSpeed = 3.5f;
        MoveShip(hostile);
        EXPECT_FLOAT_EQ(hostile->targetSpeed, e.strandedStops ? 0.0f : 3.5f);
        hostile->systems[SYSTEM_CONTROL] = 16;
        // Parked far off, out of the next level's way.
        hostile->x = hostile->homeX = 1e7;
    }
    SetBattleDifficulty(77);
    EXPECT_EQ(BattleDifficulty, DEFAULT_DIFFICULTY) << "an unknown level sets the default";
    DifficultyLevel untouched = DIFFICULTY_HARD;
    EXPECT_FALSE(DifficultyFromName("hard", untouched));
    EXPECT_FALSE(DifficultyFromName("", untouched));
    EXPECT_EQ(untouched, DIFFICULTY_HARD);
}

TEST_F(DifficultyTest, ASavedBattleResumesAtItsLevelAndAnOlderSaveAtTheDefault)
{
    for (const LevelEffects& e : LEVELS) {
        SCOPED_TRACE(e.name);
        SetBattleDifficulty(e.level);
        const std::vector<uint8_t> payload = SaveGamePayload();
        DiscardGame();
        EXPECT_EQ(BattleDifficulty, DEFAULT_DIFFICULTY) << "the game's reset";
        SetBattleDifficulty(e.level == DIFFICULTY_EASY ? DIFFICULTY_HARD : DIFFICULTY_EASY);  // some other level
        std::string why;
        ASSERT_TRUE(LoadGamePayload(payload, why)) << why;
        EXPECT_EQ(BattleDifficulty, e.level);

        // The same battle as version 2 wrote it, without the level's section.
        const std::vector<uint8_t> older(payload.begin(), payload.end() - 8);
        DiscardGame();
        SetBattleDifficulty(e.level == DIFFICULTY_EASY ? DIFFICULTY_HARD : DIFFICULTY_EASY);
        ASSERT_TRUE(LoadGamePayload(older, why, 2)) << why;
        EXPECT_EQ(BattleDifficulty, DEFAULT_DIFFICULTY);
        DiscardGame();
        LoadWorld();
    }
    // A level no game has refuses the save.
    std::vector<uint8_t> bad = SaveGamePayload();
    bad[bad.size() - 4] = DIFFICULTY_LEVEL_COUNT;
    std::string why;
    DiscardGame();
    EXPECT_FALSE(LoadGamePayload(bad, why));
    EXPECT_NE(why.find("difficulty"), std::string::npos) << why;
}

}  // namespace
