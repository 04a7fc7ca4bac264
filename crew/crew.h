// The crew's data: the 22 character records (the six crew of the Kalveron use
// slots 3..8), the roster that keys 1 to 6 pick from, the current crew member
// and the selection. The character sheet that shows them is its own screen.
//
// The records live for the whole run; selecting changes only which one is
// current. ResetCrew puts every record back to its constructed values and
// empties the roster (start-up fills them again through SetUpDeckMaps).
#pragma once

#include <cstdint>
#include <string>

struct MapNode;
struct Ship;

constexpr int CHARACTER_SLOTS = 22;
constexpr int CREW_COUNT = 6;
constexpr int FIRST_CREW_SLOT = 3;
constexpr int POSTURE_SEATED = 10;
constexpr int64_t CREW_SELECT_DELAY_MS = 200;  // at least this long between selections

struct CrewMember {
    int32_t slot = 0;       // own slot 3..8; also the sender number of its picture
    std::string name;
    int32_t mapIndex = 0;   // 0 ship deck, 1 planet
    double cornerX[4] = {16, -16, -16, 16};  // collision square, turned with the heading
    double cornerY[4] = {-16, -16, 16, 16};
    int32_t heading = 0;
    double turnCos = 0.0;   // cosine and sine of the 4-degree turn step
    double turnSin = 0.0;
    int64_t frameTime = 0;
    int32_t frame = 0;      // CrewFrames index: 0 standing, 1..9 walking, 10 seated
    int32_t size = 0;
    double x = 0.0;         // centre in map pixels
    double y = 0.0;
    int32_t posture = 0;    // 10 seated, anything else standing
    int32_t strength = 0;
    int32_t endurance = 0;
    int32_t initiative = 0;
    int32_t dexterity = 0;
    int32_t perception = 0;
    int32_t willPower = 0;
    int32_t reason = 0;
    int32_t charisma = 0;
    int32_t empathy = 0;
    int32_t hp = 0;
    int32_t computer = 0;
    int32_t electronics = 0;
    int32_t firearms = 0;
    int32_t stealth = 0;
    int32_t pilot = 0;
    int32_t telepathy = 0;
    CrewMember* nextOnMap = nullptr;  // next on the same map's crew list
    MapNode* seat = nullptr;          // seat node taken while seated
    Ship* ship = nullptr;             // ship whose console fields it fills
};

// One roster entry; the roster runs in roster order 0..5.
struct CrewRosterNode {
    CrewMember* member = nullptr;
    CrewRosterNode* next = nullptr;
};

extern CrewMember Characters[CHARACTER_SLOTS];
extern CrewRosterNode* CrewRoster;
extern CrewMember* CurrentCrewMember;
extern int32_t SelectedCrewIndex;  // roster index last selected, -1 none
extern int64_t CrewSelectTime;     // GameClock.now of the last accepted selection

// Writes the six crew's start values into Characters[3..8], each aboard ship
// (needs the direction tables).
void FillCrewStartValues(Ship* ship);
// Links the six crew into CrewRoster in roster order.
void BuildCrewRoster();
// Roster entry index (0..5), or null.
CrewMember* RosterMember(int index);

// Turns the corners of m's collision square by an angle with cosine c and
// sine s: left for a positive angle, right when s is negated.
void TurnCrewCorners(CrewMember& m, double c, double s);

// The crew part of selecting with keys 1..6: ignored (false) less than 200 ms
// after the previous selection; otherwise stamps CrewSelectTime, makes roster
// entry index current when the roster has it, and returns true. The caller
// shows the deck map of the current crew member.
bool TakeCrewSelection(int index);

void ResetCrew();
