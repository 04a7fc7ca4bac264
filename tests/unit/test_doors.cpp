// Doors and seats as nodes of the current map: the door cycle with its exact
// times and blocking, catching up after the map was away, the cell in front
// for every heading sector, the neighbour rule of a doorway, and the object
// layer written and cleared around the view.
#include <gtest/gtest.h>

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "deckmap/deck_map_screen.h"
#include "deckmap/doors.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "support/deck_fixture.h"
#include "support/game_world.h"

namespace {

constexpr int32_t DOOR = 288;  // standard door across a west-east wall
constexpr int32_t SEAT = 33;
constexpr int32_t WALL = 48;

class DoorTest : public GameWorldTest {
protected:
    void SetClock(int64_t offset)
    {
        SetManualClock(static_cast<uint32_t>(START_MS + offset));
        ReadGameClock();
    }
    MapNode* NodeAt(int32_t column, int32_t row)
    {
        for (MapNode* n = CurrentMap->nodes; n; n = n->next)
            if (n->column == column && n->row == row)
                return n;
        return nullptr;
    }
};

TEST_F(DoorTest, CycleRunsOnExactTimesWithBlocking)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{5, 5, DOOR}});
    MapNode* door = NodeAt(5, 5);
    ASSERT_NE(door, nullptr);
    SetClock(0);
    OpenDoorAhead(5, 6, 90);  // standing south of it, facing north
    ASSERT_EQ(door->state, 1);
    EXPECT_EQ(door->triggerTime, GameClock.now);

    struct Row {
        int64_t at;
        int32_t state;
        int32_t tile;
        bool blocking;
    };
    // Strict comparisons: exactly 100 ms after opening nothing happens yet.
    const Row rows[] = {
        {100, 1, DOOR, true},      {101, 2, DOOR + 1, true},  {200, 2, DOOR + 1, true},
        {201, 3, DOOR + 2, true},  {300, 3, DOOR + 2, true},  {301, 4, DOOR + 3, false},
        {401, 5, DOOR + 4, false}, {4400, 5, DOOR + 4, false}, {4401, 6, DOOR + 3, true},
        {4501, 7, DOOR + 2, true}, {4601, 8, DOOR + 1, true}, {4700, 8, DOOR + 1, true},
        {4701, 0, DOOR, true},     {9000, 0, DOOR, true},
    };
    for (const Row& row : rows) {
        SetClock(row.at);
        StepDoors();
        EXPECT_EQ(door->state, row.state) << "at +" << row.at << " ms";
        EXPECT_EQ(door->tile, row.tile) << "at +" << row.at << " ms";
        EXPECT_EQ(door->blocking, row.blocking) << "at +" << row.at << " ms";
    }
}

TEST_F(DoorTest, DoorLeftAloneCatchesUpOneStatePerPass)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{5, 5, DOOR}});
    MapNode* door = NodeAt(5, 5);
    SetClock(0);
    OpenDoorAhead(4, 5, 0);
    SetClock(10000);
    const int32_t expected[] = {2, 3, 4, 5, 6, 7, 8, 0, 0};
    for (int32_t state : expected) {
        StepDoors();
        EXPECT_EQ(door->state, state);
    }
    EXPECT_EQ(door->tile, DOOR);
    EXPECT_TRUE(door->blocking);
}

TEST_F(DoorTest, OpeningAgainDoesNotRestartACyclingDoor)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{5, 5, DOOR}});
    MapNode* door = NodeAt(5, 5);
    SetClock(0);
    OpenDoorAhead(4, 5, 0);
    int64_t opened = door->triggerTime;
    SetClock(1000);
    StepDoors();
    OpenDoorAhead(4, 5, 0);
    EXPECT_EQ(door->triggerTime, opened);
}

// The cell in front for each sector, at both ends of it: a door there opens,
// a door one sector over does not.
TEST_F(DoorTest, OpensTheDoorOnTheCellInFrontForEverySector)
{
    struct Sector {
        int32_t first, last, dc, dr;
    };
    const Sector sectors[] = {
        {0, 30, 1, 0},     {31, 60, 1, -1},   {61, 120, 0, -1}, {121, 150, -1, -1},
        {151, 210, -1, 0}, {211, 240, -1, 1}, {241, 300, 0, 1}, {301, 330, 1, 1}, {331, 359, 1, 0},
    };
    for (const Sector& s : sectors) {
        for (int32_t heading : {s.first, s.last}) {
            ResetGameTables();
            BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{5 + s.dc, 5 + s.dr, DOOR}});
            OpenDoorAhead(5, 5, heading);
            EXPECT_EQ(CurrentMap->nodes->state, 1) << "heading " << heading;

            int32_t dc = 0, dr = 0;
            CellAheadOffset(heading, dc, dr);
            EXPECT_EQ(dc, s.dc) << "heading " << heading;
            EXPECT_EQ(dr, s.dr) << "heading " << heading;
        }
        // One degree outside the sector faces another cell.
        ResetGameTables();
        BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{5 + s.dc, 5 + s.dr, DOOR}});
        int32_t outside = s.first == 0 ? 31 : s.first - 1;
        if (s.first == 331)
            outside = 330;
        OpenDoorAhead(5, 5, outside);
        EXPECT_EQ(CurrentMap->nodes->state, 0) << "heading " << outside;
    }
}

// A three-cell doorway in a west-east wall at row 5, columns 4..6, with a
// separate door two cells further on: which cells open from where.
TEST_F(DoorTest, DoorwayOpensWithItsNeighboursOnly)
{
    struct Case {
        int32_t standColumn;
        bool opened[4];  // doors at columns 4, 5, 6 and the far door at 8
    };
    const Case cases[] = {
        {5, {true, true, true, false}},
        {4, {true, true, false, false}},
        {6, {false, true, true, false}},
    };
    for (const Case& c : cases) {
        ResetGameTables();
        BuildFixtureMap(MAP_SLOT_SHIP, 12, 10, {{4, 5, DOOR}, {5, 5, DOOR}, {6, 5, DOOR}, {8, 5, DOOR}});
        OpenDoorAhead(c.standColumn, 6, 90);
        const int32_t columns[4] = {4, 5, 6, 8};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(NodeAt(columns[i], 5)->state == 1, c.opened[i])
                << "standing at column " << c.standColumn << ", door at column " << columns[i];
    }
}

TEST_F(DoorTest, NodeTilesAreWrittenForTheViewAndOnlyBlockingOnesStay)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 10, 10, {{2, 2, SEAT}, {5, 5, DOOR}, {7, 7, WALL}});
    int32_t* layer = CurrentMap->objectLayer.get();
    EXPECT_EQ(layer[2 * 10 + 2], 0);  // the loader empties node cells
    WriteNodeTiles();
    EXPECT_EQ(layer[2 * 10 + 2], SEAT);
    EXPECT_EQ(layer[5 * 10 + 5], DOOR);
    ClearPassableNodes();
    EXPECT_EQ(layer[2 * 10 + 2], 0) << "seats never block";
    EXPECT_EQ(layer[5 * 10 + 5], DOOR) << "a closed door blocks";
    EXPECT_EQ(layer[7 * 10 + 7], WALL);

    NodeAt(2, 2)->state = 1;  // taken seats do not block either
    NodeAt(5, 5)->blocking = false;
    WriteNodeTiles();
    ClearPassableNodes();
    EXPECT_EQ(layer[2 * 10 + 2], 0);
    EXPECT_EQ(layer[5 * 10 + 5], 0);
}

// Nodes are records anyone could change: one placed outside the map must not
// be written outside the layer.
TEST_F(DoorTest, NodeOutsideTheMapIsNeverWritten)
{
    BuildFixtureMap(MAP_SLOT_SHIP, 4, 4, {});
    MapNode outside[4];
    const int32_t places[4][2] = {{4, 0}, {-1, 2}, {1, 4}, {0, -7}};
    for (int i = 0; i < 4; ++i) {
        outside[i].kind = NodeSeat;
        outside[i].tile = 77;
        outside[i].column = places[i][0];
        outside[i].row = places[i][1];
        outside[i].next = i + 1 < 4 ? &outside[i + 1] : nullptr;
    }
    CurrentMap->nodes = outside;
    WriteNodeTiles();
    ClearPassableNodes();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CurrentMap->objectLayer[i], 0) << "cell " << i;
    CurrentMap->nodes = nullptr;  // stack records: not for the map to free
}

// Through real deck-map passes: a crew member walking into a closed door
// stays in front of it; Space opens it, and from 300 ms on it walks through.
TEST_F(DoorTest, ClosedDoorBlocksUntilItHasOpened)
{
    std::vector<FixtureCell> wall;
    for (int32_t c = 0; c < 12; ++c)
        if (c < 4 || c > 6)
            wall.push_back({c, 5, WALL});
    for (int32_t c = 4; c <= 6; ++c)
        wall.push_back({c, 5, DOOR});
    BuildFixtureMap(MAP_SLOT_SHIP, 12, 12, wall);
    // Two pixels off the cell grid, so that the front ends inside the door row
    // rather than exactly on its edge.
    CrewMember& m = PlaceCrew(0, MAP_SLOT_SHIP, 5 * 32 + 16, 8 * 32 + 2, 90);
    int64_t t = 0;
    auto pass = [&](std::initializer_list<int> keys) {
        t += 16;
        SetClock(t);
        for (int k : keys)
            PressKey(k);
        RunDeckMapScreen();
        for (int k : keys)
            ReleaseKey(k);
    };
    for (int i = 0; i < 40; ++i)
        pass({VKEY_UP});
    // The probes look before the step, so the front ends at most one step
    // (4 pixels) into the door row, facing it straight on.
    EXPECT_GE(m.y - 16, 6 * 32 - 4) << "its front stays at the door";
    EXPECT_LT(m.y - 16, 6 * 32);
    EXPECT_EQ(m.heading, 90);
    double stoppedAt = m.y;

    pass({VKEY_SPACE});
    int64_t opened = t;
    while (t + 16 - opened <= 300) {
        pass({VKEY_UP});
        EXPECT_EQ(m.y, stoppedAt) << (t - opened) << " ms after opening";
    }
    pass({VKEY_UP});
    EXPECT_LT(m.y, stoppedAt) << "walkable " << (t - opened) << " ms after opening";
    for (int i = 0; i < 40; ++i)
        pass({VKEY_UP});
    EXPECT_LT(m.y, 5 * 32) << "through the doorway";
}

}  // namespace
