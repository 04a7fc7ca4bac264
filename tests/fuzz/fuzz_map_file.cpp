// Any bytes as a map file, loaded into the planet's slot and into a small
// slot with all four layers: no crash, no hang, memory bounded by the slot
// sizes. (The ship deck differs only in size, which would slow the run.)
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "deckmap/deck_map.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        LogEnabled = false;  // a log line per input would only slow the run
        return true;
    }();
    (void)ready;

    std::string text(reinterpret_cast<const char*>(data), size);
    constexpr int ALL_LAYERS_SLOT = 2;
    ConfigureDeckMapSlots();
    DeckMap& allLayers = DeckMaps[ALL_LAYERS_SLOT];
    allLayers.width = 24;
    allLayers.height = 18;
    allLayers.hasLayerA = true;
    allLayers.hasLayerC = true;
    for (int slot : {MAP_SLOT_PLANET, ALL_LAYERS_SLOT}) {
        CurrentMap = &DeckMaps[slot];
        // Twice: the second load is the reload path that keeps the nodes.
        for (int load = 0; load < 2; ++load) {
            std::istringstream in(text);
            LoadDeckMapFromStream(slot, in, "fuzz.map");
        }
        const DeckMap& map = DeckMaps[slot];
        for (int32_t i = 0; i < map.width * map.height; ++i)
            (void)TileRectFor(map.baseLayer[i]);
    }
    ResetDeckMaps();
    return 0;
}
