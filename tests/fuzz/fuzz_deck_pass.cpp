// Any bytes as a small deck map plus a crew member and the keys of a few
// passes: the doors, the node tiles, the view, the clearing and the movement
// run on whatever the layers, the position and the heading hold, and must
// stay inside the layers and the tables. The map (12 x 9) is smaller than the
// view, so the view's limits are negative too.
//
// Input: x and y (8 bytes each, raw doubles), the heading (2 bytes), then one
// byte of keys per pass until a '|', then the map text.
#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "deckmap/doors.h"
#include "deckmap/map_view.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "platform/clock.h"
#include "platform/keys.h"

namespace {

bool StartOnce()
{
    LogEnabled = false;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return false;
    set_color_depth(32);
    BackBuffer = new ClientGraphic();
    BackBuffer->Attach(create_bitmap_ex(32, 800, 600));
    FillDirectionTables();
    UseManualClock(1000000, 0);
    UseScriptedKeys();
    return true;
}

const int KEYS[] = {VKEY_UP, VKEY_DOWN, VKEY_LEFT, VKEY_RIGHT, VKEY_SPACE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = StartOnce();
    if (!ready || size < 18)
        return 0;
    CrewMember& m = Characters[FIRST_CREW_SLOT];
    m = CrewMember{};
    std::memcpy(&m.x, data, 8);
    std::memcpy(&m.y, data + 8, 8);
    uint16_t heading = 0;
    std::memcpy(&heading, data + 16, 2);
    m.heading = heading % 360;
    TurnCrewCorners(m, CosTable[m.heading], SinTable[m.heading]);
    m.turnCos = CosTable[4];
    m.turnSin = SinTable[4];

    std::string rest(reinterpret_cast<const char*>(data + 18), size - 18);
    size_t bar = rest.find('|');
    std::string keys = bar == std::string::npos ? std::string() : rest.substr(0, bar);
    std::string text = bar == std::string::npos ? rest : rest.substr(bar + 1);
    if (keys.size() > 16)
        keys.resize(16);

    ConfigureDeckMapSlots();
    DeckMap& map = DeckMaps[MAP_SLOT_SHIP];
    map.width = 12;
    map.height = 9;
    CurrentMap = &map;
    std::istringstream in(text);
    LoadDeckMapFromStream(MAP_SLOT_SHIP, in, "fuzz.map");
    for (int row = 0; row < TILE_SHEET_ROWS; ++row)
        for (int column = 0; column < TILE_SHEET_COLUMNS; ++column) {
            SheetRect& r = TileRects[row * TILE_SHEET_COLUMNS + column];
            r = {1 + 33 * column, 1 + 33 * row, 1 + 33 * column + 32, 1 + 33 * row + 32};
        }
    map.crew = &m;
    CurrentCrewMember = &m;

    for (char k : keys) {
        for (int i = 0; i < 5; ++i)
            if (k & (1 << i))
                PressKey(KEYS[i]);
        AdvanceManualClock(static_cast<uint8_t>(k) * 40u);
        ReadGameClock();
        StepDoors();
        WriteNodeTiles();
        DrawMapView();
        ClearPassableNodes();
        UpdateCrewMovement();
        ReleaseAllKeys();
    }
    for (DeckMap& d : DeckMaps)
        d.crew = nullptr;
    ResetDeckMaps();
    return 0;
}
