// A saved game kept in the repository loads into today's game: the ship's
// operators sit where they sat, the ship is where it had flown to, and the
// console that was open is open again. The file was written by an earlier
// build of the game (the writer below, run with VANTRELL_WRITE_SAVE_FIXTURE
// naming the output file); a change to the saved bytes or to how they are
// read shows here as a file that no longer loads or loads differently.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "crew/crew.h"
#include "engine/game_clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "play/save_game.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace fs = std::filesystem;

namespace {

const fs::path FIXTURE = fs::path(VANTRELL_SOURCE_DIR) / "tests" / "fixtures" / "console_operators.sav";

// Roster members the console tests seat at the bridge: MIRRA OSTVALE stands
// west of the consoles, BRUN HOL south of them.
constexpr int MIRRA_OSTVALE = 3, BRUN_HOL = 5;

class SavedGameFixtureTest : public ConsoleTest {};

// Not a check: writes the fixture from the running build when asked to. It
// seats a pilot at manual control, raises the speed twice, seats a gunner at
// weapons while the ship flies on, and saves with the weapons console open.
TEST_F(SavedGameFixtureTest, WriteTheFixtureWhenAsked)
{
    const char* out = std::getenv("VANTRELL_WRITE_SAVE_FIXTURE");
    if (!out || !*out)
        GTEST_SKIP() << "set VANTRELL_WRITE_SAVE_FIXTURE to write the saved-game fixture";
    ASSERT_NO_FATAL_FAILURE(OpenConsole(CONSOLE_MANUAL, VKEY_M, STATE_MANUAL_CONSOLE));
    TapAfter(250, VKEY_ENTER);
    TapAfter(250, VKEY_ENTER);
    TapAfter(250, VKEY_M);
    ASSERT_EQ(GameState, STATE_SPACE_VIEW);
    ASSERT_NO_FATAL_FAILURE(SeatOperator(MIRRA_OSTVALE, CONSOLE_WEAPONS));
    for (int pass = 0; pass < 20; ++pass)
        PassAfter(100);
    ASSERT_NO_FATAL_FAILURE(OpenConsole(CONSOLE_WEAPONS, VKEY_W, STATE_WEAPONS_CONSOLE));
    // The console tests hold the repair tick an hour off; a game saves only
    // times near its clock.
    PlayerShip->repairTime = GameClock.now;
    ASSERT_TRUE(SaveGame());
    std::error_code ec;
    fs::copy_file(SaveFileName, out, fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::printf("ship at %.17g, %.17g heading %d speed %.9g target %.9g\n", PlayerShip->x, PlayerShip->y,
                PlayerShip->heading, PlayerShip->speed, PlayerShip->targetSpeed);
}

TEST_F(SavedGameFixtureTest, AnEarlierBuildsSaveLoadsWithItsOperatorsShipAndConsole)
{
    std::error_code ec;
    fs::copy_file(FIXTURE, SaveFileName, fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << FIXTURE << ": " << ec.message();
    ASSERT_EQ(LoadSavedGame(), LOAD_RESUMED);
    ASSERT_NE(PlayerShip, nullptr);

    EXPECT_EQ(PlayerShip->operators[CONSOLE_MANUAL], RosterMember(BRUN_HOL));
    EXPECT_EQ(PlayerShip->operators[CONSOLE_WEAPONS], RosterMember(MIRRA_OSTVALE));
    EXPECT_EQ(PlayerShip->operators[CONSOLE_STATUS], nullptr);
    EXPECT_EQ(PlayerShip->operators[CONSOLE_COMMS], nullptr);
    EXPECT_EQ(PlayerShip->operators[CONSOLE_NAVIGATION], nullptr);
    EXPECT_EQ(RosterMember(BRUN_HOL)->posture, POSTURE_SEATED);
    EXPECT_EQ(RosterMember(MIRRA_OSTVALE)->posture, POSTURE_SEATED);

    EXPECT_EQ(PlayerShip->targetSpeed, 1.0f);
    EXPECT_EQ(PlayerShip->x, 1427.2999999999906) << "the ship had flown east at heading 0";
    EXPECT_EQ(PlayerShip->y, PLAYER_START_Y);
    EXPECT_EQ(GameState, STATE_WEAPONS_CONSOLE);
    EXPECT_EQ(ReturnState, STATE_SPACE_VIEW);

    // The loaded game runs on: W closes the weapons console, S finds nobody
    // at the status console, M opens manual control for the seated pilot.
    TapAfter(250, VKEY_W);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    TapAfter(250, VKEY_M);
    EXPECT_EQ(GameState, STATE_MANUAL_CONSOLE);
}

}  // namespace
