#include "space/star_system_save.h"

#include <algorithm>
#include <cmath>

#include "crew/crew.h"
#include "engine/save_io.h"
#include "space/ship_kind.h"
#include "space/star_system.h"

namespace {

// The frame of the star field: the stars' motion (space/motion.cpp) wraps a
// star that leaves it to the opposite edge.
constexpr float STAR_FIELD_W = 800.0f;
constexpr float STAR_FIELD_H = 600.0f;

// Subtracting the array start gives the slot, so a non-null member must point into Characters;
// loading reverses this with &Characters[slot].
int32_t CrewSlot(const CrewMember* member)
{
    return member ? static_cast<int32_t>(member - Characters) : -1;
}

// The order of these calls is the layout of a ship in the file, so moving, adding or removing one
// changes the format. The pointers target, leader and operators are left to the callers, which
// translate them to indices.
template <class A>
void VisitShip(A& a, Ship& s)
{
    a.Io(s.senderId);
    a.Io(s.cornerX);
    a.Io(s.cornerY);
    a.Io(s.mode);
    a.Io(s.kind);
    a.Io(s.x);
    a.Io(s.y);
    a.Io(s.homeX);
    a.Io(s.homeY);
    a.Io(s.forcewallRaised);
    a.Io(s.heading);
    a.Io(s.desiredHeading);
    a.Io(s.driftHeading);
    a.Io(s.turnStep);
    a.Io(s.speed);
    a.Io(s.maxSpeed);
    a.Io(s.targetSpeed);
    a.IoTime(s.speedStepTime);
    a.IoTime(s.turnStepTime);
    a.IoTime(s.repairTime);
    a.IoTime(s.frameTime);
    a.IoTime(s.breakupTime);
    a.Io(s.spriteFrame);
    a.Io(s.banks);
    a.Io(s.bankMax);
    a.Io(s.weaponKind);
    a.Io(s.weaponState);
    a.Io(s.mountX);
    a.Io(s.mountY);
    for (int64_t& t : s.weaponTime)
        a.IoTime(t);
    a.Io(s.weaponArmed);
    a.Io(s.systems);
    a.Io(s.systemMax);
    a.Io(s.energyCapacity);
    a.Io(s.solarRecharge);
    a.Io(s.aiControlled);
    a.Io(s.side);
    a.Io(s.signature);
    a.Io(s.baseSignature);
    a.Io(s.detectedCount);
    a.Io(s.accelDelay);
    a.Io(s.detectorRange);
    a.Io(s.maxDetectorRange);
    a.Io(s.inRangeCount);
    a.IoTime(s.modeTime);
}

// A picture region as the data files list it: left, top, right, bottom.
template <class A>
void VisitPicture(A& a, SheetRect& r)
{
    a.Io(r.left);
    a.Io(r.top);
    a.Io(r.right);
    a.Io(r.bottom);
}

template <class A>
void VisitPlanet(A& a, Planet& p)
{
    a.Io(p.name);
    a.Io(p.planetType);
    a.Io(p.government);
    a.Io(p.x);
    a.Io(p.y);
    a.Io(p.screenX);
    a.Io(p.screenY);
    VisitPicture(a, p.picture);
    a.Io(p.visible);
}

template <class A>
void VisitSun(A& a, Sun& s)
{
    a.Io(s.x);
    a.Io(s.y);
    a.Io(s.baseX);
    a.Io(s.baseY);
    a.Io(s.screenX);
    a.Io(s.screenY);
    VisitPicture(a, s.picture);
    a.Io(s.visible);
    a.Io(s.parallax);
}

template <class A>
void VisitStar(A& a, Star& s)
{
    a.Io(s.x);
    a.Io(s.y);
    a.Io(s.drift);
    a.Io(s.layer);
}

// The tables after the ships: the planets, which have names, then the suns
// and the stars, whose fields are all of fixed size and are saved in a run.
template <class A>
void VisitPlanets(A& a)
{
    // No count is stored for the fixed tables, so changing PLANET_COUNT would shift everything
    // read after the planets.
    for (Planet& p : Planets)
        VisitPlanet(a, p);
}

template <class A>
void VisitSunsAndStars(A& a)
{
    for (Sun& s : Suns)
        VisitSun(a, s);
    for (Star& s : Stars)
        VisitStar(a, s);
}

bool InRange(int32_t v, int32_t min, int32_t max) { return v >= min && v <= max; }

// A ship stays within SHIP_POSITION_LIMIT on both axes (the motion stops it
// there); its home is where ships.dat put it, no farther. NaN fails.
bool InStarSystem(double x, double y)
{
    return std::fabs(x) <= SHIP_POSITION_LIMIT && std::fabs(y) <= SHIP_POSITION_LIMIT;
}

// The outline corners and weapon mounts only ever turn about the ship, so
// they keep their distance from it: within a sprite frame of it.
bool NearTheShip(double offset) { return std::fabs(offset) <= SHIP_FRAME_SIZE; }

bool OutlineUsable(const Ship& s)
{
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok = ok && NearTheShip(s.cornerX[i]) && NearTheShip(s.cornerY[i]);
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        ok = ok && NearTheShip(s.mountX[w]) && NearTheShip(s.mountY[w]);
    return ok;
}

bool WholeHalfSteps(float v) { return std::isfinite(v) && std::floor(v * 2.0f) == v * 2.0f; }

// The highest top speed of any kind of ship.
float FastestKindSpeed()
{
    float fastest = 0.0f;
    for (int32_t kind = SHIP_KIND_PLAYER; ShipKindKnown(kind); ++kind)
        fastest = std::max(fastest, ShipKindOf(kind).start.maxSpeed);
    return fastest;
}

// The top speed is the kind's own, a whole number of half steps, and never
// changes. The speed moves in half steps toward the target, which StepSpeed
// first clamps to 0..maxSpeed: a speed of whole half steps from 0 up to the
// fastest kind's top speed stays so (one above its own ship's top only ever
// comes down). The target is what the keys, the consoles and the hostiles'
// behaviour ask for (or a leader's, copied): a speed key's value up to the
// fastest top speed, or the speed a half step up or down (the keys' Up and
// Down), so at most a half step beyond either end.
bool SpeedsUsable(const Ship& s)
{
    const float halfStep = 0.5f;
    const float fastest = FastestKindSpeed();
    return WholeHalfSteps(s.maxSpeed) && s.maxSpeed >= 0.0f && s.maxSpeed <= ShipKindOf(s.kind).start.maxSpeed &&
           WholeHalfSteps(s.speed) && s.speed >= 0.0f && s.speed <= fastest && std::isfinite(s.targetSpeed) &&
           s.targetSpeed >= -halfStep && s.targetSpeed <= fastest + halfStep;
}

// Each bank holds 0 up to its capacity (the drain stops at 0, the charge at
// the capacity), a capacity is at most a full bank, and the ship's capacity
// is at most all its banks full: the energy fraction the rules take is then
// never negative, and no sum of banks overflows.
bool EnergyUsable(const Ship& s)
{
    bool ok = s.energyCapacity >= 0 && s.energyCapacity <= SHIP_BANK_COUNT * FULL_BANK;
    for (int b = 0; b < SHIP_BANK_COUNT; ++b)
        ok = ok && InRange(s.bankMax[b], 0, FULL_BANK) && InRange(s.banks[b], 0, s.bankMax[b]);
    return ok;
}

// A signature is a chance in percent: it rises to 100 at most and falls to
// its base at least. The pass's counts of sweeps are cleared at the end of
// every pass, and one pass adds at most one for each other ship.
bool DetectionUsable(const Ship& s)
{
    return InRange(s.baseSignature, 0, 100) && InRange(s.signature, 0, 100) &&
           InRange(s.detectedCount, 0, SHIP_LIST_LIMIT) && InRange(s.inRangeCount, 0, SHIP_LIST_LIMIT);
}

// Values the game uses as table indices or angles must be in range whatever
// the file says; anything else is a damaged save, not a ship.
bool ShipValuesUsable(const Ship& s)
{
    bool ok = InRange(s.heading, 0, 359) && InRange(s.desiredHeading, 0, 359) && InRange(s.driftHeading, -1, 359) &&
              InRange(s.turnStep, 0, 359) && ShipKindKnown(s.kind) &&
              InRange(s.spriteFrame, 0, 10) && InRange(s.detectorRange, 0, 4) && InRange(s.maxDetectorRange, 0, 4);
    const int32_t modes[] = {ModeRemoved, ModeAttacking, ModeBreakingUp, ModeIdle, ModeEvading, ModeReturning};
    bool modeKnown = false;
    for (int32_t m : modes)
        modeKnown = modeKnown || s.mode == m;
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        ok = ok && InRange(s.weaponKind[w], -1, KindNoProjectile) && InRange(s.weaponState[w], -1, WeaponDischarging);
    return ok && modeKnown && InStarSystem(s.x, s.y) && InStarSystem(s.homeX, s.homeY) && OutlineUsable(s) &&
           SpeedsUsable(s) && EnergyUsable(s) && DetectionUsable(s);
}

// A star lies in the frame it is drawn in: the star field keeps every star
// within 0..STAR_FIELD_W by 0..STAR_FIELD_H, wrapping it to the other edge.
// Its drift and layer are the few the field knows. NaN fails every test.
bool StarValuesUsable(const Star& s)
{
    return s.x >= 0.0f && s.x <= STAR_FIELD_W && s.y >= 0.0f && s.y <= STAR_FIELD_H && s.drift >= 0.0f &&
           s.drift <= 1.0f && InRange(s.layer, 0, 2);
}

}  // namespace

// Null and a ship that is not in the list both give -1, since neither matches a node.
int32_t ShipIndex(const Ship* ship)
{
    int32_t i = 0;
    for (const Ship* s = ShipList; s; s = s->next, ++i)
        if (s == ship)
            return i;
    return -1;
}

// Stops at the end of the list: index 2 in a list of two ships steps twice, reaches null and
// returns it.
Ship* ShipAt(int32_t index)
{
    if (index < 0)
        return nullptr;
    Ship* s = ShipList;
    for (int32_t i = 0; s && i < index; ++i)
        s = s->next;
    return s;
}

int32_t ShipCount()
{
    int32_t n = 0;
    for (const Ship* s = ShipList; s; s = s->next)
        ++n;
    return n;
}

static_assert(SHIP_LIST_LIMIT == 256, "ShipIndexTable keeps every ship a saved game holds");

// The count runs on past the table: with 300 ships it ends at 300, while only the first 256
// pointers are kept.
ShipIndexTable::ShipIndexTable()
{
    for (const Ship* s = ShipList; s; s = s->next, ++count)
        if (count < KEPT)
            ships[count] = s;
}

int32_t ShipIndexTable::IndexOf(const Ship* ship) const
{
    if (!ship)
        return -1;
    // Entries from count onwards are never set, so the scan must stop there.
    const int32_t kept = count < KEPT ? count : KEPT;
    for (int32_t i = 0; i < kept; ++i)
        if (ships[i] == ship)
            return i;
    // A miss is final when the table holds the whole list; only a longer list needs the walk.
    return count > KEPT ? ShipIndex(ship) : -1;
}

void SaveStarSystem(SaveWriter& w)
{
    SaveOut out(w);
    // Taken once before the loop, so the list must not change until the last ship is written.
    const ShipIndexTable index;
    w.I32(index.Count());
    w.I32(index.IndexOf(PlayerShip));
    for (Ship* s = ShipList; s; s = s->next) {
        // The 2 stands for the target and leader indices, which follow the ship's own fields
        // together with one slot per console.
        SaveRun run(w, sizeof(Ship) + sizeof(int32_t) * (2 + CONSOLE_SLOT_COUNT));
        VisitShip(run, *s);
        run.Io(index.IndexOf(s->target));
        run.Io(index.IndexOf(s->leader));
        for (const CrewMember* seated : s->operators)
            run.Io(CrewSlot(seated));
    }
    VisitPlanets(out);
    SaveRun plain(w, sizeof(Suns) + sizeof(Stars));
    VisitSunsAndStars(plain);
}

bool LoadSavedStarSystem(SaveReader& r)
{
    int32_t count = 0, player = -1;
    if (!r.Count(count, SHIP_LIST_LIMIT, "a ship list") || !r.Index(player, count, "the player's ship"))
        return false;
    if (player < 0)
        return r.Fail("no player's ship");

    FreeShips();
    // Build the list in saved order first, then resolve the indices.
    Ship** tail = &ShipList;
    for (int32_t i = 0; i < count; ++i) {
        *tail = new Ship();
        tail = &(*tail)->next;
    }
    PlayerShip = ShipAt(player);

    SaveIn in(r);
    for (Ship* s = ShipList; s && in.Ok(); s = s->next) {
        VisitShip(in, *s);
        if (in.Ok() && !ShipValuesUsable(*s))
            return r.Fail("a ship with values out of range");
        int32_t target = -1, leader = -1;
        if (!r.Index(target, count, "a ship's target") || !r.Index(leader, count, "a ship's leader"))
            return false;
        s->target = ShipAt(target);
        s->leader = ShipAt(leader);
        for (CrewMember*& seated : s->operators) {
            int32_t slot = -1;
            if (!r.Index(slot, CHARACTER_SLOTS, "a console operator"))
                return false;
            seated = slot >= 0 ? &Characters[slot] : nullptr;
        }
    }
    VisitPlanets(in);
    VisitSunsAndStars(in);
    if (!in.Ok())
        return false;
    for (const Star& star : Stars)
        if (!StarValuesUsable(star))
            return r.Fail("a star outside the star field");
    return true;
}
