// Deck-map loading: layers in file order, hexadecimal values, doors and seats
// taken out of the object layer, view limits, the reload rule, and files that
// are missing, short or not hexadecimal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "engine/log.h"
#include "support/game_world.h"

namespace {

// Checks how LoadDeckMap turns a text file into a slot of DeckMaps. A test configures a slot,
// writes the file and loads it; the loader fills the layers the slot has, in the order base, A,
// object, C, and moves doors and seats from the object layer into the node list. The tests then
// read back the cells, the nodes, the view limits and the log. Most of them use this slot with a
// small map of their own.
constexpr int FIXTURE_SLOT = 5;

class DeckMapTest : public GameWorldTest {
protected:
    // A 4 x 3 slot with every layer, read from DAT/fixture.map.
    DeckMap& FixtureSlot(bool layerA = true, bool objects = true, bool layerC = true)
    {
        // A reference to the global slot, so the caller sees what LoadDeckMap stores there. Each
        // layer switched on needs 12 more values in the file: 24 for base and object layer, 48 for
        // all four.
        DeckMap& map = DeckMaps[FIXTURE_SLOT];
        map.width = 4;
        map.height = 3;
        map.hasLayerA = layerA;
        map.hasObjectLayer = objects;
        map.hasLayerC = layerC;
        map.mapFile = "DAT/fixture.map";
        CurrentMap = &map;
        return map;
    }
};

std::vector<int32_t> Cells(const MapLayer& layer, int count)
{
    // The layer must be allocated and hold at least `count` cells; nothing here checks either.
    return std::vector<int32_t>(layer.get(), layer.get() + count);
}

std::vector<MapNode*> Nodes(const DeckMap& map)
{
    // Returns the records' own addresses in list order, so comparing two results shows whether a
    // reload kept the same nodes and not just equal ones.
    std::vector<MapNode*> nodes;
    for (MapNode* n = map.nodes; n; n = n->next)
        nodes.push_back(n);
    return nodes;
}

// A whole file for a slot: count values of "0" with some cells set.
std::string MapText(int count, const std::vector<std::pair<int, std::string>>& set)
{
    std::vector<std::string> values(count, "0");
    // at() throws on an index past the end, so a wrong cell number in a test fails at once.
    for (const auto& s : set)
        values.at(s.first) = s.second;
    std::string text;
    // A line break follows every 17th value, which does not match the fixture's rows of 4; the
    // loader must count values and not lines.
    for (int i = 0; i < count; ++i)
        text += values[i] + ((i % 17 == 16) ? "\n" : " ");
    return text;
}

}  // namespace

TEST_F(DeckMapTest, LayersAreReadInFileOrderAsHexadecimal)
{
    DeckMap& map = FixtureSlot();
    // The values mix upper and lower case, a leading 0, an 0x prefix and a minus sign. 1aB and 1Ab
    // must both give 427. Layer C holds both ends of the 32-bit range, and the words after the
    // 48th value must not be read or logged.
    WriteFile(map.mapFile,
              "1 2 3 4 5 6 7 8 9 a B 0c\n"         // base
              "ff FF 0x10 -1 1aB 1Ab 0 0 0 0 0 0\n"  // layer A
              "0 0 0 0 0 0 0 0 0 0 0 0\n"            // object layer
              "7fffffff -80000000 0 0 0 0 0 0 0 0 0 0 trailing words are ignored");
    LoadDeckMap(FIXTURE_SLOT);
    EXPECT_EQ(Cells(map.baseLayer, 12), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Cells(map.layerA, 6), (std::vector<int32_t>{255, 255, 16, -1, 427, 427}));
    EXPECT_EQ(map.layerC[0], INT32_MAX);
    EXPECT_EQ(map.layerC[1], INT32_MIN);
    EXPECT_EQ(CountLogLines("is not hexadecimal"), 0);
    EXPECT_EQ(CountLogLines("ends early"), 0);
}

TEST_F(DeckMapTest, DoorAndSeatCodesBecomeNodesAndLeaveTheirCellsEmpty)
{
    DeckMap& map = FixtureSlot(false, true, false);
    // Object layer, row by row: a seat, code A (blocks, no node), a door; a
    // door and a seat on row 1; the other door and seat codes on row 2.
    WriteFile(map.mapFile,
              "0 0 0 0 0 0 0 0 0 0 0 0\n"
              "8 A c0 0\n"
              "0 168 21 0\n"
              "9 20 D8 0\n");
    LoadDeckMap(FIXTURE_SLOT);

    EXPECT_EQ(Cells(map.objectLayer, 12), (std::vector<int32_t>{0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    struct Expected {
        int32_t kind, tile, column, row;
        bool blocking;
    };
    // Nodes are listed in the order of the file, row by row. The tiles are the hexadecimal codes
    // in decimal: c0 is 192, 168 is 360 and D8 is 216. Doors begin as blocking, seats do not.
    const Expected expected[] = {
        {NodeSeat, 8, 0, 0, false}, {NodeDoor, 192, 2, 0, true}, {NodeDoor, 360, 1, 1, true},
        {NodeSeat, 33, 2, 1, false}, {NodeSeat, 9, 0, 2, false}, {NodeSeat, 32, 1, 2, false},
        {NodeDoor, 216, 2, 2, true},
    };
    std::vector<MapNode*> nodes = Nodes(map);
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->kind, expected[i].kind);
        EXPECT_EQ(nodes[i]->tile, expected[i].tile);
        EXPECT_EQ(nodes[i]->column, expected[i].column);
        EXPECT_EQ(nodes[i]->row, expected[i].row);
        EXPECT_EQ(nodes[i]->blocking, expected[i].blocking);
        EXPECT_EQ(nodes[i]->state, 0);
        EXPECT_EQ(nodes[i]->triggerTime, 0);
    }
}

TEST_F(DeckMapTest, ShipDeckDoorAtRow40Column10AndViewLimits)
{
    ConfigureDeckMapSlots();
    const int cells = 187 * 132;
    // Everything on one line: line breaks carry no meaning.
    std::string text = MapText(2 * cells, {{cells + 40 * 187 + 10, "c0"}, {0, "1AF"}});
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    WriteFile("DAT/kalveron.map", text);
    CurrentMap = &DeckMaps[MAP_SLOT_SHIP];
    LoadDeckMap(MAP_SLOT_SHIP);

    const DeckMap& ship = DeckMaps[MAP_SLOT_SHIP];
    ASSERT_NE(ship.nodes, nullptr);
    EXPECT_EQ(ship.nodes->column, 10);
    EXPECT_EQ(ship.nodes->row, 40);
    EXPECT_EQ(ship.nodes->tile, 192);
    EXPECT_EQ(ship.nodes->next, nullptr);
    EXPECT_EQ(ship.objectLayer[7490], 0);
    EXPECT_EQ(ship.baseLayer[0], 431);
    EXPECT_EQ(ship.layerA, nullptr);
    EXPECT_EQ(ship.layerC, nullptr);

    // Tiles are 32 pixels wide: 187 * 32 = 5984. The limits keep 384 pixels free at the left and
    // right and 288 at the top and bottom, so ViewMaxX is 5984 - 384 = 5600. The last first column
    // is 187 - 24 = 163, as 24 tiles fill 768 pixels.
    EXPECT_EQ(MapPixelWidth, 5984);
    EXPECT_EQ(MapPixelHeight, 4224);
    EXPECT_EQ(ViewMinX, 384);
    EXPECT_EQ(ViewMaxX, 5600);
    EXPECT_EQ(ViewMinY, 288);
    EXPECT_EQ(ViewMaxY, 3936);
    EXPECT_EQ(MaxFirstColumn, 163);
    EXPECT_EQ(MaxFirstRow, 114);

    // Set to a value other than 0 so that the reset by the next load can be seen.
    ViewFirstColumn = 7;
    CurrentMap = &DeckMaps[MAP_SLOT_PLANET];
    LoadDeckMap(MAP_SLOT_PLANET);  // no file: the limits still follow the planet
    EXPECT_EQ(MapPixelWidth, 1600);
    EXPECT_EQ(ViewMaxX, 1216);
    EXPECT_EQ(ViewMaxY, 1312);
    EXPECT_EQ(MaxFirstColumn, 26);
    EXPECT_EQ(MaxFirstRow, 32);
    EXPECT_EQ(ViewFirstColumn, 0);
}

TEST_F(DeckMapTest, ReloadKeepsTheFirstLoadsNodesWithTheirStates)
{
    DeckMap& map = FixtureSlot(false, true, false);
    WriteFile(map.mapFile, MapText(24, {{12, "8"}, {13, "c0"}, {14, "7"}}));
    LoadDeckMap(FIXTURE_SLOT);
    std::vector<MapNode*> first = Nodes(map);
    ASSERT_EQ(first.size(), 2u);

    // A crew member sits on the seat; the door is half open.
    CrewMember& sitter = Characters[FIRST_CREW_SLOT];
    // These changes stand for a game in progress. The crew member holds a plain pointer to the
    // seat, so a reload that replaced the nodes would leave that pointer dangling.
    first[0]->state = 1;
    sitter.seat = first[0];
    first[1]->state = 3;
    first[1]->tile = 195;
    first[1]->triggerTime = 12345;
    map.objectLayer[1] = 195;  // the door's tile as the frame wrote it

    LoadDeckMap(FIXTURE_SLOT);
    EXPECT_EQ(Nodes(map), first) << "no duplicates, the same records";
    EXPECT_EQ(sitter.seat->state, 1);
    EXPECT_EQ(first[1]->state, 3);
    EXPECT_EQ(first[1]->tile, 195);
    EXPECT_EQ(first[1]->triggerTime, 12345);
    EXPECT_EQ(map.objectLayer[0], 0);
    // The file still has c0 in this cell. The reload must take it out again, although the door's
    // node already exists and gets no second copy.
    EXPECT_EQ(map.objectLayer[1], 0) << "node cells are empty again after the reload";
    EXPECT_EQ(map.objectLayer[2], 7);
}

TEST_F(DeckMapTest, BrokenFilesLogOneLineAndLeaveUnreadCellsZero)
{
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* logged;
        std::vector<int32_t> base;
        int32_t firstObject;
    };
    // Reading stops at the first bad value and keeps what came before: in "not hex" the 5 after zz
    // is not stored. "short" has 14 values, 12 for the base layer and 2 for the object layer, so
    // it ends at column 2. 80000000 without a sign is one more than a 32-bit value can hold.
    const Case cases[] = {
        {"missing", nullptr, "Map file DAT/fixture.map could not be opened", {0, 0, 0, 0}, 0},
        {"empty", "", "Map file DAT/fixture.map ends early in the base layer at row 0, column 0",
         {0, 0, 0, 0}, 0},
        {"short", "1 2 3 4 5 6 7 8 9 10 11 12 13 14",
         "Map file DAT/fixture.map ends early in the object layer at row 0, column 2", {1, 2, 3, 4}, 0x13},
        {"not hex", "12 zz 5", "Map file DAT/fixture.map holds a value that is not hexadecimal in the base "
                                "layer at row 0, column 1",
         {0x12, 0, 0, 0}, 0},
        {"too large", "1 2 3 4 5 80000000 7",
         "not hexadecimal in the base layer at row 1, column 1", {1, 2, 3, 4}, 0},
        {"digit then letter", "1 2 3 4g", "not hexadecimal in the base layer at row 0, column 3", {1, 2, 3, 0}, 0},
        {"bare sign", "1 - 3", "not hexadecimal in the base layer at row 0, column 1", {1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log, the map file and the slots are all cleared, so that the counts and cells below
        // belong to this case alone.
        ResetLog();
        std::remove("vantrell.log");
        std::remove("DAT/fixture.map");
        ResetDeckMaps();
        DeckMap& map = FixtureSlot(false, true, false);
        if (c.text)
            WriteFile(map.mapFile, c.text);
        LoadDeckMap(FIXTURE_SLOT);
        // Counts every line about a map file, so a second message for the same load would fail
        // even if the expected one is there.
        EXPECT_EQ(CountLogLines("Map file"), 1);
        EXPECT_EQ(CountLogLines(c.logged), 1);
        EXPECT_EQ(Cells(map.baseLayer, 4), c.base);
        EXPECT_EQ(map.objectLayer[0], c.firstObject);
        EXPECT_EQ(map.objectLayer[11], 0);
        EXPECT_EQ(map.nodes, nullptr);
    }
}

// What is not a regular file is a missing one: the same line, every cell 0,
// and nothing waits on a pipe.
TEST_F(DeckMapTest, DirectoriesAndPipesAreMissingFiles)
{
    struct Case {
        const char* name;
        bool (*make)(const char* path);
    };
    const Case cases[] = {
        {"directory", [](const char* path) { return std::filesystem::create_directories(path); }},
        {"pipe", [](const char* path) { return mkfifo(path, 0644) == 0; }},
        {"link to a directory",
         [](const char* path) {
             std::filesystem::create_symlink("/", path);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLog();
        std::remove("vantrell.log");
        // What the last case left may be a directory, a pipe or a link, and remove_all handles
        // each. It removes the link itself and does not follow it.
        std::filesystem::remove_all("DAT");
        std::filesystem::create_directories("DAT");
        ResetDeckMaps();
        DeckMap& map = FixtureSlot(false, true, false);
        ASSERT_TRUE(c.make(map.mapFile.c_str()));
        LoadDeckMap(FIXTURE_SLOT);
        EXPECT_EQ(CountLogLines("Warning: Map file DAT/fixture.map could not be opened; its cells stay 0"), 1);
        EXPECT_EQ(CountLogLines("Map file"), 1);
        EXPECT_EQ(Cells(map.baseLayer, 4), std::vector<int32_t>(4, 0));
    }
}

TEST_F(DeckMapTest, TileCodesOutsideTheSheetAreKeptButHaveNoRectangle)
{
    // Must come before FixtureSlot and the load, as TileRectFor below needs the rectangles it
    // fills.
    LoadWorld();  // fills TileRects
    DeckMap& map = FixtureSlot(false, true, false);
    WriteFile(map.mapFile, "1AF 1B0 -1 7FFFFFFF 0 0 0 0 0 0 0 0   0 0 0 0 0 0 0 0 0 0 0 FFF");
    LoadDeckMap(FIXTURE_SLOT);
    EXPECT_EQ(map.baseLayer[1], 432);
    EXPECT_EQ(map.objectLayer[11], 0xFFF) << "a code outside the sheet still blocks";
    // The four codes are 1B0, -1 and 7FFFFFFF in the base layer and FFF in the object layer. One
    // line covers them all and gives the place of the first.
    EXPECT_EQ(CountLogLines("holds 4 tile codes outside 0..431, the first in the base layer at row 0, column 1"), 1);

    const SheetRect* last = TileRectFor(map.baseLayer[0]);
    // Tile 431 is the last one. Tiles lie 33 pixels apart from an offset of 1, 24 to a row: 431 is
    // row 17, column 23, so left is 1 + 23 * 33 = 760 and top is 1 + 17 * 33 = 562.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->left, 760);
    EXPECT_EQ(last->top, 562);
    EXPECT_EQ(last->right, 792);
    EXPECT_EQ(last->bottom, 594);
    EXPECT_EQ(TileRectFor(0)->left, 1);
    // 432 is the first code past the end; the negative and extreme codes must be turned away as
    // well, and not used as an index.
    for (int32_t code : {432, -1, INT32_MAX, INT32_MIN})
        EXPECT_EQ(TileRectFor(code), nullptr) << code;
}

TEST_F(DeckMapTest, SetUpPutsTheCrewOnTheDeckInRosterOrder)
{
    LoadWorld();
    EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_SHIP]);
    EXPECT_EQ(CurrentCrewMember, &Characters[FIRST_CREW_SLOT]);
    std::vector<std::string> names;
    // The crew of a map is a chain through nextOnMap, so this checks the order of the links as
    // well as who is aboard.
    for (CrewMember* m = DeckMaps[MAP_SLOT_SHIP].crew; m; m = m->nextOnMap)
        names.push_back(m->name);
    EXPECT_EQ(names, (std::vector<std::string>{"TAM RIVEK", "JORN TAVI", "PELO DASKIN", "MIRRA OSTVALE", "TESKA",
                                               "BRUN HOL"}));
    EXPECT_EQ(DeckMaps[MAP_SLOT_PLANET].crew, nullptr);
    EXPECT_EQ(DeckMaps[MAP_SLOT_PLANET].hasLayerA, true);
    EXPECT_EQ(DeckMaps[2].hasObjectLayer, true) << "an unused slot is empty";
    EXPECT_EQ(DeckMaps[2].width, 0);
    // There are no DAT files, so the ship's map is reported missing once and the crew is still
    // placed.
    EXPECT_EQ(CountLogLines("Map file DAT/kalveron.map could not be opened"), 1);
}
