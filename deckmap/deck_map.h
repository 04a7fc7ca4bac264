// Deck maps: the table of map slots (slot 0 the Kalveron's deck, slot 1 the
// planet surface), the map files under DAT/, the loading of a map's tile
// layers and of its doors and seats, the tile rectangles of the tile sheets
// and the view limits the map view and crew movement read.
//
// A map file is plain text: hexadecimal signed 32-bit values separated by
// white space, layer after layer; the slot, not the file, gives the sizes and
// which layers are present. Loading never fails: a missing or short file, or
// a token that is not a hexadecimal int32, gets one log line naming the file
// and the place, and every cell not read stays 0.
//
// Doors and seats are made by the first load of a slot that finds any; later
// loads of the same slot rebuild only the layers and keep the nodes with their
// states, so a seated crew member's seat stays the one in the list.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "engine/sheet_geometry.h"

struct CrewMember;

constexpr int DECK_MAP_SLOTS = 58;
constexpr int MAP_SLOT_SHIP = 0;
constexpr int MAP_SLOT_PLANET = 1;
constexpr int MAP_CELL_SIZE = TILE_SIZE;  // a map cell shows one tile
constexpr int TILE_RECT_COUNT = TILE_SHEET_COLUMNS * TILE_SHEET_ROWS;  // 432

enum MapNodeKind {
    NodeDoor = 1,
    NodeSeat = 2,
};

// One door or seat, owned by its slot's nodes list.
struct MapNode {
    int32_t kind = 0;
    int32_t tile = 0;    // tile drawn for the cell; changes while a door cycles
    int32_t column = 0;
    int32_t row = 0;
    int32_t state = 0;   // door: 0 idle, 1..8 cycling; seat: 0 free, 1 occupied
    bool blocking = false;
    MapNode* next = nullptr;
    int64_t triggerTime = 0;
};

using MapLayer = std::unique_ptr<int32_t[]>;

struct DeckMap {
    bool hasLayerA = false;
    bool hasObjectLayer = true;
    bool hasLayerC = false;
    int32_t height = 0;
    int32_t width = 0;
    std::string mapFile;
    MapLayer baseLayer;    // floor tile of each cell, index row * width + column
    MapLayer layerA;       // read and kept, never drawn
    MapLayer objectLayer;  // 0 nothing; anything else blocks and is drawn
    MapLayer layerC;       // read and kept, never drawn
    CrewMember* crew = nullptr;  // crew on this map, linked through nextOnMap (not owned)
    MapNode* nodes = nullptr;    // doors and seats, owned
};

extern DeckMap DeckMaps[DECK_MAP_SLOTS];
extern DeckMap* CurrentMap;
extern SheetRect TileRects[TILE_RECT_COUNT];  // by tile code, both tile sheets

// View limits of the map last loaded.
extern int32_t MapPixelWidth;
extern int32_t MapPixelHeight;
extern int32_t ViewMinX;
extern int32_t ViewMaxX;
extern int32_t ViewMinY;
extern int32_t ViewMaxY;
extern int32_t MaxFirstColumn;
extern int32_t MaxFirstRow;
extern int32_t ViewFirstColumn;
extern int32_t ViewFirstRow;

// The rectangle of a tile code, or null for a code outside 0..431: such codes
// are drawn as nothing.
const SheetRect* TileRectFor(int32_t code);

// Start-up: the two map slots, the crew with their roster and the deck's crew
// list, the current crew member and map (the deck, loaded), and TileRects.
void SetUpDeckMaps();
// Sets slots 0 and 1 to the ship deck and the planet (sizes, layers, files).
void ConfigureDeckMapSlots();
// Loads slot index from its map file (the caller has made it CurrentMap).
void LoadDeckMap(int index);
// The same from text in memory; sourceName names it in log lines.
void LoadDeckMapFromStream(int index, std::istream& in, const std::string& sourceName);

// Makes the current crew member's map the current map, loading it when it was
// not current already.
void MakeCrewMapCurrent();

// Frees every slot's layers and nodes and puts all of the above back to
// their start values.
void ResetDeckMaps();
