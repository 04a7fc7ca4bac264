/*
 * Writes the maps as one flat sequence and reads it back in the same order: per slot a loaded
 * flag, the nodes and the crew list, then the seats, the current map and the two movement times.
 * Pointers cannot be stored, so crew members are saved by slot number and seats as a pair of map
 * slot and position in the node list. The order of that list therefore links the two halves.
 * Loading fills the lists of both maps before it resolves seats, and a failed read returns at once
 * without undoing what was already replaced.
 */
#include "deckmap/deck_map_save.h"

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/save_io.h"

namespace {

// The two maps of the game; other slots never hold anything.
constexpr int SAVED_SLOTS = 2;
// Bounds the count read from a save before any node is allocated.
constexpr int32_t MAX_SAVED_NODES = 4096;

// A position past the end gives null because the walk stops there. A negative one skips the loop
// and would yield the first node, hence the test on return.
MapNode* NodeAt(DeckMap& map, int32_t index)
{
    MapNode* n = map.nodes;
    for (int32_t i = 0; n && i < index; ++i)
        n = n->next;
    return index >= 0 ? n : nullptr;
}

int32_t NodeCount(const DeckMap& map)
{
    int32_t count = 0;
    for (const MapNode* n = map.nodes; n; n = n->next)
        ++count;
    return count;
}

// Only meaningful for null or a pointer into DeckMaps, since it subtracts addresses within that
// array.
int32_t SlotOf(const DeckMap* map) { return map ? static_cast<int32_t>(map - DeckMaps) : -1; }

void FreeNodes(DeckMap& map)
{
    while (map.nodes) {
        MapNode* next = map.nodes->next;
        delete map.nodes;
        map.nodes = next;
    }
}

// Reads the fields in the order SaveDeckMaps writes them; change both together. Column and row are
// checked against the size of the slot, so the slot must be configured first.
bool ReadNodes(SaveReader& r, DeckMap& map)
{
    int32_t count = 0;
    if (!r.Count(count, MAX_SAVED_NODES, "a node list"))
        return false;
    // Seats still pointing at the old nodes are assigned anew once both maps have been read.
    FreeNodes(map);
    MapNode** tail = &map.nodes;
    for (int32_t i = 0; i < count; ++i) {
        // The node joins the list before its fields are read, so the map already owns it when a
        // read fails.
        MapNode* n = new MapNode();
        *tail = n;
        tail = &n->next;
        if (!r.Range(n->kind, NodeDoor, NodeSeat, "a node kind") ||
            !r.Range(n->tile, 0, TILE_RECT_COUNT - 1, "a node tile") ||
            !r.Range(n->column, 0, map.width - 1, "a node column") ||
            !r.Range(n->row, 0, map.height - 1, "a node row") || !r.Range(n->state, 0, 8, "a node state") ||
            !r.Bool(n->blocking) || !r.Time(n->triggerTime))
            return false;
    }
    return true;
}

// Rebuilds the list in saved order by appending at the tail. The link lives in the crew member
// itself, so one member can be in only one list at a time.
bool ReadCrewList(SaveReader& r, DeckMap& map)
{
    int32_t count = 0;
    if (!r.Count(count, CREW_COUNT, "a map's crew list"))
        return false;
    map.crew = nullptr;
    CrewMember** tail = &map.crew;
    for (int32_t i = 0; i < count; ++i) {
        int32_t slot = 0;
        if (!r.Range(slot, FIRST_CREW_SLOT, FIRST_CREW_SLOT + CREW_COUNT - 1, "a crew member on a map"))
            return false;
        CrewMember* m = &Characters[slot];
        // Appending a member already listed would tie the list into a ring: for A, A the second
        // step sets A.nextOnMap to A, and walks would never end.
        for (CrewMember* on = map.crew; on; on = on->nextOnMap)
            if (on == m)
                return r.Fail("a crew member twice on one map");
        m->nextOnMap = nullptr;
        *tail = m;
        tail = &m->nextOnMap;
    }
    return true;
}

// Each crew member stands in exactly one map's list: the list of its own map.
bool EveryCrewMemberOnItsOwnMap()
{
    for (int i = 0; i < CREW_COUNT; ++i) {
        const CrewMember* m = &Characters[FIRST_CREW_SLOT + i];
        int lists = 0;
        for (int slot = 0; slot < SAVED_SLOTS; ++slot)
            for (const CrewMember* on = DeckMaps[slot].crew; on; on = on->nextOnMap)
                if (on == m) {
                    ++lists;
                    if (m->mapIndex != slot)
                        return false;
                }
        if (lists != 1)
            return false;
    }
    return true;
}

}  // namespace

// Anything added here must be read at the same place in LoadSavedDeckMaps.
void SaveDeckMaps(SaveWriter& w)
{
    // Where each seated crew member sits: found in the walk that counts the
    // nodes, one walk per map.
    int32_t seatSlot[CREW_COUNT], seatNode[CREW_COUNT];
    int seated[CREW_COUNT];
    int unfound = 0;
    for (int i = 0; i < CREW_COUNT; ++i) {
        // The pair -1, -1 stands for no seat and also remains when the seat is in neither list.
        seatSlot[i] = seatNode[i] = -1;
        if (Characters[FIRST_CREW_SLOT + i].seat)
            seated[unfound++] = i;
    }
    for (int slot = 0; slot < SAVED_SLOTS; ++slot) {
        DeckMap& map = DeckMaps[slot];
        w.Bool(map.baseLayer != nullptr);
        int32_t count = 0;
        for (const MapNode* n = map.nodes; n; n = n->next, ++count)
            for (int k = 0; k < unfound;) {
                int i = seated[k];
                if (n != Characters[FIRST_CREW_SLOT + i].seat) {
                    ++k;
                    continue;
                }
                // The first node that is its seat; not looked for again.
                seatSlot[i] = slot;
                seatNode[i] = count;
                // The last open entry fills the gap and k stays put, so that entry is tested next.
                // With 0, 2, 5 open and a match for 0, the list becomes 5, 2.
                seated[k] = seated[--unfound];
            }
        w.I32(count);
        {
            // The inner block ends the run before the crew count is written.
            SaveRun run(w, sizeof(MapNode) * static_cast<size_t>(count));
            for (const MapNode* n = map.nodes; n; n = n->next) {
                run.Io(n->kind);
                run.Io(n->tile);
                run.Io(n->column);
                run.Io(n->row);
                run.Io(n->state);
                run.Io(n->blocking);
                run.IoTime(n->triggerTime);
            }
        }
        int32_t onMap = 0;
        for (CrewMember* m = map.crew; m; m = m->nextOnMap)
            ++onMap;
        w.I32(onMap);
        for (CrewMember* m = map.crew; m; m = m->nextOnMap)
            w.I32(m->slot);
    }
    for (int i = 0; i < CREW_COUNT; ++i) {
        w.I32(seatSlot[i]);
        w.I32(seatNode[i]);
    }
    w.I32(SlotOf(CurrentMap));
    w.Time(MoveTime);
    w.Time(TurnTime);
}

bool LoadSavedDeckMaps(SaveReader& r)
{
    bool loaded[SAVED_SLOTS] = {};
    for (int slot = 0; slot < SAVED_SLOTS; ++slot) {
        DeckMap& map = DeckMaps[slot];
        if (!r.Bool(loaded[slot]))
            return false;
        // Loading comes before ReadNodes, so the saved nodes replace any that the load made from
        // the map file.
        if (loaded[slot] && !map.baseLayer) {
            CurrentMap = &map;
            LoadDeckMap(slot);
        }
        if (!ReadNodes(r, map) || !ReadCrewList(r, map))
            return false;
    }
    if (!EveryCrewMemberOnItsOwnMap())
        return r.Fail("the crew lists of the maps do not match the crew");
    for (int i = 0; i < CREW_COUNT; ++i) {
        CrewMember& m = Characters[FIRST_CREW_SLOT + i];
        int32_t slot = -1, node = -1;
        if (!r.Index(slot, SAVED_SLOTS, "a seat's map"))
            return false;
        // Without a map the limit is 0, and with one it is the length of the list just read.
        if (!r.Index(node, slot >= 0 ? NodeCount(DeckMaps[slot]) : 0, "a seat"))
            return false;
        m.seat = slot >= 0 ? NodeAt(DeckMaps[slot], node) : nullptr;
    }
    int32_t current = -1;
    if (!r.Range(current, 0, SAVED_SLOTS - 1, "the current map"))
        return false;
    if (!loaded[current])
        return r.Fail("the current map was not loaded");
    // Loading the current map last leaves the view limits set for it; the
    // nodes just read are kept, as every later load of a slot keeps them.
    CurrentMap = &DeckMaps[current];
    LoadDeckMap(current);
    return r.Time(MoveTime) && r.Time(TurnTime);
}
