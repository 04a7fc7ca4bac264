#include "space/crew_save.h"

#include <cmath>

#include "crew/crew.h"
#include "engine/game_clock.h"
#include "engine/save_io.h"
#include "space/star_system_save.h"

namespace {

// The order of these calls is the record's layout: moving, adding or dropping one shifts all that
// follows in an existing save.
template <class A>
void VisitCrewMember(A& a, CrewMember& m)
{
    a.Io(m.name);
    a.Io(m.mapIndex);
    a.Io(m.cornerX);
    a.Io(m.cornerY);
    a.Io(m.heading);
    a.Io(m.turnCos);
    a.Io(m.turnSin);
    a.IoTime(m.frameTime);
    a.Io(m.frame);
    a.Io(m.size);
    a.Io(m.x);
    a.Io(m.y);
    a.Io(m.posture);
    for (int32_t CrewMember::*field :
         {&CrewMember::strength, &CrewMember::endurance, &CrewMember::initiative, &CrewMember::dexterity,
          &CrewMember::perception, &CrewMember::willPower, &CrewMember::reason, &CrewMember::charisma,
          &CrewMember::empathy, &CrewMember::hp, &CrewMember::computer, &CrewMember::electronics,
          &CrewMember::firearms, &CrewMember::stealth, &CrewMember::pilot, &CrewMember::telepathy})
        a.Io(m.*field);
}

// The corners of a crew member's collision square lie 16 units each way of
// the centre (22.7 away) and only turn about it: well within this.
constexpr double CREW_CORNER_LIMIT = 64.0;
// The turn step FillCrewStartValues gives every crew member, in degrees.
constexpr int CREW_TURN_DEGREES = 4;

// A crew member turns by the one step the game gives every crew member, the
// direction tables' 4 degrees; any other pair of values would grow or shrink
// the collision square with each turn. NaN fails.
bool TurnUsable(const CrewMember& m)
{
    bool ok = m.turnCos == CosTable[CREW_TURN_DEGREES] && m.turnSin == SinTable[CREW_TURN_DEGREES];
    for (int i = 0; i < 4; ++i)
        ok = ok && std::fabs(m.cornerX[i]) <= CREW_CORNER_LIMIT && std::fabs(m.cornerY[i]) <= CREW_CORNER_LIMIT;
    return ok;
}

bool CrewValuesUsable(const CrewMember& m)
{
    return m.mapIndex >= 0 && m.mapIndex <= 1 && m.heading >= 0 && m.heading < 360 && m.frame >= 0 &&
           m.frame <= 10 && std::isfinite(m.x) && std::isfinite(m.y) && TurnUsable(m);
}

}  // namespace

void SaveCrew(SaveWriter& w)
{
    SaveOut out(w);
    const ShipIndexTable index;
    for (int i = 0; i < CREW_COUNT; ++i) {
        CrewMember& m = Characters[FIRST_CREW_SLOT + i];
        VisitCrewMember(out, m);
        w.I32(index.IndexOf(m.ship));
    }
    w.I32(CurrentCrewMember ? CurrentCrewMember->slot : -1);
    w.I32(SelectedCrewIndex);
    w.Time(CrewSelectTime);
}

bool LoadSavedCrew(SaveReader& r)
{
    SaveIn in(r);
    for (int i = 0; i < CREW_COUNT; ++i) {
        CrewMember& m = Characters[FIRST_CREW_SLOT + i];
        VisitCrewMember(in, m);
        // Checked only while reads succeed, so a failed read is not reported as a bad value.
        if (in.Ok() && !CrewValuesUsable(m))
            return r.Fail("a crew member with values out of range");
        int32_t ship = -1;
        if (!r.Index(ship, ShipCount(), "a crew member's ship"))
            return false;
        m.ship = ShipAt(ship);
    }
    int32_t current = -1;
    if (!r.Range(current, FIRST_CREW_SLOT, FIRST_CREW_SLOT + CREW_COUNT - 1, "the current crew member") ||
        !r.Range(SelectedCrewIndex, -1, CREW_COUNT - 1, "the selected crew member") || !r.Time(CrewSelectTime))
        return false;
    // Set last, once every read has passed.
    CurrentCrewMember = &Characters[current];
    return true;
}
