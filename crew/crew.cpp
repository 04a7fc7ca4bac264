/*
 * Holds the crew as a fixed array of records, a linked roster over the crew's slots in it, and the
 * current selection. FillCrewStartValues copies the start table into the records, and
 * BuildCrewRoster links them in slot order. The roster points into the array, so records refilled
 * in place are seen through it at once. TakeCrewSelection looks members up in the roster and
 * changes the selection.
 */
#include "crew/crew.h"

#include "engine/game_clock.h"

CrewMember Characters[CHARACTER_SLOTS];
CrewRosterNode* CrewRoster = nullptr;
CrewMember* CurrentCrewMember = nullptr;
// Set together with CurrentCrewMember; -1 goes with a null member.
int32_t SelectedCrewIndex = -1;
int64_t CrewSelectTime = 0;

namespace {

// Static storage: the roster is built once and never changes, so its nodes
// need no heap and rebuilding it never leaks or duplicates.
CrewRosterNode rosterNodes[CREW_COUNT];

struct CrewStart {
    const char* name;
    double x, y;
    int32_t heading;
    int32_t size, strength, endurance, initiative, dexterity, perception, willPower, reason, charisma,
        empathy, hp, computer, electronics, firearms, stealth, pilot, telepathy;
};

const CrewStart CREW_START[CREW_COUNT] = {
    {"TAM RIVEK", 2253, 2096, 0, 14, 14, 12, 11, 12, 16, 16, 18, 19, 14, 42, 15, 30, 45, 30, 20, 0},
    {"JORN TAVI", 2328, 1988, 45, 12, 13, 14, 15, 15, 16, 16, 20, 14, 8, 39, 80, 50, 50, 40, 20, 0},
    {"PELO DASKIN", 1487, 1852, 45, 8, 11, 12, 13, 20, 15, 8, 16, 12, 12, 33, 15, 40, 30, 60, 20, 0},
    {"MIRRA OSTVALE", 1907, 2097, 0, 14, 14, 12, 11, 12, 16, 16, 18, 19, 14, 42, 15, 30, 45, 30, 20, 0},
    {"TESKA", 1181, 1919, 90, 14, 14, 12, 11, 12, 16, 16, 18, 19, 14, 42, 15, 30, 45, 30, 20, 0},
    {"BRUN HOL", 2037, 2177, 0, 14, 14, 12, 11, 12, 16, 16, 18, 19, 14, 42, 15, 30, 45, 30, 20, 0},
};

}  // namespace

void TurnCrewCorners(CrewMember& m, double c, double s)
{
    for (int i = 0; i < 4; ++i) {
        // Both old coordinates are kept, since each new one needs the two. With c = 0 and s = 1
        // the corner (1, 0) goes to (0, -1). The turn applies to the corners as they stand, so
        // repeated calls add up.
        double x = m.cornerX[i];
        double y = m.cornerY[i];
        m.cornerX[i] = x * c + y * s;
        m.cornerY[i] = y * c - x * s;
    }
}

void FillCrewStartValues(Ship* ship)
{
    for (int i = 0; i < CREW_COUNT; ++i) {
        const CrewStart& s = CREW_START[i];
        CrewMember& m = Characters[FIRST_CREW_SLOT + i];
        // Clearing the record puts the corners back to their initial values; otherwise a second
        // fill would turn corners that are already turned.
        m = CrewMember{};
        m.slot = FIRST_CREW_SLOT + i;
        m.name = s.name;
        m.mapIndex = 0;
        m.x = s.x;
        m.y = s.y;
        m.heading = s.heading;
        TurnCrewCorners(m, CosTable[s.heading], SinTable[s.heading]);
        m.turnCos = CosTable[4];
        m.turnSin = SinTable[4];
        m.frame = 0;
        m.posture = 1;
        m.ship = ship;
        m.size = s.size;
        m.strength = s.strength;
        m.endurance = s.endurance;
        m.initiative = s.initiative;
        m.dexterity = s.dexterity;
        m.perception = s.perception;
        m.willPower = s.willPower;
        m.reason = s.reason;
        m.charisma = s.charisma;
        m.empathy = s.empathy;
        m.hp = s.hp;
        m.computer = s.computer;
        m.electronics = s.electronics;
        m.firearms = s.firearms;
        m.stealth = s.stealth;
        m.pilot = s.pilot;
        m.telepathy = s.telepathy;
    }
}

void BuildCrewRoster()
{
    for (int i = 0; i < CREW_COUNT; ++i) {
        rosterNodes[i].member = &Characters[FIRST_CREW_SLOT + i];
        rosterNodes[i].next = i + 1 < CREW_COUNT ? &rosterNodes[i + 1] : nullptr;
    }
    CrewRoster = &rosterNodes[0];
}

CrewMember* RosterMember(int index)
{
    CrewRosterNode* node = CrewRoster;
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    // A negative index never enters the loop and would leave the first node, hence the test. An
    // index past the end, or an empty roster, leaves node null.
    return (node && index >= 0) ? node->member : nullptr;
}

bool TakeCrewSelection(int index)
{
    int64_t now = GameClock.now;
    if (now - CrewSelectTime < CREW_SELECT_DELAY_MS)
        return false;
    // The delay starts before the lookup, so an index without a member uses it up too. The result
    // is then true although the selection stays as it was.
    CrewSelectTime = now;
    if (CrewMember* member = RosterMember(index)) {
        CurrentCrewMember = member;
        SelectedCrewIndex = index;
    }
    return true;
}

void ResetCrew()
{
    for (CrewMember& m : Characters)
        m = CrewMember{};
    for (CrewRosterNode& node : rosterNodes)
        node = CrewRosterNode{};
    // Until BuildCrewRoster runs again, RosterMember finds nobody.
    CrewRoster = nullptr;
    CurrentCrewMember = nullptr;
    SelectedCrewIndex = -1;
    CrewSelectTime = 0;
}
