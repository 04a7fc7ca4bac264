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

class PilotTest : public ConsoleTest {};

TEST_F(PilotTest, WinsABattleWithOneHostileAheadWithinAFewMinutes)
{
    // One hostile 7000 units ahead (the Kalveron starts facing east), out
    // of its own sight of the Kalveron; the other eleven taken out before
    // the battle starts.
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
    AdvanceManualClock(5000);
    BeginPlay();
    PassAfter(0);

    Pilot pilot;
    ASSERT_TRUE(pilot.SeatCrew()) << pilot.Failure();
    const PilotResult r = pilot.Play(5 * 60 * 1000);
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.won) << "kills " << r.kills << ", hits taken " << r.hitsTaken << ", " << r.gameMs << " ms";
    EXPECT_EQ(r.kills, 1);
    EXPECT_LT(r.gameMs, 4 * 60 * 1000);
    EXPECT_EQ(GameState, STATE_END_SCREEN);
}

}  // namespace
