// Crew movement on small maps built in the test: the probe rule, the eight
// probe cases of a forward step and the four of a backward one, keeping
// clear of other crew, turning, the step and frame timing, seats with the
// ship's console operator fields, the teleport between the two maps, and what
// the map keys hand back to the main loop.
#include <gtest/gtest.h>

#include <cmath>

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "space/star_system.h"
#include "support/deck_fixture.h"
#include "support/game_world.h"

namespace {

// Object layer values used to build the maps: one that stops a step, one that can be sat on and
// one that SPACE opens. An empty cell reads 0.
constexpr int32_t BLOCK = 48;
constexpr int32_t SEAT = 33;
constexpr int32_t DOOR = 192;

// The tests either call a movement function directly on a placed crew member or go through Keys,
// which plays one pass of the main loop at a chosen time. Times are offsets from START_MS, and the
// limits are measured between successive calls, so offsets within a test must rise.
class CrewMovementTest : public GameWorldTest {
protected:
    void SetClock(int64_t offset)
    {
        // Setting the manual clock is not enough by itself: the game clock has to be read again
        // before the movement code runs.
        SetManualClock(static_cast<uint32_t>(START_MS + offset));
        ReadGameClock();
    }
    // One call of the map keys with the keys held at game time offset.
    ScreenKeysResult Keys(int64_t offset, std::initializer_list<int> keys)
    {
        SetClock(offset);
        for (int k : keys)
            PressKey(k);
        // Keys are down for this one call only. Releasing them afterwards keeps a key from leaking
        // into the next call and turning or moving the crew member there.
        ScreenKeysResult r = UpdateCrewMovement();
        for (int k : keys)
            ReleaseKey(k);
        return r;
    }
    // Truncates toward zero as the probe does, so -10 falls in cell 0 and not in cell -1.
    int32_t CellOf(double v) { return static_cast<int32_t>(std::trunc(v / 32)); }
};

TEST_F(CrewMovementTest, ProbeReadsTheObjectLayerAndTreatsOffLayerAsBlocked)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 8, {{0, 0, 5}, {0, 1, 6}, {9, 7, 7}, {3, 2, 10}});
    struct Case {
        double x, y;
        int32_t expected;
        const char* why;
    };
    // The probe reads index row * 10 + column and checks only that index against the layer's 80
    // cells, not the column by itself. So x = 322 in row 0 gives index 10, which is column 0 of
    // row 1, while x = -33 gives index -1 and counts as blocked. The huge values and the NaN fit
    // no integer, and converting them to one is undefined in C++, yet they must come back as
    // blocked too.
    const Case cases[] = {
        {3 * 32 + 1, 2 * 32 + 31, 10, "inside"},
        {3 * 32 - 0.5, 2 * 32 + 5, 0, "the cell to the left"},
        {-10, 5, 5, "left of the map truncates into column 0"},
        {5, -31, 5, "above the map truncates into row 0"},
        {-33, 5, 1, "a whole cell left of the map is off the layer"},
        {10 * 32 + 2, 0, 6, "right of the last column reads column 0 of the next row"},
        {9 * 32 + 5, 7 * 32 + 31, 7, "the last cell"},
        {5, 8 * 32, 1, "below the last row"},
        {1e300, 5, 1, "beyond any cell number"},
        {5, -1e300, 1, "beyond any cell number above"},
        {std::nan(""), 5, 1, "not a number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProbeAt(c.x, c.y), c.expected) << c.why;
}

// Heading 45 puts the front middle and both front corners on three different
// cells, so each can be blocked alone.
struct ProbeCase {
    // Which probes are blocked: front middle, front left corner (corner 0) and front right corner
    // (corner 3).
    bool f, l, r;
    bool movesX, movesY;
    int32_t headingAfter;
};

class ForwardProbeTest : public CrewMovementTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ForwardProbeTest, ActsOnTheFrontProbes)
{
    const ProbeCase& c = GetParam();
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {});
    // At heading 45 the corners lie at (0, -22.63) and (22.63, 0) from the centre. From (90, 100)
    // the left corner is in column 2, row 2, the right one in column 3, row 3, and the middle
    // between them in column 3, row 2.
    CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 90, 100, 45);
    int32_t fc = CellOf(m.x + (m.cornerX[0] + m.cornerX[3]) / 2), fr = CellOf(m.y + (m.cornerY[0] + m.cornerY[3]) / 2);
    int32_t lc = CellOf(m.x + m.cornerX[0]), lr = CellOf(m.y + m.cornerY[0]);
    int32_t rc = CellOf(m.x + m.cornerX[3]), rr = CellOf(m.y + m.cornerY[3]);
    // If two probes shared a cell, blocking one would block the other and the case would test
    // something else. These checks stop the test should the start position or the corners change.
    ASSERT_FALSE(fc == lc && fr == lr);
    ASSERT_FALSE(fc == rc && fr == rr);
    ASSERT_FALSE(lc == rc && lr == rr);
    if (c.f)
        CurrentMap->objectLayer[fr * 10 + fc] = BLOCK;
    if (c.l)
        CurrentMap->objectLayer[lr * 10 + lc] = BLOCK;
    if (c.r)
        CurrentMap->objectLayer[rr * 10 + rc] = BLOCK;

    WalkForward(m);
    // A forward step is 4 pixels along the heading, so at 45 degrees about 2.83 to the right and
    // 2.83 up, where up means a smaller y.
    double step = 4 * std::cos(45 * 3.141592654 / 180);
    EXPECT_NEAR(m.x, c.movesX ? 90 + step : 90, 1e-9);
    EXPECT_NEAR(m.y, c.movesY ? 100 - step : 100, 1e-9);
    EXPECT_EQ(m.heading, c.headingAfter);
    ExpectCornersForHeading(m, c.headingAfter);
}

// A blocked middle stops both axes. One blocked corner turns the crew member 2 degrees away from
// it, even when the middle is blocked as well: right blocked gives 47, left blocked gives 43. With
// both corners blocked there is neither movement nor a turn.
INSTANTIATE_TEST_SUITE_P(EightCases, ForwardProbeTest,
                         ::testing::Values(ProbeCase{false, false, false, true, true, 45},
                                           ProbeCase{false, false, true, false, true, 47},   // slide A, left 2
                                           ProbeCase{false, true, false, true, false, 43},   // slide B, right 2
                                           ProbeCase{false, true, true, false, false, 45},
                                           ProbeCase{true, true, false, false, false, 43},
                                           ProbeCase{true, false, true, false, false, 47},
                                           ProbeCase{true, false, false, false, false, 45},
                                           ProbeCase{true, true, true, false, false, 45}));

// In the other two quarters (91..180, 271..359) the slides swap axes.
TEST_F(CrewMovementTest, SlidesSwapAxesInTheSecondQuarter)
{
    struct Case {
        bool blockLeft;
        bool movesX, movesY;
        int32_t headingAfter;
    };
    // At heading 135 a free step goes left and up. With the right corner blocked x moves, where at
    // heading 45 it was y. The turn keeps its direction: still 2 degrees left, from 135 to 137.
    for (const Case& c : {Case{false, true, false, 137}, Case{true, false, true, 133}}) {
        // Clears the map and crew of the previous case, so its blocked cell and turned crew member
        // do not carry over.
        ResetGameTables();
        BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {});
        CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 145, 110, 135);
        int corner = c.blockLeft ? 0 : 3;
        CurrentMap->objectLayer[CellOf(m.y + m.cornerY[corner]) * 10 + CellOf(m.x + m.cornerX[corner])] = BLOCK;
        WalkForward(m);
        double step = 4 * std::cos(45 * 3.141592654 / 180);
        EXPECT_NEAR(m.x, c.movesX ? 145 - step : 145, 1e-6) << (c.blockLeft ? "left" : "right") << " blocked";
        EXPECT_NEAR(m.y, c.movesY ? 110 - step : 110, 1e-6) << (c.blockLeft ? "left" : "right") << " blocked";
        EXPECT_EQ(m.heading, c.headingAfter);
    }
}

TEST_F(CrewMovementTest, BackwardStepActsOnTheBackProbesAndNeverTurns)
{
    struct Case {
        bool f, l, r;
        bool movesX, movesY;
    };
    // The columns stand for the back middle, corner 1 and corner 2. From (134, 90) at heading 45
    // these fall in cells (3, 3), (3, 2) and (4, 3), so each can be blocked alone.
    const Case cases[] = {
        {false, false, false, true, true},
        {false, false, true, true, false},  // back slide A
        {false, true, false, false, true},  // back slide B
        {true, false, false, false, false},
        {false, true, true, false, false},
        {true, true, true, false, false},
    };
    for (const Case& c : cases) {
        ResetGameTables();
        BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {});
        CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 134, 90, 45);
        // Blocks the cell under a point given relative to the crew member's centre.
        auto block = [&](double ox, double oy) {
            CurrentMap->objectLayer[CellOf(m.y + oy) * 10 + CellOf(m.x + ox)] = BLOCK;
        };
        if (c.f)
            block((m.cornerX[1] + m.cornerX[2]) / 2, (m.cornerY[1] + m.cornerY[2]) / 2);
        if (c.l)
            block(m.cornerX[1], m.cornerY[1]);
        if (c.r)
            block(m.cornerX[2], m.cornerY[2]);
        WalkBackward(m);
        // Backward steps are half as long as forward ones: 2 pixels, so about 1.41 on each axis,
        // to the left and down at this heading.
        double step = 2 * std::cos(45 * 3.141592654 / 180);
        EXPECT_NEAR(m.x, c.movesX ? 134 - step : 134, 1e-9) << c.f << c.l << c.r;
        EXPECT_NEAR(m.y, c.movesY ? 90 + step : 90, 1e-9) << c.f << c.l << c.r;
        EXPECT_EQ(m.heading, 45);
    }
}

TEST_F(CrewMovementTest, ForwardStepGivesWayToOtherCrewAtThirtyTwoPixels)
{
    struct Case {
        double otherX, otherY;
        int32_t heading;
        bool movesX, movesY;
        const char* why;
    };
    // Distances count from where the step would end. In the first case x would become 104, which
    // is 32 from 136, so the step is refused; 137 leaves 33 and is free. In the fourth the step
    // would end at (102.8, 97.2), 22.2 from the other in x and 17.2 in y, and only y moves. In the
    // fifth the gaps are 7.2 and 27.2, and only x moves.
    const Case cases[] = {
        {136, 100, 0, false, false, "exactly 32 pixels after the step: already reduced"},
        {137, 100, 0, true, false, "33 pixels after the step: free"},
        {100, 127, 90, false, false, "one behind but within 32 after the step stops it too"},
        {125, 80, 45, false, true, "closer across x than y: x stops"},
        {110, 70, 45, true, false, "closer across y than x: y stops"},
    };
    for (const Case& c : cases) {
        ResetGameTables();
        BuildFixtureMap(MAP_SLOT_SHIP, 20, 20, {});
        CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 100, 100, c.heading);
        PlaceCrew(1, MAP_SLOT_SHIP, c.otherX, c.otherY, 0);
        WalkForward(m);
        // Compared with a tolerance because the cosine of 90 degrees does not come out as exactly
        // 0, so a straight step up may still shift x by a tiny amount.
        EXPECT_EQ(std::fabs(m.x - 100) > 1e-6, c.movesX) << c.why;
        EXPECT_EQ(std::fabs(m.y - 100) > 1e-6, c.movesY) << c.why;
    }
}

// The other one stands 10 pixels behind, well inside the 32 that would stop a forward step, and
// the full 2 pixels are still walked.
TEST_F(CrewMovementTest, BackwardStepPassesThroughOtherCrew)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 20, 20, {});
    CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 100, 100, 0);
    PlaceCrew(1, MAP_SLOT_SHIP, 90, 100, 0);
    WalkBackward(m);
    EXPECT_DOUBLE_EQ(m.x, 98);
}

TEST_F(CrewMovementTest, KeepsTheCrewMemberOnTheMap)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {});
    CurrentMap->objectLayer.reset();  // nothing blocks, so the clamp must
    CurrentMap->hasObjectLayer = false;
    // The map is 320 pixels wide. The step would lead to x = 321.83 and y = -1.83, so both ends of
    // the clamp are hit at once.
    CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 319, 1, 45);
    WalkForward(m);
    EXPECT_DOUBLE_EQ(m.x, 319);  // at or above the map width becomes width - 1
    EXPECT_DOUBLE_EQ(m.y, 0);
}

TEST_F(CrewMovementTest, KeysTurnByFourDegreesAndTheCornersFollow)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {});
    CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 100, 100, 2);
    Keys(100, {VKEY_RIGHT});
    EXPECT_EQ(m.heading, 358);
    ExpectCornersForHeading(m, 358);
    Keys(110, {VKEY_RIGHT});  // exactly 10 ms later: too soon
    EXPECT_EQ(m.heading, 358);
    // Steps of 11 ms are the shortest that pass the limit. Ninety turns of 4 degrees make a full
    // circle, so the heading wraps past 359 and comes back to 358.
    int64_t t = 111;
    for (int i = 0; i < 90; ++i, t += 11)
        Keys(t, {VKEY_LEFT});
    EXPECT_EQ(m.heading, (358 + 360) % 360);
    // The wider tolerance leaves room for rounding that adds up over ninety turns.
    ExpectCornersForHeading(m, 358, 1e-6);
    Keys(t, {VKEY_LEFT, VKEY_RIGHT});  // Left wins
    EXPECT_EQ(m.heading, 2);
}

TEST_F(CrewMovementTest, StepsNeedMoreThanTenMillisecondsAndAnimate)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 40, 10, {});
    CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 100, 100, 0);
    Keys(100, {VKEY_UP});
    EXPECT_DOUBLE_EQ(m.x, 104);
    EXPECT_EQ(m.frame, 1);
    Keys(110, {VKEY_UP});
    EXPECT_DOUBLE_EQ(m.x, 104) << "10 ms is not more than 10 ms";
    Keys(111, {VKEY_UP});
    EXPECT_DOUBLE_EQ(m.x, 108);
    EXPECT_EQ(m.frame, 1) << "the picture changes only after 50 ms";
    // Steps and pictures are timed separately: 40 ms after the last step, but 51 ms after the
    // picture last changed at 100, so both advance.
    Keys(151, {VKEY_UP});
    EXPECT_EQ(m.frame, 2);
    m.frame = 9;
    Keys(202, {VKEY_UP});
    EXPECT_EQ(m.frame, 1) << "after 9 comes 1";
    Keys(250, {});
    EXPECT_EQ(m.frame, 0) << "standing still shows frame 0";
    m.frame = 3;
    // The steps at 151 and 202 brought x to 116, and 2 pixels back make 114. Walking backward the
    // picture goes back by two, from 3 to 1 here and from 1 round to 9 below.
    Keys(400, {VKEY_DOWN});
    EXPECT_DOUBLE_EQ(m.x, 114);
    EXPECT_EQ(m.frame, 1);
    Keys(501, {VKEY_DOWN});
    EXPECT_EQ(m.frame, 9) << "backward frames wrap below 1 to 9";
}

// Puts one plain seat at column 20, row 20 and a seat at each console position on a ship-sized
// map. The ship is the test's own, so its operator fields start fresh for each test.
class SeatTest : public CrewMovementTest {
protected:
    void SetUp() override
    {
        CrewMovementTest::SetUp();
        std::vector<FixtureCell> seats = {{20, 20, SEAT}};
        for (const ConsoleSeat& s : CONSOLE_SEATS)
            seats.push_back({s.column, s.row, SEAT});
        BuildFixtureMap(MAP_SLOT_SHIP, 187, 132, seats);
    }
    Ship ship;
};

TEST_F(SeatTest, ConsoleSeatsNameTheirOperatorWhileTaken)
{
    for (const ConsoleSeat& s : CONSOLE_SEATS) {
        // Frees the seats and empties the crew list, so that each console is tried with nobody
        // else on the map.
        for (MapNode* n = CurrentMap->nodes; n; n = n->next)
            n->state = 0;
        DeckMaps[MAP_SLOT_SHIP].crew = nullptr;
        CurrentCrewMember = nullptr;
        // Stands off centre and at an odd heading on purpose: sitting down has to snap the crew
        // member to the middle of the cell and to heading 0.
        CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, s.column * 32 + 3, s.row * 32 + 29, 123);
        m.ship = &ship;
        EXPECT_EQ(Keys(1000, {VKEY_SPACE}), SCREEN_KEYS_DONE);
        ASSERT_EQ(m.posture, POSTURE_SEATED) << "seat " << s.column << "," << s.row;
        EXPECT_EQ(ship.operators[s.slot], &m);
        EXPECT_EQ(m.frame, 10);
        EXPECT_DOUBLE_EQ(m.x, s.column * 32 + 16);
        EXPECT_DOUBLE_EQ(m.y, s.row * 32 + 16);
        EXPECT_EQ(m.heading, 0);
        // Zero tolerance: the corners must be exactly the default square, not the old ones turned
        // back with rounding.
        ExpectCornersForHeading(m, 0, 0);
        ASSERT_NE(m.seat, nullptr);
        EXPECT_EQ(m.seat->state, 1);
        // Kept so that the seat's state can still be checked after standing up, without relying on
        // m.seat.
        MapNode* seat = m.seat;

        // While seated, the keys are used up by standing up. The step and the turn they would
        // otherwise cause have to wait for a later pass.
        Keys(2000, {VKEY_UP, VKEY_LEFT});
        EXPECT_EQ(ship.operators[s.slot], nullptr);
        EXPECT_EQ(m.posture, 0);
        EXPECT_EQ(m.frame, 0);
        EXPECT_EQ(seat->state, 0);
        EXPECT_DOUBLE_EQ(m.x, s.column * 32 + 16) << "standing up does not move";
        EXPECT_EQ(m.heading, 0) << "nor turn in the same pass";
    }
}

// The seat at 20, 20 belongs to no console, so taking it must leave the ship's operator fields
// empty.
TEST_F(SeatTest, OtherSeatsAndTakenSeats)
{
    CrewMember& a = PlaceCrew(0, MAP_SLOT_SHIP, 20 * 32 + 16, 20 * 32 + 16, 0);
    a.ship = &ship;
    Keys(1000, {VKEY_SPACE});
    EXPECT_EQ(a.posture, POSTURE_SEATED);
    EXPECT_EQ(ship.operators[CONSOLE_COMMS], nullptr);
    EXPECT_EQ(ship.operators[CONSOLE_STATUS], nullptr);
    EXPECT_EQ(ship.operators[CONSOLE_MANUAL], nullptr);
    EXPECT_EQ(ship.operators[CONSOLE_WEAPONS], nullptr);
    EXPECT_EQ(ship.operators[CONSOLE_NAVIGATION], nullptr);

    CrewMember& b = PlaceCrew(1, MAP_SLOT_SHIP, 20 * 32 + 30, 20 * 32 + 2, 0);
    // The keys act on the current crew member, so b has to be made current before SPACE is
    // pressed. Both stand in the same cell, though at different pixels.
    CurrentCrewMember = &b;
    Keys(2000, {VKEY_SPACE});
    EXPECT_NE(b.posture, POSTURE_SEATED) << "the seat is taken";
    EXPECT_EQ(a.seat->state, 1);
}

TEST_F(SeatTest, SpaceWithoutAFreeSeatOpensTheDoorAhead)
{
    // Replaces the map full of seats with one that has a single door, directly above the crew
    // member's cell. Heading 90 faces up, and as the door is the only object, it is the first node
    // in the list.
    ResetGameTables();
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{5, 4, DOOR}});
    PlaceCrew(0, MAP_SLOT_SHIP, 5 * 32 + 16, 5 * 32 + 16, 90);
    Keys(1000, {VKEY_SPACE});
    EXPECT_EQ(CurrentMap->nodes->state, 1);
}

TEST_F(CrewMovementTest, MapKeysTellTheMainLoopWhatToDo)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {});
    PlaceCrew(0, MAP_SLOT_SHIP, 100, 100, 0);
    EXPECT_EQ(Keys(100, {VKEY_0}), SCREEN_KEYS_SPACE_VIEW);
    EXPECT_EQ(Keys(200, {VKEY_ESCAPE}), SCREEN_KEYS_SPACE_VIEW);
    // SPACE is handled before ESCAPE and ends the pass, even with no seat or door to use. Movement
    // keys do not end it: with UP the main loop still goes on to the command keys.
    EXPECT_EQ(Keys(300, {VKEY_SPACE, VKEY_ESCAPE}), SCREEN_KEYS_DONE);
    EXPECT_EQ(Keys(400, {VKEY_UP}), SCREEN_KEYS_COMMAND_KEYS);
    EXPECT_EQ(Keys(500, {VKEY_C}), SCREEN_KEYS_COMMAND_KEYS);
}

// Crew lists on both maps: whoever steps on a teleport cell leaves its list
// wherever it stood in it and joins the end of the other map's list.
TEST_F(CrewMovementTest, TeleportMovesTheCrewMemberBetweenTheMapLists)
{
    // Takes the first, the middle and the last member of the ship's list in turn, since unlinking
    // differs at the head and at the end.
    for (int who = 0; who < 3; ++who) {
        ResetGameTables();
        BuildFixtureMap(MAP_SLOT_PLANET, 50, 50, {}, 1, true);
        CrewMember& onPlanet = PlaceCrew(5, MAP_SLOT_PLANET, 300, 300, 0);
        // The ship's map is built second because the map built last becomes the current one.
        BuildFixtureMap(MAP_SLOT_SHIP, 187, 132, {});
        CrewMember* crew[3];
        for (int i = 0; i < 3; ++i)
            crew[i] = &PlaceCrew(i, MAP_SLOT_SHIP, 100 + 50 * i, 100, 0);
        CrewMember& m = *crew[who];
        CurrentCrewMember = &m;
        m.x = 37 * 32 + 1;
        m.y = 55 * 32 + 31;
        CheckTeleport();

        std::vector<CrewMember*> ship, planet;
        for (CrewMember* c = DeckMaps[MAP_SLOT_SHIP].crew; c; c = c->nextOnMap)
            ship.push_back(c);
        for (CrewMember* c = DeckMaps[MAP_SLOT_PLANET].crew; c; c = c->nextOnMap)
            planet.push_back(c);
        // Those who stay must keep their order.
        std::vector<CrewMember*> rest;
        for (int i = 0; i < 3; ++i)
            if (i != who)
                rest.push_back(crew[i]);
        EXPECT_EQ(ship, rest) << "crew member " << who;
        EXPECT_EQ(planet, (std::vector<CrewMember*>{&onPlanet, &m})) << "crew member " << who;
        EXPECT_EQ(m.mapIndex, MAP_SLOT_PLANET);
        // The arrival point lies in cell (6, 6), which is not a teleport cell on the planet, so
        // the crew member is not sent straight back.
        EXPECT_DOUBLE_EQ(m.x, 200.0);
        EXPECT_DOUBLE_EQ(m.y, 200.0);
        EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_PLANET]);
    }
}

TEST_F(CrewMovementTest, TeleportCellsOfEachMap)
{
    struct Case {
        int map;
        int32_t column, row;
        bool teleports;
    };
    // A cell teleports only on its own map: (6, 46) works on the planet and does nothing on the
    // ship. The false cases beside the true ones mark the edges, such as column 39 next to 38.
    const Case cases[] = {
        {MAP_SLOT_SHIP, 36, 55, true},   {MAP_SLOT_SHIP, 38, 55, true},   {MAP_SLOT_SHIP, 39, 55, false},
        {MAP_SLOT_SHIP, 37, 56, false},  {MAP_SLOT_SHIP, 6, 46, false},   {MAP_SLOT_PLANET, 6, 46, true},
        {MAP_SLOT_PLANET, 6, 47, true},  {MAP_SLOT_PLANET, 6, 48, false}, {MAP_SLOT_PLANET, 37, 55, false},
    };
    for (const Case& c : cases) {
        ResetGameTables();
        // The two slots are 0 and 1, so 1 - c.map is the other map. It has to exist as the
        // destination, and it is built first so that c.map ends up current.
        BuildFixtureMap(1 - c.map, c.map == MAP_SLOT_SHIP ? 50 : 187, c.map == MAP_SLOT_SHIP ? 50 : 132, {});
        BuildFixtureMap(c.map, c.map == MAP_SLOT_SHIP ? 187 : 50, c.map == MAP_SLOT_SHIP ? 132 : 50, {});
        CrewMember& m = PlaceCrew(0, c.map, c.column * 32 + 16, c.row * 32 + 16, 0);
        CheckTeleport();
        EXPECT_EQ(m.mapIndex != c.map, c.teleports) << "map " << c.map << " cell " << c.column << "," << c.row;
        if (c.teleports) {
            // Each direction has its own fixed arrival point. The one on the ship lies in cell
            // (33, 62), outside the ship's teleport cells.
            EXPECT_DOUBLE_EQ(m.x, c.map == MAP_SLOT_SHIP ? 200.0 : 1059.0);
            EXPECT_DOUBLE_EQ(m.y, c.map == MAP_SLOT_SHIP ? 200.0 : 2000.0);
        }
    }
}

}  // namespace
