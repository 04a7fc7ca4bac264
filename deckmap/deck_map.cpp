#include "deckmap/deck_map.h"

#include <cstdlib>
#include <exception>
#include <sstream>
#include <string_view>

#include "crew/crew.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/tokens.h"
#include "platform/clock.h"
#include "space/star_system.h"

DeckMap DeckMaps[DECK_MAP_SLOTS];
DeckMap* CurrentMap = nullptr;
SheetRect TileRects[TILE_RECT_COUNT];

int32_t MapPixelWidth = 0;
int32_t MapPixelHeight = 0;
int32_t ViewMinX = 0;
int32_t ViewMaxX = 0;
int32_t ViewMinY = 0;
int32_t ViewMaxY = 0;
int32_t MaxFirstColumn = 0;
int32_t MaxFirstRow = 0;
int32_t ViewFirstColumn = 0;
int32_t ViewFirstRow = 0;

namespace {

// Half the 768 x 576 view area: the crew member stays centred between these.
constexpr int32_t VIEW_HALF_WIDTH = 384;
constexpr int32_t VIEW_HALF_HEIGHT = 288;
constexpr int32_t VIEW_COLUMNS = 24;
constexpr int32_t VIEW_ROWS = 18;

// Object-layer codes that make nodes: seats, and the closed frame of the eight
// doors (the first column of tile rows 8..15).
const int32_t SEAT_CODES[] = {8, 9, 32, 33};
const int32_t DOOR_CODES[] = {192, 216, 240, 264, 288, 312, 336, 360};

int32_t NodeKindOfCode(int32_t code)
{
    for (int32_t c : SEAT_CODES)
        if (c == code)
            return NodeSeat;
    for (int32_t c : DOOR_CODES)
        if (c == code)
            return NodeDoor;
    return 0;
}

enum class ValueRead { Ok, End, NotHex };

// Reads the next white-space separated token as a signed 32-bit hexadecimal
// value (engine/tokens.h gives the exact form).
ValueRead ReadHexValue(TokenReader& tokens, int32_t& out)
{
    std::string_view token;
    if (!tokens.Next(token))
        return ValueRead::End;
    return ParseHexInt32(token, out) ? ValueRead::Ok : ValueRead::NotHex;
}

struct LayerToRead {
    int32_t* cells;
    const char* name;
};

std::string Place(const char* layerName, int32_t cell, int32_t width)
{
    return std::string("the ") + layerName + " at row " + std::to_string(cell / width) + ", column " +
           std::to_string(cell % width);
}

// Tile codes outside the sheet seen while reading: counted, the first placed.
struct OutOfRangeCodes {
    int count = 0;
    std::string first;
};

// Reads one layer; false (after one log line) at the first missing or
// malformed value.
bool ReadLayer(TokenReader& tokens, const std::string& sourceName, const LayerToRead& layer, int32_t width,
               int32_t cells, OutOfRangeCodes& outOfRange)
{
    for (int32_t cell = 0; cell < cells; ++cell) {
        int32_t value = 0;
        ValueRead r = ReadHexValue(tokens, value);
        if (r != ValueRead::Ok) {
            WriteLog("Warning: Map file " + sourceName +
                         (r == ValueRead::End ? " ends early in " : " holds a value that is not hexadecimal in ") +
                         Place(layer.name, cell, width) + "; the cells not read stay 0",
                     1);
            return false;
        }
        layer.cells[cell] = value;
        if ((value < 0 || value >= TILE_RECT_COUNT) && outOfRange.count++ == 0)
            outOfRange.first = Place(layer.name, cell, width);
    }
    return true;
}

// Reads the layers in file order, stopping at the first missing or malformed
// value. Tile codes outside 0..431 are kept but logged, once per load.
void ReadLayers(std::string_view text, const std::string& sourceName, const LayerToRead* layers, int layerCount,
                int32_t width, int32_t cellsPerLayer)
{
    TokenReader tokens(text);
    OutOfRangeCodes outOfRange;
    for (int l = 0; l < layerCount; ++l)
        if (!ReadLayer(tokens, sourceName, layers[l], width, cellsPerLayer, outOfRange))
            break;
    if (outOfRange.count > 0)
        WriteLog("Warning: Map file " + sourceName + " holds " + std::to_string(outOfRange.count) +
                     " tile codes outside 0..431, the first in " + outOfRange.first + "; they are drawn as nothing",
                 1);
}

void SetViewLimits(const DeckMap& map)
{
    MapPixelWidth = map.width * MAP_CELL_SIZE;
    MapPixelHeight = map.height * MAP_CELL_SIZE;
    ViewMinX = VIEW_HALF_WIDTH;
    ViewMaxX = map.width * MAP_CELL_SIZE - VIEW_HALF_WIDTH;
    ViewMinY = VIEW_HALF_HEIGHT;
    ViewMaxY = map.height * MAP_CELL_SIZE - VIEW_HALF_HEIGHT;
    MaxFirstColumn = map.width - VIEW_COLUMNS;
    MaxFirstRow = map.height - VIEW_ROWS;
    ViewFirstColumn = 0;
    ViewFirstRow = 0;
}

void FreeNodes(DeckMap& map)
{
    while (map.nodes) {
        MapNode* next = map.nodes->next;
        delete map.nodes;
        map.nodes = next;
    }
}

// Takes door and seat codes out of the object layer. Nodes are made only while
// the slot has none: on a reload the existing nodes (open doors, taken seats)
// stay as they are and keep standing for these cells.
void ExtractNodes(DeckMap& map)
{
    bool makeNodes = map.nodes == nullptr;
    MapNode** tail = &map.nodes;
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t column = 0; column < map.width; ++column) {
            int32_t& cell = map.objectLayer[row * map.width + column];
            int32_t kind = NodeKindOfCode(cell);
            if (kind == 0)
                continue;
            if (makeNodes) {
                MapNode* node = new MapNode();
                node->kind = kind;
                node->tile = cell;
                node->column = column;
                node->row = row;
                node->blocking = kind == NodeDoor;
                *tail = node;
                tail = &node->next;
            }
            cell = 0;
        }
    }
}

// Largest map a slot may describe; the game's maps are far smaller. Keeps a
// mistaken slot size from asking for unbounded memory.
constexpr int64_t MAX_MAP_CELLS = 1 << 22;
// Largest map file read whole (64 MiB): the game's maps take about 100 KB.
// A larger file is one that could not be opened.
constexpr size_t MAX_MAP_FILE_BYTES = size_t(MAX_MAP_CELLS) * 16;

bool SlotSizeUsable(const DeckMap& map)
{
    return map.width > 0 && map.height > 0 && int64_t(map.width) * map.height <= MAX_MAP_CELLS;
}

}  // namespace

const SheetRect* TileRectFor(int32_t code)
{
    if (code < 0 || code >= TILE_RECT_COUNT)
        return nullptr;
    return &TileRects[code];
}

namespace {

// Fresh zeroed layers for slot index, filled from the file's text when there
// is a file.
void LoadSlot(int index, const std::string_view* text, const std::string& sourceName)
{
    if (index < 0 || index >= DECK_MAP_SLOTS)
        return;
    DeckMap& map = DeckMaps[index];
    SetViewLimits(map);
    map.baseLayer.reset();
    map.layerA.reset();
    map.objectLayer.reset();
    map.layerC.reset();
    if (!SlotSizeUsable(map)) {
        WriteLog("Warning: Map slot " + std::to_string(index) + " has no usable size; nothing loaded", 1);
        return;
    }

    int32_t cells = map.width * map.height;
    // Value-initialised: every cell the file does not reach stays 0.
    LayerToRead layers[4];
    int layerCount = 0;
    map.baseLayer.reset(new int32_t[cells]());
    layers[layerCount++] = {map.baseLayer.get(), "base layer"};
    if (map.hasLayerA) {
        map.layerA.reset(new int32_t[cells]());
        layers[layerCount++] = {map.layerA.get(), "layer A"};
    }
    if (map.hasObjectLayer) {
        map.objectLayer.reset(new int32_t[cells]());
        layers[layerCount++] = {map.objectLayer.get(), "object layer"};
    }
    if (map.hasLayerC) {
        map.layerC.reset(new int32_t[cells]());
        layers[layerCount++] = {map.layerC.get(), "layer C"};
    }

    if (text)
        ReadLayers(*text, sourceName, layers, layerCount, map.width, cells);
    if (map.hasObjectLayer)
        ExtractNodes(map);
}

}  // namespace

void LoadDeckMapFromStream(int index, std::istream& in, const std::string& sourceName)
{
    // A stream that fails part-way gives what it delivered until then.
    std::string text;
    try {
        std::ostringstream copy;
        copy << in.rdbuf();
        text = copy.str();
    } catch (const std::exception&) {
        text.clear();
    }
    std::string_view view(text);
    LoadSlot(index, &view, sourceName);
}

void LoadDeckMap(int index)
{
    if (index < 0 || index >= DECK_MAP_SLOTS)
        return;
    const std::string& path = DeckMaps[index].mapFile;
    // Read whole before parsing: a directory, a pipe, a device or a read error
    // is a file that could not be opened, with the same line and empty cells.
    std::string text;
    if (!ReadRegularFile(path, text, MAX_MAP_FILE_BYTES)) {
        WriteLog("Warning: Map file " + path + " could not be opened; its cells stay 0", 1);
        LoadSlot(index, nullptr, path);
        return;
    }
    std::string_view view(text);
    LoadSlot(index, &view, path);
}

namespace {

// What a slot holds: which layers its file has, its size in cells, its file.
struct SlotSetUp {
    int slot;
    bool hasLayerA;
    bool hasObjectLayer;
    bool hasLayerC;
    int32_t height;
    int32_t width;
    const char* mapFile;
};

const SlotSetUp SLOT_SET_UPS[] = {
    // slot           layer A  objects  layer C  height  width  file
    {MAP_SLOT_SHIP,   false,   true,    false,   132,    187,   "DAT/kalveron.map"},
    {MAP_SLOT_PLANET, true,    true,    false,   50,     50,    "DAT/earth.map"},
};

}  // namespace

void ConfigureDeckMapSlots()
{
    for (const SlotSetUp& s : SLOT_SET_UPS) {
        DeckMap& map = DeckMaps[s.slot];
        map.hasLayerA = s.hasLayerA;
        map.hasObjectLayer = s.hasObjectLayer;
        map.hasLayerC = s.hasLayerC;
        map.height = s.height;
        map.width = s.width;
        map.mapFile = s.mapFile;
    }
}

void SetUpDeckMaps()
{
    ConfigureDeckMapSlots();
    std::srand(PlatformTimeMs());
    FillCrewStartValues(PlayerShip);
    BuildCrewRoster();

    // The whole crew starts on the deck, in roster order.
    DeckMaps[MAP_SLOT_SHIP].crew = nullptr;
    CrewMember** tail = &DeckMaps[MAP_SLOT_SHIP].crew;
    for (CrewRosterNode* node = CrewRoster; node; node = node->next) {
        node->member->nextOnMap = nullptr;
        *tail = node->member;
        tail = &node->member->nextOnMap;
    }

    CurrentCrewMember = RosterMember(0);
    CurrentMap = &DeckMaps[CurrentCrewMember->mapIndex];
    LoadDeckMap(CurrentCrewMember->mapIndex);

    for (int code = 0; code < TILE_RECT_COUNT; ++code)
        TileRects[code] = TileSheetRect(code);
}

void MakeCrewMapCurrent()
{
    if (!CurrentCrewMember)
        return;
    int mapIndex = CurrentCrewMember->mapIndex;
    if (mapIndex < 0 || mapIndex >= DECK_MAP_SLOTS)
        return;
    DeckMap* previous = CurrentMap;
    CurrentMap = &DeckMaps[mapIndex];
    if (CurrentMap != previous)
        LoadDeckMap(mapIndex);
}

void ResetDeckMaps()
{
    for (DeckMap& map : DeckMaps) {
        FreeNodes(map);
        map = DeckMap{};
    }
    CurrentMap = nullptr;
    for (SheetRect& r : TileRects)
        r = SheetRect{};
    MapPixelWidth = MapPixelHeight = 0;
    ViewMinX = ViewMaxX = ViewMinY = ViewMaxY = 0;
    MaxFirstColumn = MaxFirstRow = 0;
    ViewFirstColumn = ViewFirstRow = 0;
}
