/*
 * Runs the doors as a table-driven state machine and mirrors the nodes into the object layer.
 * OpenDoorAhead stamps a start time, StepDoors then changes state, tile and blocking in the node
 * alone, and WriteNodeTiles and ClearPassableNodes carry the result into the cells. The nodes hold
 * the lasting state; their cells are rewritten each pass.
 */
#include "deckmap/doors.h"

#include "deckmap/deck_map.h"
#include "engine/game_clock.h"

namespace {

// Rows must stay in state order, as DoorCycleFor indexes by state - 1. Times count from the start
// of the cycle, not from entering a state. The tile changes add up to zero: tile 100 climbs to 104
// and returns to 100.
const DoorCycleStep DOOR_CYCLE[DOOR_STATES] = {
    {1, 100, 2, +1, -1},  {2, 200, 3, +1, -1},  {3, 300, 4, +1, 0},   {4, 400, 5, +1, 0},
    {5, 4400, 6, -1, 1},  {6, 4500, 7, -1, -1}, {7, 4600, 8, -1, -1}, {8, 4700, 0, -1, -1},
};

// Sectors of the cell in front: the first row whose top heading is not below
// the heading gives the offset.
struct AheadSector {
    int32_t lastHeading;
    int32_t columnOffset;
    int32_t rowOffset;
};

// Heading 0 points right and 90 up, towards lower rows. Heading 45 passes the first row and stops
// at 60, giving column +1, row -1. The order must stay ascending.
const AheadSector AHEAD_SECTORS[] = {
    {30, +1, 0},   {60, +1, -1},  {120, 0, -1}, {150, -1, -1}, {210, -1, 0},
    {240, -1, +1}, {300, 0, +1},  {330, +1, +1}, {359, +1, 0},
};

bool IsIdleDoorAt(const MapNode& node, int32_t column, int32_t row)
{
    return node.kind == NodeDoor && node.state == 0 && node.column == column && node.row == row;
}

// Tile and blocking stay untouched until StepDoors leaves state 1.
void StartDoor(MapNode& node)
{
    node.triggerTime = GameClock.now;
    node.state = 1;
}

bool Neighbours(const MapNode& node, int32_t column, int32_t row)
{
    int32_t dc = node.column - column;
    int32_t dr = node.row - row;
    return dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1;
}

}  // namespace

const DoorCycleStep* DoorCycleFor(int32_t state)
{
    if (state < 1 || state > DOOR_STATES)
        return nullptr;
    return &DOOR_CYCLE[state - 1];
}

int32_t* NodeCell(DeckMap& map, const MapNode& node)
{
    if (!map.objectLayer || node.column < 0 || node.column >= map.width || node.row < 0 || node.row >= map.height)
        return nullptr;
    return &map.objectLayer[node.row * map.width + node.column];
}

void StepDoors()
{
    if (!CurrentMap)
        return;
    for (MapNode* node = CurrentMap->nodes; node; node = node->next) {
        if (node->kind != NodeDoor)
            continue;
        const DoorCycleStep* step = DoorCycleFor(node->state);
        // An idle door has no step. triggerTime is not renewed between states, which is why the
        // limits in the table keep growing.
        if (!step || GameClock.now - node->triggerTime <= step->afterMs)
            continue;
        node->state = step->nextState;
        node->tile += step->tileChange;
        if (step->blockingAfter >= 0)
            node->blocking = step->blockingAfter != 0;
    }
}

void WriteNodeTiles()
{
    if (!CurrentMap)
        return;
    for (MapNode* node = CurrentMap->nodes; node; node = node->next)
        if (int32_t* cell = NodeCell(*CurrentMap, *node))
            *cell = node->tile;
}

void ClearPassableNodes()
{
    if (!CurrentMap)
        return;
    for (MapNode* node = CurrentMap->nodes; node; node = node->next)
        if (!node->blocking)
            if (int32_t* cell = NodeCell(*CurrentMap, *node))
                *cell = 0;
}

void CellAheadOffset(int32_t heading, int32_t& columnOffset, int32_t& rowOffset)
{
    // The remainder keeps the sign of the heading: -45 stays -45 and becomes 315, which is right
    // and down.
    int32_t h = heading % 360;
    if (h < 0)
        h += 360;
    for (const AheadSector& sector : AHEAD_SECTORS) {
        if (h <= sector.lastHeading) {
            columnOffset = sector.columnOffset;
            rowOffset = sector.rowOffset;
            return;
        }
    }
    columnOffset = 1;
    rowOffset = 0;
}

void OpenDoorAhead(int32_t column, int32_t row, int32_t heading)
{
    if (!CurrentMap)
        return;
    int32_t dc = 0, dr = 0;
    CellAheadOffset(heading, dc, dr);
    int32_t tc = column + dc;
    int32_t tr = row + dr;
    // Only idle doors start, so a door in mid-cycle is not restarted. The spread is one ring
    // around the target cell; neighbours do not pass it on.
    for (MapNode* node = CurrentMap->nodes; node; node = node->next) {
        if (!IsIdleDoorAt(*node, tc, tr))
            continue;
        StartDoor(*node);
        // The doors beside it belong to the same doorway and open with it.
        for (MapNode* other = CurrentMap->nodes; other; other = other->next)
            if (other->kind == NodeDoor && other->state == 0 && Neighbours(*other, tc, tr))
                StartDoor(*other);
    }
}
