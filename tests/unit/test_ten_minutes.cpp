// Ten minutes of the default start with nobody at any console: the game's own
// star system and deck maps, real main-loop passes at 60 a second on the
// manual clock, no key pressed. Every pass checks the repair rules against
// what the previous pass left; every minute the status console is drawn and
// read back against the ship, and a row of the table is noted: the hull, the
// energy in the banks, and which systems work.
//
// The table is printed when VANTRELL_TEN_MINUTE_TABLE is set: to standard
// output for "-", else into the file it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "consoles/status_console.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "space/damage.h"
#include "space/energy.h"
#include "space/feedback.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace fs = std::filesystem;

namespace {

constexpr int PASSES_PER_MINUTE = 3600;  // 60 passes a second
constexpr int MINUTES = 10;
constexpr int LIST_TOP = 425;
constexpr int LINE = 12;

const char* const SHORT_NAMES[SHIP_SYSTEM_COUNT] = {
    "B1", "B2", "B3", "B4", "B5", "B6", "B7", "", "", "",
    "HULL", "WALL", "CTRL", "WARP", "COMP", "LIFE", "REP", "D1", "D2", "D3",
    "D4", "HSEN", "COMM", "TELE", "W1", "W2", "W3", "W4", "W5",
};

const char* const LABELS[SHIP_SYSTEM_COUNT] = {
    "ENERGY BANK 1:", "ENERGY BANK 2:", "ENERGY BANK 3:", "ENERGY BANK 4:", "ENERGY BANK 5:",
    "ENERGY BANK 6:", "ENERGY BANK 7:", "", "", "",
    "HULL:", "FORCEWALL:", "CONTROL:", "WARP DRIVE:", "COMPUTER:",
    "LIFE SUPPORT:", "AUTO REPAIR:", "DETECTOR 1:", "DETECTOR 2:", "DETECTOR 3:",
    "DETECTOR 4:", "HULL SENSOR:", "COMMUNICATION:", "TELEPORT:", "WEAPON 1:",
    "WEAPON 2:", "WEAPON 3:", "", "",
};

int Percent(int32_t condition, int32_t max) { return max > 0 ? condition * 100 / max : 0; }

std::string Figure(int percent) { return std::to_string(percent) + "%"; }

int ConditionColour(int32_t condition, int32_t max)
{
    if (condition == 0)
        return 0;
    return condition >= max / 2 ? 2 : 1;
}

int HostilesLeft()
{
    int n = 0;
    for (const Ship* s = ShipList; s; s = s->next)
        n += s != PlayerShip;
    return n;
}

std::string Row(int minute, const Ship* ship)
{
    std::ostringstream row;
    row << "| " << minute << " | " << Percent(ship->systems[SYSTEM_HULL], ship->systemMax[SYSTEM_HULL]) << " % | "
        << TotalEnergy(ship) << " |";
    for (int b = 0; b < 7; ++b)
        row << ' ' << ship->banks[b] / 1000;
    row << " | ";
    std::string failed;
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
        if (ship->systemMax[i] > 0 && !SystemWorking(ship, i))
            failed += std::string(failed.empty() ? "" : " ") + SHORT_NAMES[i];
    row << (failed.empty() ? "all" : "all but " + failed) << " | " << HostilesLeft() << " |";
    return row.str();
}

class TenMinuteTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        ResetGameTables();
        std::error_code ec;
        for (const char* file : {"ships.dat", "planets.dat", "suns.dat"}) {
            fs::copy_file(fs::path(VANTRELL_GAME_DIR) / "DAT" / file, fs::path("DAT") / file,
                          fs::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << file << ": " << ec.message();
        }
        LoadWorld();
        ASSERT_EQ(HostilesLeft(), HOSTILE_SHIP_COUNT) << "the game's own ships.dat";
        std::srand(20261215);
        GameClock.last = ManualClockValue();
    }

    // Ten minutes of passes, nobody at any console and no key pressed. After
    // every pass no system may have been mended against the repair rules:
    // nothing below 5000 units, nothing below half, nothing by more than one
    // point a tick. The hull's refill by a hit that goes past zero is the one
    // rise that is no repair; it is counted.
    void DriveTenMinutes()
    {
        rows.push_back(Row(0, PlayerShip));
        seenHead = MessageList;
        Ship before = *PlayerShip;
        for (int minute = 1; minute <= MINUTES; ++minute) {
            for (int pass = 0; pass < PASSES_PER_MINUTE; ++pass) {
                PassAfter(pass % 3 == 0 ? 16 : 17);
                CheckRepairs(before, *PlayerShip, minute);
                CheckFailureReports(before, *PlayerShip, minute);
                before = *PlayerShip;
            }
            rows.push_back(Row(minute, PlayerShip));
            CheckStatusConsole(minute);
        }
        WriteTable();
    }

    void CheckRepairs(const Ship& before, const Ship& now, int minute)
    {
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i) {
            if (now.systems[i] <= before.systems[i])
                continue;
            ++rises;
            // A hit that takes the hull past zero refills it before the rest
            // of its damage lands: a jump of more than the one point a
            // repair tick gives.
            if (i == SYSTEM_HULL && now.systems[i] > before.systems[i] + 1) {
                ++hullRefills;
                continue;
            }
            const bool allowed = now.systems[i] == before.systems[i] + 1 && TotalEnergy(&before) > 5000 &&
                                 SystemWorking(&before, i);
            EXPECT_TRUE(allowed) << SHORT_NAMES[i] << " rose from " << before.systems[i] << " to "
                                 << now.systems[i] << " in minute " << minute << " with "
                                 << TotalEnergy(&before) << " energy";
        }
    }

    // A system that stopped working in the pass was reported in it by the
    // computer, and every report of the pass names a system that is out.
    void CheckFailureReports(const Ship& before, const Ship& now, int minute)
    {
        std::vector<std::string> reports;
        for (const MessageNode* m = MessageList; m && m != seenHead; m = m->next)
            if (m->sender == SENDER_SHIP_COMPUTER)
                reports.push_back(m->text);
        seenHead = MessageList;
        // The first report, as the space view showed it in its pass.
        if (!reports.empty() && !reportShown) {
            SaveScreenshot("failure-report");
            reportShown = true;
        }
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i) {
            if (now.systemMax[i] <= 0 || !SystemWorking(&before, i) || SystemWorking(&now, i))
                continue;
            ++failures;
            const std::string expected = FailureReport(i);
            EXPECT_NE(std::find(reports.begin(), reports.end(), expected), reports.end())
                << expected << " not said in minute " << minute;
        }
        for (const std::string& text : reports) {
            bool named = false;
            for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
                named = named || (text == FailureReport(i) &&
                                  (i == SYSTEM_HULL || !SystemWorking(&now, i)));
            EXPECT_TRUE(named) << "\"" << text << "\" in minute " << minute;
        }
        reported += static_cast<int>(reports.size());
    }

    // The status console, drawn as the crew would see it, shows each bank's
    // charge and each system's condition as the ship holds them.
    void CheckStatusConsole(int minute)
    {
        SCOPED_TRACE(testing::Message() << "minute " << minute);
        const Ship* ship = PlayerShip;
        for (int32_t cursor : {0, 18}) {
            StatusCursor = cursor;
            DrawStatusConsole();
            for (int b = 0; b < 7; ++b) {
                const int colour = ship->banks[b] == 0 ? 0 : ship->banks[b] >= ship->bankMax[b] / 2 ? 2 : 1;
                EXPECT_TRUE(TextAt(Figure(ship->banks[b] / 1000), 340, LIST_TOP + LINE * b, colour)) << "bank " << b;
            }
            const int first = cursor == 0 ? 0 : 15;
            int line = 0;
            for (int j = first; j <= 26 && line < 12; ++j) {
                if (ship->systemMax[j] == -1)
                    continue;
                const int colour = ConditionColour(ship->systems[j], ship->systemMax[j]);
                EXPECT_TRUE(TextAt(LABELS[j], 425, LIST_TOP + LINE * line, j == cursor ? 4 : colour)) << LABELS[j];
                EXPECT_TRUE(TextAt(Figure(Percent(ship->systems[j], ship->systemMax[j])), 575, LIST_TOP + LINE * line,
                                   colour))
                    << LABELS[j] << " at " << ship->systems[j];
                ++line;
            }
        }
        StatusCursor = 0;
    }

    void WriteTable()
    {
        const char* where = std::getenv("VANTRELL_TEN_MINUTE_TABLE");
        if (!where || !*where)
            return;
        std::ostringstream text;
        text << "\n" << ::testing::UnitTest::GetInstance()->current_test_info()->name() << "\n"
             << "| minute | hull | energy | banks 1-7 (thousands) | systems working | hostiles |\n"
             << "|---|---|---|---|---|---|\n";
        for (const std::string& row : rows)
            text << row << "\n";
        text << "system rises: " << rises << ", of them hull refills: " << hullRefills
             << "; systems that stopped working: " << failures << ", failure reports: " << reported << "\n";
        if (std::string(where) == "-") {
            std::printf("%s", text.str().c_str());
        } else {
            std::ofstream out(where, std::ios::app);
            out << text.str();
        }
    }

    std::vector<std::string> rows;
    const MessageNode* seenHead = nullptr;
    bool reportShown = false;
    int failures = 0;
    int reported = 0;
    int rises = 0;
    int hullRefills = 0;
};

}  // namespace

TEST_F(TenMinuteTest, TheDefaultStartLeftAloneKeepsTheRepairRules)
{
    DriveTenMinutes();
}

// The same with the Kalveron put beside the eastern patrol, so that the ten
// minutes are spent under fire: what a crew still walking to its seats meets.
TEST_F(TenMinuteTest, UnderFireWithNobodyAtTheConsolesTheRulesHoldAndTheConsoleTellsTheTruth)
{
    PlayerShip->x = 7000.0;
    PlayerShip->y = 10400.0;
    DriveTenMinutes();
    int failed = 0;
    for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
        failed += PlayerShip->systemMax[i] > 0 && !SystemWorking(PlayerShip, i);
    EXPECT_GT(failed, 0) << "the patrol found the ship and hit it";
    EXPECT_GT(reported, 0) << "the computer said what failed";
}
