// The real deck maps of the built game (DAT/kalveron.map, DAT/earth.map),
// checked as the game loads them, and walked for real.
//
// The checks: every tile code a map uses is drawn on its sheet (floors edge to
// edge, objects with something to show); doors sit across walls in doorways of
// two or three cells; the crew's start places and the arrival points have
// nothing under the crew member's square; every seat and both sides of every
// door can be reached under the movement rules.
//
// The walks: each of the six crew from its start to each of the five bridge
// console seats, sitting down (which names it in the console's operator field
// and lets the console key open that console) and standing up again; and one
// crew member through the teleport to the planet and back. The route driver
// holds only the player's keys through real main-loop passes.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/images.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "support/game_world.h"
#include "support/route_driver.h"

namespace fs = std::filesystem;

namespace {

const std::string GAME_DIR = VANTRELL_GAME_DIR;
const char* const NO_OPERATOR = "NO OPERATOR EXISTS AT THAT CONSOLE.";

struct Console {
    const char* name;
    RouteCell seat;
    int key;
    int state;
};
const Console CONSOLES[] = {
    {"communications", {61, 64}, VKEY_C, STATE_COMMS_CONSOLE},
    {"ship status", {64, 64}, VKEY_S, STATE_STATUS_CONSOLE},
    {"manual control", {63, 65}, VKEY_M, STATE_MANUAL_CONSOLE},
    {"weapons", {61, 66}, VKEY_W, STATE_WEAPONS_CONSOLE},
    {"navigation", {64, 66}, VKEY_N, STATE_NAVIGATION_CONSOLE},
};

int CountMessages(const std::string& text)
{
    int n = 0;
    for (MessageNode* m = MessageList; m; m = m->next)
        n += m->text == text;
    return n;
}

class MapRouteTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        fs::create_directories("DAT");
        for (const auto& entry : fs::directory_iterator(GAME_DIR + "/DAT"))
            fs::copy_file(entry.path(), fs::path("DAT") / entry.path().filename());
    }
    void FreshWorld()
    {
        ResetGameTables();
        LoadWorld();
        ASSERT_NE(PlayerShip, nullptr);
    }
    // Loads a map slot as the teleport would and makes it current.
    void ShowMap(int slot)
    {
        CurrentMap = &DeckMaps[slot];
        LoadDeckMap(slot);
    }
    static std::vector<int32_t> CodesOf(const DeckMap& map, bool objects)
    {
        std::set<int32_t> codes;
        const int32_t* layer = objects ? map.objectLayer.get() : map.baseLayer.get();
        for (int32_t i = 0; i < map.width * map.height; ++i)
            if (!objects || layer[i] != 0)
                codes.insert(layer[i]);
        if (objects)
            for (MapNode* n = map.nodes; n; n = n->next)
                for (int f = 0; f < (n->kind == NodeDoor ? 5 : 1); ++f)
                    codes.insert(n->tile + f);
        return {codes.begin(), codes.end()};
    }
    MapNode* NodeAt(int32_t column, int32_t row)
    {
        for (MapNode* n = CurrentMap->nodes; n; n = n->next)
            if (n->column == column && n->row == row)
                return n;
        return nullptr;
    }
    bool Walkable(int32_t column, int32_t row)
    {
        if (column < 0 || row < 0 || column >= CurrentMap->width || row >= CurrentMap->height)
            return false;
        MapNode* n = NodeAt(column, row);
        return CurrentMap->objectLayer[row * CurrentMap->width + column] == 0 && !(n && n->kind == NodeDoor);
    }
    // Nothing blocks under the crew member's square (turned by its heading).
    void ExpectClearUnder(double x, double y, int32_t heading, const std::string& what)
    {
        double reach = 16 * (std::fabs(CosTable[heading % 90]) + std::fabs(SinTable[heading % 90]));
        for (int32_t r = int32_t((y - reach) / 32); r <= int32_t(std::ceil((y + reach) / 32)) - 1; ++r)
            for (int32_t c = int32_t((x - reach) / 32); c <= int32_t(std::ceil((x + reach) / 32)) - 1; ++c)
                EXPECT_TRUE(Walkable(c, r)) << what << ": cell (" << c << ", " << r << ") blocks";
    }
};

// Floors must cover their whole tile (the sheet's transparent black would show
// through as holes); objects must show something.
TEST_F(MapRouteTest, EveryTileCodeExistsOnItsSheet)
{
    FreshWorld();
    struct Sheet {
        int slot;
        const char* file;
    };
    for (const Sheet& s : {Sheet{MAP_SLOT_SHIP, "tiles2.bmp"}, Sheet{MAP_SLOT_PLANET, "tiles1.bmp"}}) {
        ShowMap(s.slot);
        std::unique_ptr<ClientGraphic> sheet(LoadImage(GAME_DIR + "/images/" + s.file));
        ASSERT_TRUE(sheet && sheet->bitmap) << s.file;
        auto shown = [&](int32_t code, int x, int y) {
            const SheetRect& r = TileRects[code];
            uint32_t p = getpixel(sheet->bitmap, r.left + x, r.top + y);
            return p != Rgb(0, 0, 0) && p != Rgb(255, 0, 255);
        };
        for (bool objects : {false, true}) {
            std::vector<int32_t> codes = CodesOf(*CurrentMap, objects);
            EXPECT_FALSE(codes.empty());
            for (int32_t code : codes) {
                ASSERT_TRUE(code >= 0 && code < TILE_RECT_COUNT) << s.file << " code " << code;
                int covered = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        covered += shown(code, x, y);
                if (objects)
                    EXPECT_GT(covered, 0) << s.file << ": object code " << code << " is empty on the sheet";
                else
                    EXPECT_EQ(covered, 32 * 32) << s.file << ": floor code " << code << " is not a full floor tile";
            }
        }
    }
}

TEST_F(MapRouteTest, DoorsStandAcrossWallsInDoorwaysOfTwoOrThreeCells)
{
    FreshWorld();
    for (int slot : {MAP_SLOT_SHIP, MAP_SLOT_PLANET}) {
        ShowMap(slot);
        int doors = 0;
        for (MapNode* n = CurrentMap->nodes; n; n = n->next) {
            if (n->kind != NodeDoor)
                continue;
            ++doors;
            // Door codes of tile rows 8..11 stand in north-south walls (passed
            // east-west), rows 12..15 in west-east walls.
            bool northSouthWall = n->tile < 288;
            int wc = northSouthWall ? 0 : 1, wr = northSouthWall ? 1 : 0;
            int run = 1;
            for (int dir : {-1, 1})
                for (int k = 1; NodeAt(n->column + dir * k * wc, n->row + dir * k * wr) &&
                                NodeAt(n->column + dir * k * wc, n->row + dir * k * wr)->kind == NodeDoor;
                     ++k)
                    ++run;
            std::string where = "map " + std::to_string(slot) + " door at (" + std::to_string(n->column) + ", " +
                                std::to_string(n->row) + ")";
            EXPECT_TRUE(run == 2 || run == 3) << where << " is in a doorway of " << run;
            EXPECT_TRUE(Walkable(n->column + wr, n->row + wc)) << where << ": no floor on one side";
            EXPECT_TRUE(Walkable(n->column - wr, n->row - wc)) << where << ": no floor on the other side";
        }
        EXPECT_GT(doors, 0) << "map " << slot;
    }
}

TEST_F(MapRouteTest, CrewStartsArrivalsAndSeatsStandOnFreeFloor)
{
    FreshWorld();
    for (int i = 0; i < CREW_COUNT; ++i) {
        const CrewMember& m = *RosterMember(i);
        ExpectClearUnder(m.x, m.y, m.heading, m.name + "'s start");
    }
    ExpectClearUnder(1059, 2000, 0, "arrival on the ship");
    for (const Console& c : CONSOLES) {
        MapNode* seat = NodeAt(c.seat.column, c.seat.row);
        ASSERT_TRUE(seat && seat->kind == NodeSeat) << c.name << " seat";
        ExpectClearUnder(c.seat.column * 32 + 16, c.seat.row * 32 + 16, 0, std::string(c.name) + " seat");
    }
    for (const TeleportCell& t : TELEPORT_CELLS) {
        if (t.map == MAP_SLOT_SHIP) {
            EXPECT_TRUE(Walkable(t.column, t.row)) << "teleport cell " << t.column << "," << t.row;
        }
    }
    ShowMap(MAP_SLOT_PLANET);
    ExpectClearUnder(200, 200, 0, "arrival on the planet");
    for (const TeleportCell& t : TELEPORT_CELLS) {
        if (t.map == MAP_SLOT_PLANET) {
            EXPECT_TRUE(Walkable(t.column, t.row)) << "teleport cell " << t.column << "," << t.row;
        }
    }
}

// From the first crew member's start (the arrival point on the planet), with
// nobody else in the way: every seat, and the floor on both sides of every door.
TEST_F(MapRouteTest, EverySeatAndDoorCanBeReached)
{
    FreshWorld();
    RouteDriver driver;
    for (int slot : {MAP_SLOT_SHIP, MAP_SLOT_PLANET}) {
        ShowMap(slot);
        CrewMember walker = *RosterMember(0);
        walker.mapIndex = slot;
        if (slot == MAP_SLOT_PLANET) {
            walker.x = 200;
            walker.y = 200;
        }
        CrewMember* crew = CurrentMap->crew;
        CurrentMap->crew = nullptr;
        int seats = 0;
        for (MapNode* n = CurrentMap->nodes; n; n = n->next) {
            std::vector<RouteCell> goals;
            if (n->kind == NodeSeat) {
                goals.push_back({n->column, n->row});
                ++seats;
            } else {
                bool northSouthWall = n->tile < 288;
                int dc = northSouthWall ? 1 : 0, dr = northSouthWall ? 0 : 1;
                goals.push_back({n->column + dc, n->row + dr});
                goals.push_back({n->column - dc, n->row - dr});
            }
            for (RouteCell g : goals)
                EXPECT_FALSE(driver.Plan(walker, g).empty())
                    << "map " << slot << ": no route to (" << g.column << ", " << g.row << ") by the "
                    << (n->kind == NodeSeat ? "seat" : "door") << " at (" << n->column << ", " << n->row << ")";
        }
        EXPECT_GT(seats, 0);
        CurrentMap->crew = crew;
    }
}

TEST_F(MapRouteTest, ConsoleKeyWithoutAnOperatorSaysSo)
{
    FreshWorld();
    RouteDriver driver;
    ASSERT_TRUE(driver.Select(0)) << driver.Failure();
    driver.Idle(250);
    driver.Pass({VKEY_C});
    EXPECT_EQ(CountMessages(NO_OPERATOR), 1);
    EXPECT_EQ(GameState, STATE_DECK_MAP);
}

// A tap lasts many passes: the first takes the key on the map, the following
// ones run the space view's command keys with it still held. Escape must not
// quit there; 0 goes on to clear the selection, as the 0 key does.
TEST_F(MapRouteTest, KeysHeldWhileLeavingTheMap)
{
    FreshWorld();
    RouteDriver driver;
    ASSERT_TRUE(driver.Select(0)) << driver.Failure();
    driver.Idle(250);
    for (int pass = 0; pass < 6; ++pass)
        driver.Pass({VKEY_ESCAPE});
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(ReturnState, STATE_DECK_MAP);
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(SelectedCrewIndex, 0);

    ASSERT_TRUE(driver.Select(1)) << driver.Failure();
    driver.Idle(250);
    for (int pass = 0; pass < 6; ++pass)
        driver.Pass({VKEY_0});
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_FALSE(QuitRequested);
    EXPECT_EQ(SelectedCrewIndex, -1);
}

TEST_F(MapRouteTest, EveryCrewMemberWalksToEveryConsoleSeat)
{
    for (int crew = 0; crew < CREW_COUNT; ++crew) {
        for (const Console& c : CONSOLES) {
            FreshWorld();
            RouteDriver driver;
            CrewMember* m = RosterMember(crew);
            std::string who = m->name + " at the " + c.name + " seat";
            ASSERT_TRUE(driver.Select(crew)) << driver.Failure();
            if (!driver.SitAt(c.seat)) {
                ADD_FAILURE() << driver.Failure();
                continue;
            }
            EXPECT_EQ(PlayerShip->operators[CONSOLE_SEATS[&c - CONSOLES].slot], m) << who;

            driver.Idle(250);
            driver.Pass({c.key});
            EXPECT_EQ(GameState, c.state) << who << ": the console key did not open it";
            EXPECT_EQ(CountMessages(NO_OPERATOR), 0) << who;
            driver.Idle(250);
            driver.Pass({c.key});
            EXPECT_EQ(GameState, STATE_DECK_MAP) << who << ": the console key did not close it again";

            EXPECT_TRUE(driver.StandUp()) << who << ": " << driver.Failure();
            EXPECT_EQ(PlayerShip->operators[CONSOLE_SEATS[&c - CONSOLES].slot], nullptr) << who;
        }
    }
}

TEST_F(MapRouteTest, TeleportToThePlanetAndBack)
{
    FreshWorld();
    RouteDriver driver;
    ASSERT_TRUE(driver.Select(4)) << driver.Failure();
    CrewMember* m = RosterMember(4);
    ASSERT_TRUE(driver.TeleportVia({37, 55})) << driver.Failure();
    EXPECT_EQ(m->mapIndex, MAP_SLOT_PLANET);
    EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_PLANET]);
    EXPECT_EQ(DeckMaps[MAP_SLOT_PLANET].crew, m);
    EXPECT_NEAR(m->x, 200.0, 0.01);
    EXPECT_NEAR(m->y, 200.0, 0.01);

    ASSERT_TRUE(driver.TeleportVia({6, 46})) << driver.Failure();
    EXPECT_EQ(m->mapIndex, MAP_SLOT_SHIP);
    EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_SHIP]);
    EXPECT_NEAR(m->x, 1059.0, 0.01);
    EXPECT_NEAR(m->y, 2000.0, 0.01);
    EXPECT_EQ(DeckMaps[MAP_SLOT_PLANET].crew, nullptr);
    int onShip = 0;
    for (CrewMember* c = DeckMaps[MAP_SLOT_SHIP].crew; c; c = c->nextOnMap)
        ++onShip;
    EXPECT_EQ(onShip, CREW_COUNT);
}

}  // namespace
