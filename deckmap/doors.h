// Doors and seats of the current deck map while the deck-map screen runs.
//
// Doors and seats are MapNode records (deck_map.h). Every pass of the deck
// map advances the doors, writes each node's tile into the object layer so
// that the view draws it, and after drawing empties the cells of the nodes
// that do not block, so crew movement only ever sees blocking ones.
//
// A door cycles through eight states timed from its triggerTime: it opens in
// four frames (walkable once it leaves state 3), stays open, closes again and
// is idle 4700 ms after it was opened. It moves at most one state per pass,
// so a door left mid-cycle catches up one state per pass when its map is
// shown again.
#pragma once

#include <cstdint>

struct DeckMap;
struct MapNode;

constexpr int DOOR_STATES = 8;

// One row of the door cycle: the state is left when GameClock.now minus
// triggerTime exceeds afterMs.
struct DoorCycleStep {
    int32_t state;
    int64_t afterMs;
    int32_t nextState;
    int32_t tileChange;
    // -1 leaves blocking as it is, 0 and 1 set it.
    int32_t blockingAfter;
};

// The cycle row of a door state 1..8, or null for 0 (idle) and anything else.
const DoorCycleStep* DoorCycleFor(int32_t state);

// Advances every cycling door of the current map by at most one state.
void StepDoors();
// objectLayer[row * width + column] = tile for every node of the current map.
void WriteNodeTiles();
// Empties the object-layer cell of every node of the current map that does
// not block.
void ClearPassableNodes();
// Opens the idle door on the cell in front of (column, row) for a crew member
// facing heading, together with the idle doors on the eight cells around it.
void OpenDoorAhead(int32_t column, int32_t row, int32_t heading);

// Cell offset of the cell in front for a heading (any value; taken modulo 360).
void CellAheadOffset(int32_t heading, int32_t& columnOffset, int32_t& rowOffset);

// The object-layer cell of a node, or null when the map has no object layer or
// the node lies outside it.
int32_t* NodeCell(DeckMap& map, const MapNode& node);
