// The game never saves what its own reader refuses: every figure of a saved
// game is checked on load against what the game can reach, and the running
// game keeps each counter within that (stopping at the limit, never
// wrapping). Fixtures for each figure at and past its edge, then a property
// on real main-loop passes with the manual clock: saves the reader accepts,
// played on with hits, kills and break-ups, save again to files it accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "platform/clock.h"
#include "play/end_of_battle.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "space/battle_record.h"
#include "space/damage.h"
#include "space/ship_kind.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "crew/crew.h"
#include "support/console_screen.h"

namespace {

constexpr uint32_t PASS_MS = 16;

// The twelve hostiles in a ring 600 units round the player's start: close
// enough to fight, so bolts fly and hits land on both sides.
std::string NearHostiles()
{
    std::string dat;
    for (int i = 0; i < HOSTILE_SHIP_COUNT; ++i) {
        double angle = i * 6.283185307179586 / HOSTILE_SHIP_COUNT;
        dat += "NEAR " + std::to_string(PLAYER_START_X + 600 * std::cos(angle)) + " " +
               std::to_string(PLAYER_START_Y + 600 * std::sin(angle)) + "\n";
    }
    return dat;
}

class SaveLimitsTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        ResetGameTables();
        WriteFile("DAT/ships.dat", NearHostiles());
        LoadWorld();
        ASSERT_EQ(HostileShipsLeft(), HOSTILE_SHIP_COUNT);
        GameClock.last = ManualClockValue();
        PassAfter(5000);  // the first pass stands for the title menu, not play
    }

    // Loads what the running game saves now; the reason when refused.
    static bool SavesAndLoads(std::string& why)
    {
        const std::vector<uint8_t> payload = SaveGamePayload();
        return LoadGamePayload(payload, why);
    }

    // Removes hostiles, on passes, until only HOSTILE_SHIP_COUNT - n are
    // left (a hostile's behaviour may change its mode back within a pass).
    void RemoveHostiles(int n)
    {
        for (int pass = 0; pass < 10 && HostileShipsLeft() > HOSTILE_SHIP_COUNT - n; ++pass) {
            int surplus = HostileShipsLeft() - (HOSTILE_SHIP_COUNT - n);
            for (int i = 0; i < surplus; ++i)
                HostileAt(HostileShipsLeft() - 1 - i)->mode = ModeRemoved;
            PassAfter(PASS_MS);
        }
        ASSERT_EQ(HostileShipsLeft(), HOSTILE_SHIP_COUNT - n);
    }

    static Ship* HostileAt(int n)
    {
        for (Ship* s = ShipList; s; s = s->next)
            if (s != PlayerShip && n-- == 0)
                return s;
        return nullptr;
    }

    // The ship just short of the star system's edge on +x, heading out
    // along it at its top speed.
    static void PutAtTheEdgeAtFullSpeed(Ship* ship)
    {
        ship->x = SHIP_POSITION_LIMIT - 5.0;
        ship->heading = ship->desiredHeading = 0;
        ship->speed = ship->targetSpeed = ship->maxSpeed;
    }

    // A bolt of the Kalveron's at (x, the Kalveron's y), flying along +x.
    static void AddBolt(double x, float speed, int64_t fireTime)
    {
        Bolt* b = new Bolt();
        b->x = x;
        b->y = PlayerShip->y;
        b->speed = speed;
        b->fireTime = fireTime;
        b->state = 1;
        b->direction = 0;
        b->owner = PlayerShip;
        b->next = BoltList;
        BoltList = b;
    }

    // A hit that breaks the ship up at once: everything its hit table can
    // pick at zero but the hull, and a hit of exactly the hull.
    static void BreakUp(Ship* ship)
    {
        for (int r = 0; r < 100; ++r) {
            int system = HitTableSystem(ship->kind, r);
            if (system >= 0 && system != SYSTEM_HULL)
                ship->systems[system] = 0;
        }
        if (ship->systems[SYSTEM_HULL] > 0)
            DamageShip(ship, ship->systems[SYSTEM_HULL]);
    }
};

}  // namespace

// Each figure at the edge of what the game reaches loads; past it the save
// is damaged. After the counted events at the edge the record still loads.
TEST_F(SaveLimitsTest, EachFigureIsCheckedOnLoadAndTheGameKeepsItWithinThat)
{
    struct Case {
        const char* name;
        std::function<void()> set;    // on the running game, before the save
        const char* refusal;          // nullptr: the save loads
        std::function<void()> play;   // then, on the loaded game
        std::function<void()> check;  // and the figure afterwards
    };
    static const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"time played near the largest 64-bit value",
         [] { Battle.playTimeMs = INT64_MAX - 5; }, "the time played is beyond a hundred years", nullptr, nullptr},
        {"time played at its limit, played on",
         [] { Battle.playTimeMs = PLAY_TIME_LIMIT_MS - 20; }, nullptr, [this] {
             for (int i = 0; i < 10; ++i)
                 PassAfter(PASS_MS);
         },
         [] { EXPECT_EQ(Battle.playTimeMs, PLAY_TIME_LIMIT_MS); }},
        {"hits taken at the largest 32-bit value, hit again",
         [] { Battle.hitsTaken = INT32_MAX; }, nullptr, [] {
             CountHitTaken();
             CountHitTaken();
         },
         [] { EXPECT_EQ(Battle.hitsTaken, INT32_MAX); }},
        {"twelve hostiles destroyed with twelve still there",
         [] { Battle.hostilesDestroyed = HOSTILE_SHIP_COUNT; }, "the hostiles destroyed", nullptr, nullptr},
        {"one destroyed more than the missing ones",
         [this] {
             RemoveHostiles(1);
             Battle.hostilesDestroyed = 2;
         },
         "the hostiles destroyed", nullptr, nullptr},
        {"eleven destroyed, then the last one breaks up",
         [this] {
             RemoveHostiles(HOSTILE_SHIP_COUNT - 1);
             ASSERT_EQ(Battle.hostilesDestroyed, HOSTILE_SHIP_COUNT - 1);
         },
         nullptr, [this] {
             BreakUp(HostileAt(0));
             for (int i = 0; i < 400 && HostileShipsLeft() > 0; ++i)
                 PassAfter(PASS_MS);
         },
         [] { EXPECT_EQ(Battle.hostilesDestroyed, HOSTILE_SHIP_COUNT); }},
        {"a star at NaN", [] { Stars[7].x = nan; }, "a star outside the star field", nullptr, nullptr},
        {"a star at 1.6e29", [] { Stars[7].y = 1.6e29f; }, "a star outside the star field", nullptr, nullptr},
        {"a star just past the frame", [] { Stars[7].x = 800.5f; }, "a star outside the star field", nullptr, nullptr},
        {"the Kalveron at NaN", [] { PlayerShip->x = nan; }, "a ship with values out of range", nullptr, nullptr},
        {"a hostile past the edge of the star system",
         [] { HostileAt(3)->y = -SHIP_POSITION_LIMIT * 1.5; }, "a ship with values out of range", nullptr,
         nullptr},
        {"a hostile's home at infinity",
         [] { HostileAt(3)->homeX = std::numeric_limits<double>::infinity(); }, "a ship with values out of range",
         nullptr, nullptr},
        {"the Kalveron at full speed at the edge, flying on past it",
         [] { PutAtTheEdgeAtFullSpeed(PlayerShip); }, nullptr,
         [this] {
             for (int i = 0; i < 20; ++i)
                 PassAfter(PASS_MS);
         },
         [] {
             EXPECT_EQ(PlayerShip->x, SHIP_POSITION_LIMIT);
             EXPECT_EQ(PlayerShip->speed, PlayerShip->maxSpeed);
         }},
        {"a hostile breaking up at the edge, drifting on past it",
         [] {
             PutAtTheEdgeAtFullSpeed(HostileAt(0));
             BreakUp(HostileAt(0));
         },
         nullptr,
         [this] {
             for (int i = 0; i < 10; ++i)
                 PassAfter(PASS_MS);
         },
         [] { EXPECT_EQ(HostileAt(0)->x, SHIP_POSITION_LIMIT); }},
        {"a speed past the fastest top speed", [] { PlayerShip->speed = PlayerShip->maxSpeed + 0.5f; },
         "a ship with values out of range", nullptr, nullptr},
        {"a top speed past the kind's", [] { PlayerShip->maxSpeed += 0.5f; }, "a ship with values out of range",
         nullptr, nullptr},
        {"a speed between half steps", [] { PlayerShip->speed = 0.3f; }, "a ship with values out of range", nullptr,
         nullptr},
        {"a target speed a half step below 0, played on",
         [] {
             PlayerShip->speed = 0.0f;
             PlayerShip->targetSpeed = -0.5f;
         },
         nullptr,
         [this] {
             for (int i = 0; i < 5; ++i)
                 PassAfter(PASS_MS);
         },
         [] { EXPECT_EQ(PlayerShip->speed, 0.0f); }},
        {"a target speed of a thousand", [] { PlayerShip->targetSpeed = 1000.0f; }, "a ship with values out of range",
         nullptr, nullptr},
        {"a weapon mount flung far from the ship", [] { PlayerShip->mountX[1] = 1e6; },
         "a ship with values out of range", nullptr, nullptr},
        {"a bank above its capacity", [] { PlayerShip->banks[2] = PlayerShip->bankMax[2] + 1; },
         "a ship with values out of range", nullptr, nullptr},
        {"a bank of negative energy", [] { PlayerShip->banks[2] = -1; }, "a ship with values out of range", nullptr,
         nullptr},
        {"a signature beyond 100 %", [] { PlayerShip->signature = 101; }, "a ship with values out of range", nullptr,
         nullptr},
        {"a sweep count about to overflow", [] { PlayerShip->inRangeCount = INT32_MAX; },
         "a ship with values out of range", nullptr, nullptr},
        {"a bolt farther out than its flight takes it",
         [] { AddBolt(SHIP_POSITION_LIMIT + 10000.0, 10.0f, GameClock.now - 1000); }, "a bolt with values out of range",
         nullptr, nullptr},
        {"a bolt fired after the save", [] { AddBolt(PLAYER_START_X, 10.0f, GameClock.now + 1000); },
         "a bolt with values out of range", nullptr, nullptr},
        {"a bolt at NaN speed", [] { AddBolt(PLAYER_START_X, nan, GameClock.now); }, "a bolt with values out of range",
         nullptr, nullptr},
        {"a bolt fired at the edge as far out as its flight takes it, flying on",
         [] {
             // 2 s at speed 18 from a ship at the edge: 3,600 units.
             AddBolt(SHIP_POSITION_LIMIT + 3600.0, 18.0f, GameClock.now - 2000);
         },
         nullptr,
         [this] {
             for (int i = 0; i < 40; ++i)
                 PassAfter(PASS_MS);
         },
         nullptr},
        {"an explosion far from where any ship can be",
         [] { AddExplosion(0.0, SHIP_POSITION_LIMIT + 1000.0, EXPLOSION_SMALL); },
         "an explosion with values out of range", nullptr, nullptr},
        {"a crew member turning by another step", [] { Characters[FIRST_CREW_SLOT + 2].turnCos = 1.0; },
         "a crew member with values out of range", nullptr, nullptr},
        {"stars on the frame's corners",
         [] {
             Stars[7].x = 0.0f;
             Stars[7].y = 0.0f;
             Stars[8].x = 800.0f;
             Stars[8].y = 600.0f;
         },
         nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameTables();
        LoadWorld();
        GameClock.last = ManualClockValue();
        PassAfter(5000);
        c.set();
        std::string why;
        bool loaded = SavesAndLoads(why);
        if (c.refusal) {
            EXPECT_FALSE(loaded);
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(loaded) << why;
        if (c.play)
            c.play();
        if (c.check)
            c.check();
        // A battle that is over is never saved (SaveGame writes nothing).
        if (BattleOver())
            EXPECT_FALSE(SaveGame());
        else
            EXPECT_TRUE(SavesAndLoads(why)) << why;
    }
}

// Saves the reader accepts, the counters anywhere in their range, played on
// for thousands of passes with hits on every side, break-ups and kills, then
// saved again: the reader accepts every one, and it holds the counters the
// game had.
TEST_F(SaveLimitsTest, EverySaveTheReaderAcceptsPlayedOnSavesToOneItAcceptsAgain)
{
    constexpr int PASSES = 3000;
    std::srand(3030);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ResetGameTables();
        LoadWorld();
        GameClock.last = ManualClockValue();
        PassAfter(5000);
        // Some hostiles gone already, the counters near and at their edges.
        int gone = round * 4;
        RemoveHostiles(gone);
        ASSERT_EQ(Battle.hostilesDestroyed, gone);
        const int64_t playedAtStart[] = {0, PLAY_TIME_LIMIT_MS - 1000, PLAY_TIME_LIMIT_MS};
        Battle.playTimeMs = playedAtStart[round];
        // Hits stay a pass's worth below the top: the hits counted by
        // DamageShip itself are not saturated in this file's scope.
        Battle.hitsTaken = round == 0 ? 0 : INT32_MAX - 4 * PASSES;
        Battle.hostilesDestroyed = HostilesDestroyedLimit();
        std::string why;
        ASSERT_TRUE(SavesAndLoads(why)) << why;

        const int hitsAtStart = Battle.hitsTaken;
        int pass = 0;
        for (; pass < PASSES; ++pass) {
            if (std::rand() % 4 == 0)
                DamageShip(PlayerShip, 1 + std::rand() % 3);
            // The Kalveron mended now and then, and two hostiles kept flying:
            // the battle goes on for every pass.
            int left = HostileShipsLeft();
            int flying = 0;
            for (const Ship* s = ShipList; s; s = s->next)
                flying += s != PlayerShip && s->mode != ModeBreakingUp && s->mode != ModeRemoved;
            if (pass % 10 == 0)
                for (Ship* s = ShipList; s; s = s->next)
                    if (s->mode != ModeBreakingUp && s->mode != ModeRemoved && (s == PlayerShip || flying <= 2))
                        for (int j = 0; j < SHIP_SYSTEM_COUNT; ++j)
                            s->systems[j] = s->systemMax[j];
            if (left > 0) {
                Ship* hostile = HostileAt(std::rand() % left);
                if (flying > 2 && std::rand() % 400 == 0)
                    BreakUp(hostile);
                else if (std::rand() % 3 == 0 && (flying > 2 || hostile->systems[SYSTEM_HULL] > 8))
                    DamageShip(hostile, 1 + std::rand() % 4);
            }
            PassAfter(PASS_MS);
            if (BattleOver())
                break;
            if (pass % 500 == 499) {
                const BattleRecord before = Battle;
                ASSERT_TRUE(SavesAndLoads(why)) << why << " after pass " << pass;
                EXPECT_EQ(Battle.playTimeMs, before.playTimeMs);
                EXPECT_EQ(Battle.hitsTaken, before.hitsTaken);
                EXPECT_EQ(Battle.hostilesDestroyed, before.hostilesDestroyed);
            }
        }
        ASSERT_EQ(pass, PASSES) << "the battle went on; outcome " << CurrentBattleOutcome() << ", "
                                << HostileShipsLeft() << " left";
        EXPECT_TRUE(SavesAndLoads(why)) << why;
        EXPECT_LE(Battle.playTimeMs, PLAY_TIME_LIMIT_MS);
        EXPECT_GT(Battle.hostilesDestroyed, gone) << "ships broke up and were destroyed on the way";
        EXPECT_GT(Battle.hitsTaken, hitsAtStart);
        EXPECT_LE(Battle.hostilesDestroyed + HostileShipsLeft(), HOSTILE_SHIP_COUNT);
    }
}

// The counters' own steps: they stop at their limits and never wrap.
TEST(BattleCounters, StopAtTheirLimits)
{
    ResetBattleRecord();
    AddPlayTime(-5);
    EXPECT_EQ(Battle.playTimeMs, 0);
    AddPlayTime(250);
    EXPECT_EQ(Battle.playTimeMs, 250);
    Battle.playTimeMs = PLAY_TIME_LIMIT_MS - 1;
    AddPlayTime(INT64_MAX);
    EXPECT_EQ(Battle.playTimeMs, PLAY_TIME_LIMIT_MS);
    Battle.hitsTaken = INT32_MAX - 1;
    CountHitTaken();
    CountHitTaken();
    EXPECT_EQ(Battle.hitsTaken, INT32_MAX);
    ResetBattleRecord();
}
