// Star-system loading from the three DAT files (full, missing, short and
// malformed), locale-independent decimals, the ship list with its formation
// leaders, and the SystemWorking and TotalEnergy rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <vector>

#include "play/game_state.h"
#include "space/hud_rects.h"
#include "space/star_system.h"
#include "support/game_world.h"

namespace {

// Feeds ship, planet and sun records to the loader and checks the resulting tables, ship list and
// log lines. Most tests write files under DAT, call LoadStarSystem and inspect the globals it
// fills; others hand a string stream and their own array to one reader and look at the
// DatReadResult. Reading stops at the first bad or absent value, and what was stored before it
// stays. Hostile turns the newest-first ship list back into record order, so it needs a loaded
// system.
class StarSystemTest : public GameWorldTest {};

// A record is a label, x and y. The twelve include fractions and a negative x, so a reader that
// took whole or unsigned numbers would be noticed.
const char* const FULL_SHIPS =
    "S1 100.5 200.25\nS2 300 400\nS3 310 410\nS4 320 420\nS5 500 600\nS6 -700.75 800\n"
    "S7 900 1000\nS8 1100 1200\nS9 1300 1400\nS10 1500 1600\nS11 1700 1800\nS12 1900 2000\n";
// After the label come name, type, government, x, y and the four picture edges. Only the exact
// word FEDERATION gives government 1, so the second and third planets vary it by case and by one
// extra letter.
const char* const FULL_PLANETS =
    "P1 VESTRA 1 FEDERATION 4000 12000 1 1 151 151\n"
    "P2 KORRATH 0 federation 14000 6000 152 1 302 151\n"
    "P3 DUSKMERE 1 FEDERATIONS 9000 20000 303 1 453 151\n";
// A record is a label, x, y and parallax.
const char* const FULL_SUNS = "A 2600 13600 5\nB 16000 4500 4\nC 11000 22000 6\n";

std::vector<Ship*> ShipsInListOrder()
{
    // Collects pointers only; the ships still belong to the list, so the result must not be used
    // after ResetStarSystem.
    std::vector<Ship*> ships;
    for (Ship* s = ShipList; s; s = s->next)
        ships.push_back(s);
    return ships;
}

// Hostile ship n (0-based record order): the list runs from the last loaded.
Ship* Hostile(int n)
{
    std::vector<Ship*> ships = ShipsInListOrder();
    // With twelve hostiles, n = 0 maps to index 11 and n = 11 to index 0; the player's ship
    // follows at 12. On a shorter list at() throws instead of reading past the end.
    return ships.at(HOSTILE_SHIP_COUNT - 1 - n);
}

std::vector<ShipPlacement> ReadShips(const std::string& text, DatReadResult* result = nullptr)
{
    // The reader gets a bare pointer, so the vector must already have room for every hostile ship.
    // Entries it never reaches keep their initial values, which the tests compare with
    // MISSING_SHIP_X.
    std::vector<ShipPlacement> placements(HOSTILE_SHIP_COUNT);
    std::istringstream in(text);
    DatReadResult r = ReadShipsDat(in, placements.data());
    if (result)
        *result = r;
    return placements;
}

}  // namespace

TEST_F(StarSystemTest, WithoutFilesOnlyThePlayerShipAndTheDefaultsExist)
{
    // Absent files are no failure: the call still returns 1, and each file leaves one warning in
    // the log.
    EXPECT_EQ(LoadStarSystem(), 1);
    std::vector<Ship*> ships = ShipsInListOrder();
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0], PlayerShip);
    EXPECT_EQ(PlayerShip->x, 1000.0);
    EXPECT_EQ(PlayerShip->y, 9000.0);
    EXPECT_EQ(PlayerShip->frameTime, GameClock.now);
    for (int i = 0; i < PLANET_COUNT; ++i) {
        EXPECT_EQ(Planets[i].name, "ABC");
        // Defaults stand in a row 150 units apart: 5000, 5150 and 5300.
        EXPECT_EQ(Planets[i].x, 5000 + 150 * i);
        EXPECT_EQ(Planets[i].y, 16000);
        EXPECT_EQ(Planets[i].picture.left, 152);
        EXPECT_EQ(Suns[i].x, 5000 + 150 * i);
        EXPECT_EQ(Suns[i].y, 15050);
        EXPECT_EQ(Suns[i].baseY, 15050);
        EXPECT_EQ(Suns[i].parallax, 5);
    }
    EXPECT_EQ(HudScanner.right, 144);
    EXPECT_EQ(HudStar2.left, 29);
    EXPECT_EQ(CountLogLines("Warning: DAT/ships.dat could not be opened; no hostile ships are placed"), 1);
    EXPECT_EQ(CountLogLines("Warning: DAT/planets.dat could not be opened; the planets keep their defaults"), 1);
    EXPECT_EQ(CountLogLines("Warning: DAT/suns.dat could not be opened; the suns keep their defaults"), 1);
}

// A directory or a named pipe under a file's name is the missing file: the
// same line and the same defaults, and nothing waits for a writer.
TEST_F(StarSystemTest, DirectoriesAndPipesAreMissingFiles)
{
    std::filesystem::create_directories("DAT/ships.dat");
    // Opening a pipe for reading normally blocks until somebody writes, so a loader that simply
    // opened it would hang here.
    ASSERT_EQ(mkfifo("DAT/planets.dat", 0644), 0);
    // The link leads to a directory, so the loader has to judge what the name points to and not
    // the link itself.
    std::filesystem::create_symlink("/", "DAT/suns.dat");
    EXPECT_EQ(LoadStarSystem(), 1);
    EXPECT_EQ(ShipsInListOrder().size(), 1u);
    EXPECT_EQ(Planets[0].name, "ABC");
    EXPECT_EQ(Suns[2].x, 5300);
    for (const char* file : StarSystemFiles)
        EXPECT_EQ(CountLogLines(std::string("Warning: ") + file + " could not be opened; "), 1) << file;
}

TEST_F(StarSystemTest, FullFilesFillShipsPlanetsAndSunsWithFormationLeaders)
{
    WriteFile("DAT/ships.dat", FULL_SHIPS);
    WriteFile("DAT/planets.dat", FULL_PLANETS);
    WriteFile("DAT/suns.dat", FULL_SUNS);
    LoadStarSystem();

    std::vector<Ship*> ships = ShipsInListOrder();
    // Twelve hostile ships and the player's own.
    ASSERT_EQ(ships.size(), 13u);
    EXPECT_EQ(ships.back(), PlayerShip) << "the player's ship, created first, ends the list";
    EXPECT_EQ(Hostile(11), ships.front()) << "ship 12 heads the list";
    EXPECT_EQ(Hostile(0)->x, 100.5);
    EXPECT_EQ(Hostile(0)->y, 200.25);
    EXPECT_EQ(Hostile(0)->homeX, 100.5);
    EXPECT_EQ(Hostile(5)->x, -700.75);
    EXPECT_EQ(Hostile(11)->homeY, 2000.0);
    for (int n = 0; n < HOSTILE_SHIP_COUNT; ++n) {
        // Ships 3 and 4 follow ship 2; the other hostiles have no leader.
        Ship* expectedLeader = (n == 2 || n == 3) ? Hostile(1) : nullptr;
        EXPECT_EQ(Hostile(n)->leader, expectedLeader) << "ship " << n + 1;
        EXPECT_EQ(Hostile(n)->kind, SHIP_KIND_HOSTILE);
        EXPECT_EQ(Hostile(n)->aiControlled, 1);
    }
    EXPECT_EQ(PlayerShip->leader, nullptr);
    EXPECT_EQ(PlayerShip->operators[CONSOLE_COMMS], nullptr);

    EXPECT_EQ(Planets[0].name, "VESTRA");
    EXPECT_EQ(Planets[0].government, 1);
    EXPECT_EQ(Planets[1].government, 0) << "lower case is a free world";
    EXPECT_EQ(Planets[2].government, 0) << "extra characters make a free world";
    EXPECT_EQ(Planets[1].planetType, 0);
    EXPECT_EQ(Planets[2].x, 9000);
    EXPECT_EQ(Planets[2].picture.right, 453);
    EXPECT_EQ(Suns[1].x, 16000);
    EXPECT_EQ(Suns[1].baseX, 16000);
    EXPECT_EQ(Suns[1].baseY, 4500);
    EXPECT_EQ(Suns[1].parallax, 4);
    EXPECT_EQ(CountLogLines("DAT/"), 0);
}

TEST_F(StarSystemTest, TheShippedDataLoadsCompletelyAndKeepsShipsOutOfTheFirstSweep)
{
    // Copies the data from the source tree into the test's own DAT directory, where LoadStarSystem
    // looks for it.
    for (const char* name : {"ships.dat", "planets.dat", "suns.dat"})
        WriteFile(std::string("DAT/") + name, ReadFile(std::string(VANTRELL_SOURCE_DIR) + "/data/DAT/" + name));
    LoadStarSystem();
    EXPECT_EQ(CountLogLines("DAT/"), 0) << "every record of the shipped files is well formed";
    int federationWorlds = 0;
    // government is 0 or 1, so the sum is the number of federation worlds.
    for (const Planet& p : Planets)
        federationWorlds += p.government;
    EXPECT_GE(federationWorlds, 1);
    // A SHORT sweep covers 50 cells of 125 units each way; no hostile may start inside it.
    for (int n = 0; n < HOSTILE_SHIP_COUNT; ++n) {
        double dx = Hostile(n)->x - PlayerShip->x;
        double dy = Hostile(n)->y - PlayerShip->y;
        // The cast cuts toward zero: 6249 units is cell 49 and inside, 6250 is cell 50 and
        // outside. A ship is inside only if both axes are.
        bool inside = std::abs(static_cast<int>(dx / 125)) < 50 && std::abs(static_cast<int>(dy / 125)) < 50;
        EXPECT_FALSE(inside) << "ship " << n + 1;
    }
}

TEST_F(StarSystemTest, ShipsFileStopsAtTheFirstMissingOrMalformedValue)
{
    // Records count from 0 here. When the text runs out after whole records, the stop is at the
    // label of the next one, so two full ships give record 2.
    struct Case {
        const char* text;
        int stopRecord;  // -1: complete
        const char* stopField;
        bool endedEarly;
        double x0, y0, x1, y1;
    };
    const double M = MISSING_SHIP_X;
    // In the second case ship 0 is whole and ship 1 has its x but no y, so the stop is record 1,
    // field y, ended early. A malformed value also ends the reading, so the B record after "oops"
    // is never stored. Signs, exponents and bare points are accepted, but not hex, nan, inf, a
    // double sign or 3000000000.
    const Case cases[] = {
        {"", 0, "label", true, M, M, M, M},
        {"A 1.5 2.5 B 3.5", 1, "y", true, 1.5, 2.5, 3.5, M},
        {"A 1.5 oops B 3 4", 0, "y", false, 1.5, M, M, M},
        {"A +2 -3e2 B .5 7.", 2, "label", true, 2, -300, 0.5, 7},
        {"A 1,5 2 B 3 4", 0, "x", false, M, M, M, M},
        {"A 1e400 2", 0, "x", false, M, M, M, M},
        {"A nan 2", 0, "x", false, M, M, M, M},
        {"A inf 2", 0, "x", false, M, M, M, M},
        {"A 0x10 2", 0, "x", false, M, M, M, M},
        {"A 3000000000 2", 0, "x", false, M, M, M, M},
        {"A +-5 2", 0, "x", false, M, M, M, M},
        {"A\t1\r\n\v\f2   B\n\n3 4", 2, "label", true, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        DatReadResult r;
        std::vector<ShipPlacement> p = ReadShips(c.text, &r);
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(r.complete);
        EXPECT_EQ(r.record, c.stopRecord);
        EXPECT_STREQ(r.field, c.stopField);
        EXPECT_EQ(r.endedEarly, c.endedEarly);
        EXPECT_EQ(p[0].x, c.x0);
        EXPECT_EQ(p[0].y, c.y0);
        EXPECT_EQ(p[1].x, c.x1);
        EXPECT_EQ(p[1].y, c.y1);
        // No case gets past the second record, so the remaining ships must be untouched.
        for (int n = 2; n < HOSTILE_SHIP_COUNT; ++n)
            EXPECT_EQ(p[n].x, M) << "ship " << n + 1;
    }
}

TEST_F(StarSystemTest, ShortShipsFileStillGivesTwelveShipsTheMissingOnesAtTheOrigin)
{
    // The text breaks off after the second x. That x is kept, its y stays 0, and ten further ships
    // are still created.
    WriteFile("DAT/ships.dat", "FIRST 7800 10400\nSECOND 8500");
    LoadStarSystem();
    ASSERT_EQ(ShipsInListOrder().size(), 13u);
    EXPECT_EQ(Hostile(0)->x, 7800.0);
    EXPECT_EQ(Hostile(1)->x, 8500.0);
    EXPECT_EQ(Hostile(1)->y, 0.0);
    for (int n = 2; n < HOSTILE_SHIP_COUNT; ++n) {
        EXPECT_EQ(Hostile(n)->x, 0.0);
        EXPECT_EQ(Hostile(n)->homeY, 0.0);
    }
    // Leaders go by position in the list, so ship 3 follows ship 2 even without a record of its
    // own.
    EXPECT_EQ(Hostile(2)->leader, Hostile(1));
    // The log counts records from 1, while DatReadResult counts from 0.
    EXPECT_EQ(CountLogLines("DAT/ships.dat: record 2, field y is missing"), 1);
}

TEST_F(StarSystemTest, PlanetAndSunFilesKeepDefaultsFromTheBadValueOn)
{
    // Planet 2's type is out of 0..1: its name is stored, the rest stay default.
    WriteFile("DAT/planets.dat",
              "P1 VESTRA 1 FEDERATION 4000 12000 1 1 151 151\n"
              "P2 KORRATH 2 FEDERATION 14000 6000 152 1 302 151\n"
              "P3 DUSKMERE 0 X 1 2 3 4 5 6\n");
    // Sun 2's y overflows int32: its x is stored and becomes its base too.
    WriteFile("DAT/suns.dat", "A -2147483648 +7 3\nB 16000 2147483648 4\nC 1 2 3\n");
    LoadStarSystem();

    EXPECT_EQ(Planets[0].x, 4000);
    EXPECT_EQ(Planets[1].name, "KORRATH");
    EXPECT_EQ(Planets[1].planetType, 1);
    // The record does say FEDERATION, but reading stopped at the type before it, so the default 0
    // remains.
    EXPECT_EQ(Planets[1].government, 0);
    EXPECT_EQ(Planets[1].x, 5150);
    // The third record is well formed, yet nothing after the first bad value is read.
    EXPECT_EQ(Planets[2].name, "ABC");
    EXPECT_EQ(CountLogLines("DAT/planets.dat: record 2, field type is malformed"), 1);

    // The lowest int32 is still accepted; 2147483648 in the next record is one above the highest
    // and is refused.
    EXPECT_EQ(Suns[0].x, INT32_MIN);
    EXPECT_EQ(Suns[0].y, 7);
    EXPECT_EQ(Suns[0].parallax, 3);
    EXPECT_EQ(Suns[1].x, 16000);
    EXPECT_EQ(Suns[1].baseX, 16000);
    EXPECT_EQ(Suns[1].y, 15050);
    EXPECT_EQ(Suns[1].baseY, 15050);
    EXPECT_EQ(Suns[1].parallax, 5);
    EXPECT_EQ(Suns[2].x, 5300);
    EXPECT_EQ(CountLogLines("DAT/suns.dat: record 2, field y is malformed"), 1);
}

TEST_F(StarSystemTest, ZeroParallaxIsRefusedAndKeepsTheDefault)
{
    // The reader only overwrites what it reads, so the caller has to put the defaults in first.
    Sun suns[SUN_COUNT] = {DefaultSun(0), DefaultSun(1), DefaultSun(2)};
    std::istringstream in("A 10 20 0 B 30 40 2 C 50 60 7");
    DatReadResult r = ReadSunsDat(in, suns);
    EXPECT_FALSE(r.complete);
    EXPECT_STREQ(r.field, "parallax");
    EXPECT_EQ(suns[0].x, 10);
    // The base is set even though the record fails later, at its parallax.
    EXPECT_EQ(suns[0].baseY, 20);
    EXPECT_EQ(suns[0].parallax, 5);
    EXPECT_EQ(suns[1].x, 5150) << "reading stopped at the zero";
}

TEST_F(StarSystemTest, OverlongTokensAreMalformedWithoutReadingThemWhole)
{
    std::string name(100000, 'N');
    Planet planets[PLANET_COUNT] = {DefaultPlanet(0), DefaultPlanet(1), DefaultPlanet(2)};
    std::istringstream in("P1 " + name + " 1 FEDERATION 1 2 3 4 5 6");
    DatReadResult r = ReadPlanetsDat(in, planets);
    EXPECT_STREQ(r.field, "name");
    // An overlong name counts as malformed, not as the end of the file, and no shortened piece of
    // it is stored.
    EXPECT_FALSE(r.endedEarly);
    EXPECT_EQ(planets[0].name, "ABC");
}

// The keyboard driver switches the process to the desktop's locale, which may
// write decimals with a comma; the files keep full stops.
TEST_F(StarSystemTest, DecimalsReadTheSameUnderADecimalCommaLocale)
{
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"};
    // Copied into a string because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    for (const char* name : commaLocales) {
        // A name that is not installed returns null and changes nothing. The decimal point is
        // checked as well, since only a real comma makes the C half of this test meaningful.
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            commaLocale = true;
            break;
        }
    }
    // The C++ global locale too, as stream extraction would follow it.
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet, so nothing deletes it here. A locale built from a
    // custom facet has no name, so making it global leaves the C locale chosen above in place.
    std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));

    WriteFile("DAT/ships.dat", "A 1000.5 2000.25 B 1,5 3");
    LoadStarSystem();

    std::locale::global(previousGlobal);
    // Comes after the C++ restore, because making a named locale global also sets the C locale and
    // would replace the one put back here.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(Hostile(0)->x, 1000.5);
    EXPECT_EQ(Hostile(0)->y, 2000.25);
    EXPECT_EQ(Hostile(1)->x, MISSING_SHIP_X) << "a comma is never a decimal point in the files";
    // The checks above have already run by now, so the skip only reports that the C locale was not
    // covered.
    if (!commaLocale)
        GTEST_SKIP() << "no decimal-comma C locale installed (needs de_DE.UTF-8); only the C++ locale was checked";
}

TEST_F(StarSystemTest, SystemWorkingAtHalfOfTheMaximum)
{
    LoadStarSystem();
    Ship& s = *PlayerShip;
    struct Case {
        int index;
        int32_t value;
        int32_t max;
        bool working;
    };
    // Half is rounded down: 7 of 15 works and 6 does not. A system with -1 for both value and
    // maximum counts as working, but -1 against a maximum of 20 does not.
    const Case cases[] = {
        {SYSTEM_HULL, 25, 50, true},  {SYSTEM_HULL, 24, 50, false}, {SYSTEM_FORCEWALL, 7, 15, true},
        {SYSTEM_FORCEWALL, 6, 15, false}, {SYSTEM_COMPUTER, -1, -1, true}, {SYSTEM_CONTROL, 0, 0, true},
        {SYSTEM_CONTROL, -1, 20, false},
    };
    for (const Case& c : cases) {
        s.systems[c.index] = c.value;
        s.systemMax[c.index] = c.max;
        EXPECT_EQ(SystemWorking(&s, c.index), c.working) << c.value << " of " << c.max;
    }
    // A null ship or an index outside the table is answered with false.
    EXPECT_FALSE(SystemWorking(nullptr, SYSTEM_HULL));
    EXPECT_FALSE(SystemWorking(&s, -1));
    EXPECT_FALSE(SystemWorking(&s, SHIP_SYSTEM_COUNT));
}

TEST_F(StarSystemTest, TotalEnergyCountsEveryExistingBankWhateverItsCondition)
{
    WriteFile("DAT/ships.dat", "A 1 1");
    LoadStarSystem();
    Ship& player = *PlayerShip;
    EXPECT_EQ(TotalEnergy(&player), 700000);
    // One record is enough for this, because the loader creates all twelve hostile ships anyway.
    EXPECT_EQ(TotalEnergy(Hostile(0)), 400000);

    player.systems[SYSTEM_ENERGY_BANK_1 + 2] = 1;  // bank 3 badly damaged, still counts
    player.banks[2] = 40000;
    player.banks[8] = 99999;  // bank 9 does not exist on the player's ship
    // Bank 3 falls from 100000 to 40000, so 700000 becomes 640000. Its damage takes nothing more
    // away, and the 99999 in bank 9 adds nothing.
    EXPECT_EQ(TotalEnergy(&player), 640000);
    EXPECT_EQ(TotalEnergy(nullptr), 0);
}

TEST_F(StarSystemTest, ResetFreesEveryShipAndEmptiesTheTables)
{
    WriteFile("DAT/ships.dat", FULL_SHIPS);
    LoadStarSystem();
    ResetStarSystem();
    EXPECT_EQ(ShipList, nullptr);
    EXPECT_EQ(PlayerShip, nullptr);
    // Emptied, not put back to the default "ABC"; LoadStarSystem fills in the defaults and the HUD
    // rectangles again.
    EXPECT_EQ(Planets[0].name, "");
    EXPECT_EQ(HudScanner.right, 0);
    LoadStarSystem();
    // A list that had kept its old ships would be longer than 13.
    EXPECT_EQ(ShipsInListOrder().size(), 13u) << "loading again after a reset starts from scratch";
}
