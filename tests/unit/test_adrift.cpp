// A hostile gone for good: it can no longer see or turn, flies one line
// faster than the Kalveron can follow and already leads her and every sun
// by more than she could ever make up. A battle whose every hostile is so
// gone can no longer change; one with a hostile that may still come back,
// or that she may still catch, can.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_clock.h"
#include "platform/clock.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "screens/end_screen.h"
#include "space/adrift.h"
#include "space/difficulty.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

constexpr uint32_t PASS_MS = 17;

class AdriftGoneTest : public ConsoleTest {
protected:
    Ship* OneHostileFleeingEast();
};

// The one hostile left, far to the east of the Kalveron and every sun,
// flying east at 3.0 after a break-away, its detector failed.
Ship* AdriftGoneTest::OneHostileFleeingEast()
{
    ResetGameTables();
    WriteFile("DAT/ships.dat", "EAST 400000.0 9000.0\n");
    LoadWorld();
    SetBattleDifficulty(DIFFICULTY_CLASSIC);
    Ship* keep = nullptr;
    Ship** link = &ShipList;
    while (*link) {
        Ship* s = *link;
        if (s == PlayerShip || (!keep && s->x == 400000.0)) {
            if (s != PlayerShip)
                keep = s;
            link = &s->next;
            continue;
        }
        *link = s->next;
        delete s;
    }
    keep->systems[SYSTEM_DETECTOR_1 + 1] = 0;  // the detector of its setting
    keep->mode = ModeIdle;
    keep->target = PlayerShip;
    keep->heading = keep->desiredHeading = 0;
    keep->speed = keep->targetSpeed = 3.0f;
    return keep;
}

TEST_F(AdriftGoneTest, AHostileOnOneLineBeyondReachIsGoneForGoodAndOneThatMayComeBackIsNot)
{
    struct Case {
        const char* name;
        void (*change)(Ship* h);
        bool gone;
    };
    const Case cases[] = {
        {"blind after a break-away, far ahead of her", [](Ship*) {}, true},
        {"blind, but still within her reach", [](Ship* h) { h->x = 60000.0; }, false},
        {"blind, flying toward her", [](Ship* h) { h->heading = h->desiredHeading = 180; }, false},
        {"blind, but attacking: it steers after her", [](Ship* h) { h->mode = ModeAttacking; }, false},
        {"blind and idle without a target: it steers home", [](Ship* h) { h->target = nullptr; }, false},
        {"blind and returning: only a sweep would end it",
         [](Ship* h) {
             h->target = nullptr;
             h->mode = ModeReturning;
         },
         true},
        {"still turning", [](Ship* h) { h->desiredHeading = 90; }, false},
        {"no faster than she cruises", [](Ship* h) { h->speed = h->targetSpeed = 2.0f; }, false},
        {"seeing, CONTROL working", [](Ship* h) { h->systems[SYSTEM_DETECTOR_1 + 1] = 10; }, false},
        {"seeing, CONTROL failed, drifting away from home",
         [](Ship* h) {
             h->systems[SYSTEM_DETECTOR_1 + 1] = 10;
             h->systems[SYSTEM_CONTROL] = 0;
             h->mode = ModeReturning;
             h->target = nullptr;
             h->driftHeading = 0;
             h->heading = 90;
             h->speed = h->targetSpeed = 3.5f;
             h->homeX = 10000.0;
         },
         true},
        {"seeing, CONTROL failed, its home still ahead on its line",
         [](Ship* h) {
             h->systems[SYSTEM_DETECTOR_1 + 1] = 10;
             h->systems[SYSTEM_CONTROL] = 0;
             h->mode = ModeReturning;
             h->target = nullptr;
             h->driftHeading = 0;
             h->speed = h->targetSpeed = 3.5f;
             h->homeX = 900000.0;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* h = OneHostileFleeingEast();
        c.change(h);
        EXPECT_EQ(HostileGoneForGood(h), c.gone);
        EXPECT_EQ(BattleBeyondChange(), c.gone ? BATTLE_HOSTILES_GONE : BATTLE_CAN_CHANGE);
        EXPECT_FALSE(BattleAdrift()) << "she can steer";
    }
}

TEST_F(AdriftGoneTest, ABattleWithAHostileStillAtHomeCanChange)
{
    Ship* h = OneHostileFleeingEast();
    ASSERT_TRUE(HostileGoneForGood(h));
    Ship* home = new Ship(*h);
    home->systems[SYSTEM_DETECTOR_1 + 1] = 10;
    home->x = home->homeX = 20000.0;
    home->mode = ModeIdle;
    home->target = nullptr;
    home->speed = home->targetSpeed = 0.0f;
    home->next = ShipList;
    ShipList = home;
    EXPECT_FALSE(HostileGoneForGood(home));
    EXPECT_EQ(BattleBeyondChange(), BATTLE_CAN_CHANGE);
}

TEST_F(AdriftGoneTest, BeyondClassicABlindHostileStopsAndIsNotGone)
{
    // The level's own rule holds it where it is: the first pass stops it.
    Ship* h = OneHostileFleeingEast();
    SetBattleDifficulty(DIFFICULTY_NORMAL);
    GameClock.last = ManualClockValue();
    PassAfter(PASS_MS);
    EXPECT_EQ(h->targetSpeed, 0.0f);
    EXPECT_FALSE(HostileGoneForGood(h));
}

// The battle whose every hostile is gone for good ends at the next pass, lost,
// with its own line; with the hostile still in reach it goes on.
TEST_F(AdriftGoneTest, ABattleWhoseHostilesAreGoneForGoodEndsLostWithItsOwnLine)
{
    struct Case {
        const char* name;
        double hostileX;
        bool ends;
    };
    for (const Case& c : {Case{"gone for good", 400000.0, true}, Case{"still within her reach", 60000.0, false}}) {
        SCOPED_TRACE(c.name);
        const char* const line = "The battle is lost: every hostile left flies off for good";
        const int linesBefore = CountLogLines(line);
        Ship* h = OneHostileFleeingEast();
        h->x = c.hostileX;
        GameClock.last = ManualClockValue();
        PassAfter(PASS_MS);
        EXPECT_EQ(CurrentBattleOutcome(), c.ends ? BATTLE_LOST : BATTLE_GOING_ON);
        EXPECT_EQ(GameState == STATE_END_SCREEN, c.ends);
        EXPECT_EQ(CountLogLines(line) - linesBefore, c.ends ? 1 : 0);
        EXPECT_EQ(EndScreenShown().hostilesGone, c.ends);
        EXPECT_FALSE(EndScreenShown().adrift);
    }
}

}  // namespace
