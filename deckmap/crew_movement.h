// Crew movement: the key handler of the deck-map screen. It walks and turns
// the current crew member with the arrow keys, seats it or opens a door with
// Space, stands it up again, carries it between the ship and the planet
// through the teleport cells, and leaves for the space view with 0 or Escape.
//
// A crew member is a 32 x 32 square whose four corners turn with its heading.
// A step probes three points of the leading edge (the middle and the two
// corners) in the object layer, which at that moment holds only blocking
// cells; what the probes find decides between a full step, a slide along one
// axis with a small turn, a turn alone, or nothing. Only the current crew
// member moves; the others stand where they were left.
#pragma once

#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/screen_keys.h"
#include "space/console_slot.h"

struct CrewMember;
struct Ship;
struct MapNode;

enum DeckKey {
    DECK_FORWARD,
    DECK_BACKWARD,
    DECK_TURN_LEFT,
    DECK_TURN_RIGHT,
    DECK_SIT_OR_OPEN,
    DECK_LEAVE_ZERO,
    DECK_LEAVE_ESCAPE,
    DECK_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* DECK_KEYS = ActionGroupKeys(GROUP_DECK);
static_assert(DECK_KEY_COUNT == ActionGroupSize(GROUP_DECK), "one key row per action");

// GameClock.now of the last step and the last turn (shared by all crew).
extern int64_t MoveTime;
extern int64_t TurnTime;

// A step and a turn are taken only more than this many ms after the last.
constexpr int64_t MOVE_INTERVAL_MS = 10;
constexpr int64_t FORWARD_FRAME_MS = 50;
constexpr int64_t BACKWARD_FRAME_MS = 100;
constexpr int32_t FRAME_SEATED = 10;

// The seat of each bridge console on the ship deck: the crew member who sits
// on it is the console's operator (Ship::operators[slot]).
struct ConsoleSeat {
    int32_t column;
    int32_t row;
    ConsoleSlot slot;
};
constexpr int CONSOLE_SEAT_COUNT = CONSOLE_SLOT_COUNT;
extern const ConsoleSeat CONSOLE_SEATS[CONSOLE_SEAT_COUNT];

struct TeleportCell {
    int32_t map;
    int32_t column;
    int32_t row;
};
constexpr int TELEPORT_CELL_COUNT = 5;
extern const TeleportCell TELEPORT_CELLS[TELEPORT_CELL_COUNT];

// The console slot of the ship-deck console seat at a cell, or -1.
int ConsoleSlotAt(int32_t mapIndex, int32_t column, int32_t row);

// The object-layer value under a map pixel point of the current map: 0 free,
// anything else blocked. A point whose cell index falls outside the layer is
// blocked (1).
int32_t ProbeAt(double px, double py);

// One pass of the map keys; see the file comment. SCREEN_KEYS_SPACE_VIEW for
// 0 or Escape, SCREEN_KEYS_DONE after Space, SCREEN_KEYS_COMMAND_KEYS
// otherwise.
ScreenKeysResult UpdateCrewMovement();

// The single steps, on the current crew member (exposed for tests).
void WalkForward(CrewMember& m);
void WalkBackward(CrewMember& m);
void TurnCrewMember(CrewMember& m, int32_t degrees);
// Space: sits m down on a free seat on its cell, else opens the door ahead;
// on a fresh press (not a held key) it also says why nobody sat down.
void SitOrOpenDoor(CrewMember& m, bool freshPress = true);
void StandUp(CrewMember& m);

// Moves the current crew member to the other map when it stands on a
// teleport cell.
void CheckTeleport();

void ResetCrewMovement();
