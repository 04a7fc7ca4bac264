// The automated pilot itself: on a battle it must win (one hostile ahead,
// everything working) it wins within a few minutes of game time, so that a
// broken pilot cannot pass for a hard game in the balance runs.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "play/game_state.h"
#include "space/battle_record.h"
#include "space/difficulty.h"
#include "space/star_system.h"
#include "support/console_screen.h"
#include "support/pilot.h"

namespace {

class PilotTest : public ConsoleTest {
protected:
    // One hostile 7000 units ahead (the Kalveron starts facing east), out
    // of its own sight of the Kalveron; the other eleven taken out before
    // the battle starts.
    void OneHostileAhead()
    {
        ResetGameTables();
        std::string dat = "AHEAD 8000.0 9000.0\n";
        WriteFile("DAT/ships.dat", dat);
        LoadWorld();
        SetBattleDifficulty(DEFAULT_DIFFICULTY);
        Ship* keep = nullptr;
        Ship** link = &ShipList;
        while (*link) {
            Ship* s = *link;
            if (s == PlayerShip || (!keep && s->x == 8000.0)) {
                if (s != PlayerShip)
                    keep = s;
                link = &s->next;
                continue;
            }
            *link = s->next;
            delete s;
        }
        ASSERT_NE(keep, nullptr);
        ASSERT_EQ(HostileShipsLeft(), 1);
    }

    void PlayAndExpectAWin(Pilot& pilot)
    {
        AdvanceManualClock(5000);
        BeginPlay();
        PassAfter(0);
        ASSERT_TRUE(pilot.SeatCrew()) << pilot.Failure();
        const PilotResult r = pilot.Play(5 * 60 * 1000);
        EXPECT_TRUE(r.ended);
        EXPECT_TRUE(r.won) << "kills " << r.kills << ", hits taken " << r.hitsTaken << ", " << r.gameMs << " ms";
        EXPECT_EQ(r.kills, 1);
        EXPECT_LT(r.gameMs, 4 * 60 * 1000);
        EXPECT_EQ(GameState, STATE_END_SCREEN);
    }
};

TEST_F(PilotTest, WinsABattleWithOneHostileAheadWithinAFewMinutes)
{
    ASSERT_NO_FATAL_FAILURE(OneHostileAhead());
    Pilot pilot;
    PlayAndExpectAWin(pilot);
}

TEST_F(PilotTest, WithTheWarpDriveGoneItFliesFromTheManualControlConsoleAndStillWins)
{
    // No flight key works and nothing mends a system at 0: only the manual
    // control console moves the ship.
    ASSERT_NO_FATAL_FAILURE(OneHostileAhead());
    PlayerShip->systems[SYSTEM_WARP_DRIVE] = 0;
    Pilot pilot;
    PlayAndExpectAWin(pilot);
    EXPECT_EQ(PlayerShip->systems[SYSTEM_WARP_DRIVE], 0);
}

TEST_F(PilotTest, ChoosesTheRepairOfAFailedSystemAtTheStatusConsole)
{
    // The middle weapon below half: never mended unless chosen. The pilot
    // chooses it at its first visit and the repair ticks mend it.
    ASSERT_NO_FATAL_FAILURE(OneHostileAhead());
    PlayerShip->systems[SYSTEM_WEAPON_1] = 2;
    Pilot pilot;
    AdvanceManualClock(5000);
    BeginPlay();
    PassAfter(0);
    ASSERT_TRUE(pilot.SeatCrew()) << pilot.Failure();
    pilot.Play(40 * 1000);
    EXPECT_GT(PlayerShip->systems[SYSTEM_WEAPON_1], 2) << "the chosen repair never came";
}

}  // namespace
