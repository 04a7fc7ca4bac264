/*
 * Keeps the order of a deck-map pass: passable nodes have their tiles in the object layer only
 * between WriteNodeTiles and ClearPassableNodes, so drawing falls between them.
 */
#include "deckmap/deck_map_screen.h"

#include "deckmap/crew_movement.h"
#include "deckmap/doors.h"
#include "deckmap/map_view.h"

void DrawDeckMapScreen()
{
    WriteNodeTiles();
    DrawMapView();
    ClearPassableNodes();
}

ScreenKeysResult UpdateDeckMapScreen()
{
    StepDoors();
    // Needed even with nothing drawn: a door that has just become blocking gets its tile back
    // here, for movement to see.
    WriteNodeTiles();
    ClearPassableNodes();
    return UpdateCrewMovement();
}

ScreenKeysResult RunDeckMapScreen()
{
    StepDoors();
    WriteNodeTiles();
    DrawMapView();
    ClearPassableNodes();
    return UpdateCrewMovement();
}
