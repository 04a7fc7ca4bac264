// A whole fight in real main-loop passes on the manual clock, with a fixed
// seed: a hostile patrol detects the player's ship, closes in and fires;
// hits damage systems and leave explosions; the player arms, aims and fires
// back until a hostile breaks up and is removed, leaving no reference behind.
// Then ten minutes of game time with random space-view keys, checking after
// every pass that every table stays within its bounds and every pointer
// points at a living ship.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "crew/crew.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/star_system.h"
#include "space/steering.h"
#include "space/weapons.h"
#include "support/console_screen.h"

namespace {

// A patrol of four about 2,500 units east of the player's start (ship 2
// leads ships 3 and 4), and the other eight far away.
std::string ShipsDat()
{
    std::ostringstream out;
    out << "SCOUT 3300.0 9000.0\n"
           "LEADER 3600.0 9300.0\nPORT 3550.0 9250.0\nSTARBOARD 3550.0 9350.0\n";
    for (int i = 4; i < HOSTILE_SHIP_COUNT; ++i)
        out << "FAR " << 90000 + 1000 * i << ".0 90000.0\n";
    return out.str();
}

std::set<const Ship*> LivingShips()
{
    std::set<const Ship*> ships;
    for (const Ship* s = ShipList; s; s = s->next)
        ships.insert(s);
    return ships;
}

bool Living(const std::set<const Ship*>& ships, const Ship* s) { return s == nullptr || ships.count(s) > 0; }

::testing::AssertionResult ShipInBounds(const Ship* s)
{
    auto fail = [&](const char* what) {
        return ::testing::AssertionFailure() << what << " of ship at (" << s->x << ", " << s->y << ")";
    };
    if (s->heading < 0 || s->heading > 359 || s->desiredHeading < 0 || s->desiredHeading > 359)
        return fail("heading");
    if (s->speed < 0.0f || s->speed > s->maxSpeed)
        return fail("speed");
    if (!std::isfinite(s->x) || !std::isfinite(s->y))
        return fail("position");
    for (int b = 0; b < SHIP_BANK_COUNT; ++b)
        if (s->banks[b] < 0 || s->banks[b] > s->bankMax[b])
            return fail("bank charge");
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
        if (s->systemMax[i] == -1 ? s->systems[i] != -1 : (s->systems[i] < 0 || s->systems[i] > s->systemMax[i]))
            return fail("system condition");
    if (s->detectorRange < 0 || s->detectorRange > s->maxDetectorRange)
        return fail("detector range");
    return ::testing::AssertionSuccess();
}

// Every ship is sound, and nothing points at a ship that is gone.
::testing::AssertionResult WorldIsSound()
{
    std::set<const Ship*> ships = LivingShips();
    if (!ships.count(PlayerShip))
        return ::testing::AssertionFailure() << "the player's ship left the list";
    for (const Ship* s : ships) {
        if (!Living(ships, s->target) || !Living(ships, s->leader))
            return ::testing::AssertionFailure() << "a ship's target or leader is gone";
        ::testing::AssertionResult bounds = ShipInBounds(s);
        if (!bounds)
            return bounds;
    }
    for (const Bolt* b = BoltList; b; b = b->next)
        if (!Living(ships, b->target) || !Living(ships, b->owner))
            return ::testing::AssertionFailure() << "a bolt refers to a ship that is gone";
    for (const Beam* b = BeamList; b; b = b->next)
        if (!b->owner || !ships.count(b->owner))
            return ::testing::AssertionFailure() << "a beam's owner is gone";
    return ::testing::AssertionSuccess();
}

int Count(const Bolt* b)
{
    int n = 0;
    for (; b; b = b->next)
        ++n;
    return n;
}

int Count(const Beam* b)
{
    int n = 0;
    for (; b; b = b->next)
        ++n;
    return n;
}

int Count(const Explosion* e)
{
    int n = 0;
    for (; e; e = e->next)
        ++n;
    return n;
}

int DamageTaken(const Ship* s)
{
    int lost = 0;
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
        if (s->systemMax[i] > 0)
            lost += s->systemMax[i] - s->systems[i];
    return lost;
}

class BattleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        ResetGameTables();
        WriteFile("DAT/ships.dat", ShipsDat());
        LoadWorld();
        SetBattleDifficulty(DIFFICULTY_CLASSIC);  // the original rules and their numbers
        std::srand(20261215);
        PlayerShip->operators[CONSOLE_WEAPONS] = &Characters[0];
        GameClock.last = ManualClockValue();
    }

    // The frame with the most going on in view is kept as the screenshot.
    void NoteFrame()
    {
        int score = std::min(Count(BoltList), 3) + std::min(Count(BeamList), 3) + std::min(Count(ExplosionList), 4);
        if (score <= bestScore)
            return;
        bestScore = score;
        if (!best)
            best = create_bitmap_ex(32, 800, 600);
        blit(BackBuffer->bitmap, best, 0, 0, 0, 0, 800, 600);
    }

    void SaveBestFrame()
    {
        const char* dir = std::getenv("VANTRELL_SCREENSHOT_DIR");
        if (best && dir && *dir)
            save_bitmap((std::string(dir) + "/space-fight.bmp").c_str(), best, nullptr);
    }

    void TearDown() override
    {
        if (best)
            destroy_bitmap(best);
        ConsoleTest::TearDown();
    }

    // The nearest hostile that is not breaking up, or null.
    static Ship* NearestHostile()
    {
        Ship* nearest = nullptr;
        double best = 0;
        for (Ship* s = ShipList; s; s = s->next) {
            if (s == PlayerShip || s->mode == ModeBreakingUp || s->mode == ModeRemoved)
                continue;
            double d = std::hypot(PlayerShip->x - s->x, PlayerShip->y - s->y);
            if (!nearest || d < best) {
                nearest = s;
                best = d;
            }
        }
        return nearest;
    }

    BITMAP* best = nullptr;
    int bestScore = 0;
};

}  // namespace

TEST_F(BattleTest, APatrolAttacksThePlayerFightsBackAndTenMinutesOfRandomKeysKeepTheWorldSound)
{
    const int startDamage = DamageTaken(PlayerShip);
    ASSERT_EQ(LivingShips().size(), 13u);

    // The hostiles find the player, close in and fire; the player waits.
    bool hostileBolt = false, explosion = false;
    int passes = 0;
    while (!(hostileBolt && explosion && DamageTaken(PlayerShip) > startDamage) && passes < 12000) {
        PassAfter(10);
        ++passes;
        for (const Bolt* b = BoltList; b; b = b->next)
            hostileBolt = hostileBolt || (b->owner != PlayerShip && b->target == PlayerShip);
        explosion = explosion || ExplosionList != nullptr;
        ASSERT_TRUE(WorldIsSound()) << "pass " << passes;
    }
    EXPECT_TRUE(hostileBolt) << "no hostile fired at the player";
    EXPECT_TRUE(explosion) << "no hit left an explosion";
    EXPECT_GT(DamageTaken(PlayerShip), startDamage) << "no hit damaged the player's ship";
    EXPECT_GT(PlayerShip->signature, PlayerShip->baseSignature) << "being seen raises the signature";

    // The player arms (Ctrl), aims at the nearest hostile and fires its
    // blasters (Space) whenever one is ready and the ship points at it.
    std::set<const Ship*> before = LivingShips();
    bool brokeUp = false;
    const Ship* destroyed = nullptr;
    for (passes = 0; !destroyed && passes < 30000; ++passes) {
        Ship* enemy = NearestHostile();
        if (enemy) {
            double dx = PlayerShip->x - enemy->x, dy = PlayerShip->y - enemy->y;
            SteerToward(PlayerShip, dx, dy, std::hypot(dx, dy));
        }
        bool keysOpen = GameClock.now - LastActionTime > 200;
        bool unarmed = !PlayerShip->weaponArmed[0] || !PlayerShip->weaponArmed[1] || !PlayerShip->weaponArmed[2];
        bool ready = false;
        for (int w = 0; w < 3; ++w)
            ready = ready || PlayerShip->weaponState[w] == WeaponReady;
        if (keysOpen && unarmed)
            TapAfter(10, VKEY_CONTROL);
        else if (keysOpen && ready && enemy && PlayerShip->heading == PlayerShip->desiredHeading)
            TapAfter(10, VKEY_SPACE);
        else
            PassAfter(10);
        for (const Ship* s = ShipList; s; s = s->next)
            brokeUp = brokeUp || (s != PlayerShip && s->mode == ModeBreakingUp);
        std::set<const Ship*> now = LivingShips();
        for (const Ship* s : before)
            if (!now.count(s))
                destroyed = s;
        NoteFrame();
        ASSERT_TRUE(WorldIsSound()) << "fight pass " << passes;
    }
    ASSERT_NE(destroyed, nullptr) << "the player destroyed no hostile";
    EXPECT_TRUE(brokeUp) << "the hostile broke up before it was removed";
    EXPECT_EQ(LivingShips().size(), before.size() - 1);
    // Nothing refers to the removed ship: only addresses are compared here;
    // the sanitizer build would also catch any read of it.
    for (const Ship* s = ShipList; s; s = s->next) {
        EXPECT_NE(s->target, destroyed);
        EXPECT_NE(s->leader, destroyed);
    }
    for (const Bolt* b = BoltList; b; b = b->next) {
        EXPECT_NE(b->target, destroyed);
        EXPECT_NE(b->owner, destroyed);
    }
    for (const Beam* b = BeamList; b; b = b->next)
        EXPECT_NE(b->owner, destroyed);
    EXPECT_GE(bestScore, 3) << "the fight showed bolts, beams or explosions";
    SaveBestFrame();

    // Ten minutes of game time with a random space-view key every pass.
    PlayerShip->operators[CONSOLE_MANUAL] = &Characters[1];
    PlayerShip->operators[CONSOLE_NAVIGATION] = &Characters[2];
    const int keys[] = {VKEY_UP,        VKEY_DOWN,      VKEY_LEFT,     VKEY_RIGHT,     VKEY_BACKSPACE, VKEY_F1,
                        VKEY_F1 + 4,    VKEY_F1 + 11,   VKEY_PAD_1,    VKEY_PAD_1 + 7, VKEY_PAD_1 + 5, VKEY_COMMA,
                        VKEY_STOP,      VKEY_MINUS,     VKEY_PLUS,     VKEY_PAD_MINUS, VKEY_PAD_PLUS,  VKEY_CONTROL,
                        VKEY_SHIFT,     VKEY_ENTER,     VKEY_SPACE,    VKEY_HOME,      VKEY_INSERT,    VKEY_PAGE_UP,
                        VKEY_DELETE,    VKEY_PAGE_DOWN, VKEY_0};
    std::mt19937 pick(99);
    std::uniform_int_distribution<size_t> which(0, sizeof keys / sizeof keys[0] - 1);
    std::uniform_int_distribution<uint32_t> frame(5, 40);
    const double startX = PlayerShip->x, startY = PlayerShip->y;
    int64_t end = GameClock.now + 10 * 60 * 1000;
    passes = 0;
    while (GameClock.now < end) {
        // The hull is kept whole: what is tried here is the keys and the
        // world's soundness, not whether the Kalveron survives the patrol.
        PlayerShip->systems[SYSTEM_HULL] = PlayerShip->systemMax[SYSTEM_HULL];
        TapAfter(frame(pick), keys[which(pick)]);
        ++passes;
        ASSERT_EQ(GameState, STATE_SPACE_VIEW);
        ASSERT_TRUE(WorldIsSound()) << "random pass " << passes;
    }
    EXPECT_GT(std::hypot(PlayerShip->x - startX, PlayerShip->y - startY), 100.0) << "the flight keys moved the ship";
}
