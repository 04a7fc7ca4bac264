#include "space/space_save.h"

#include <cmath>

#include "engine/game_clock.h"
#include "engine/save_io.h"
#include "engine/sheet_geometry.h"
#include "space/damage.h"
#include "space/energy.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/star_system_save.h"
#include "space/weapons.h"

namespace {

template <class T>
int32_t ListLength(const T* head)
{
    int32_t n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

// Appends count default records at the end of a list whose head is *head,
// returning the first of them.
template <class T>
void BuildList(T** head, int32_t count)
{
    // tail points at the link to fill rather than at a record, so an empty list needs no special
    // case; a count of 0 changes nothing.
    T** tail = head;
    while (*tail)
        tail = &(*tail)->next;
    for (int32_t i = 0; i < count; ++i) {
        *tail = new T();
        tail = &(*tail)->next;
    }
}

// Leaves head null, so a load that fails on the next count has an empty list behind it and no
// dangling pointer.
template <class T>
void FreeList(T*& head)
{
    while (head) {
        T* next = head->next;
        delete head;
        head = next;
    }
}

// The order of these calls is the saved layout; moving one breaks existing saves. The target and
// owner pointers are left out here and handled by the callers as indexes.
template <class A>
void VisitBolt(A& a, Bolt& b)
{
    a.Io(b.x);
    a.Io(b.y);
    a.Io(b.speed);
    a.IoTime(b.fireTime);
    a.Io(b.state);
    a.Io(b.direction);
}

template <class A>
void VisitBeam(A& a, Beam& b)
{
    a.Io(b.headX);
    a.Io(b.headY);
    a.Io(b.tailX);
    a.Io(b.tailY);
    a.Io(b.speed);
    a.IoTime(b.fireTime);
    a.Io(b.state);
    a.Io(b.direction);
    a.Io(b.weapon);
    a.Io(b.tailLessX);
    a.Io(b.tailMoreX);
    a.Io(b.tailLessY);
    a.Io(b.tailMoreY);
}

template <class A>
void VisitExplosion(A& a, Explosion& e)
{
    a.Io(e.x);
    a.Io(e.y);
    a.Io(e.srcX1);
    a.Io(e.srcY1);
    a.Io(e.srcX2);
    a.Io(e.srcY2);
    a.Io(e.size);
    a.Io(e.alive);
    a.Io(e.frame);
    a.IoTime(e.stepTime);
}

// A projectile flies at its ship's speed and a bonus (6 for a bolt, 10 for a
// beam; the fastest ship makes 12): no faster than this.
constexpr float PROJECTILE_SPEED_LIMIT = 32.0f;
// World units a projectile covers per second at speed 1: a beam's 100, more
// than a bolt's 75.
constexpr double PROJECTILE_UNITS_PER_SPEED = 100.0;
// Room for the rounding of a position summed over the passes of a flight.
constexpr double FLIGHT_ROUNDING = 1.0;

// A projectile leaves from a ship (within SHIP_POSITION_LIMIT, a beam off a
// mount within a sprite frame of it) at the moment it is fired, which is
// never after the save was made, and moves at most its speed per second of
// play on each axis since then. NaN fails.
bool ReachedInFlight(double x, double y, float speed, int64_t fireTime)
{
    if (!(speed >= 0.0f && speed <= PROJECTILE_SPEED_LIMIT) || fireTime > GameClock.now)
        return false;
    const double flown = speed * PROJECTILE_UNITS_PER_SPEED * (static_cast<double>(GameClock.now - fireTime) / 1000.0);
    const double reach = SHIP_POSITION_LIMIT + SHIP_FRAME_SIZE + flown + FLIGHT_ROUNDING;
    return std::fabs(x) <= reach && std::fabs(y) <= reach;
}

bool BoltUsable(const Bolt& b)
{
    return ReachedInFlight(b.x, b.y, b.speed, b.fireTime) && b.state >= 0 && b.state <= 1 && b.direction >= 0 &&
           b.direction < 360;
}

bool BeamUsable(const Beam& b)
{
    return ReachedInFlight(b.headX, b.headY, b.speed, b.fireTime) &&
           ReachedInFlight(b.tailX, b.tailY, b.speed, b.fireTime) && b.state >= BeamDead &&
           b.state <= BeamRetracting && b.direction >= 0 && b.direction < 360 && b.weapon >= 0 &&
           b.weapon < SHIP_WEAPON_COUNT && b.tailLessX <= 1 && b.tailMoreX <= 1 && b.tailLessY <= 1 &&
           b.tailMoreY <= 1;
}

// An explosion lies on a breaking ship (its sprite's centre, less half the
// cell, jittered by a quarter of the sprite) or where a bolt or beam hit a
// ship, within its hit distance: within two sprite frames of a ship.
bool NearAShip(double x, double y)
{
    const double reach = SHIP_POSITION_LIMIT + 2.0 * SHIP_FRAME_SIZE;
    return std::fabs(x) <= reach && std::fabs(y) <= reach;
}

// An explosion's cell must be one of the sheet's cells of its size.
bool ExplosionUsable(const Explosion& e)
{
    bool sized = e.size == EXPLOSION_SMALL || e.size == EXPLOSION_MEDIUM || e.size == EXPLOSION_LARGE;
    return sized && NearAShip(e.x, e.y) && e.srcX1 >= 0 && e.srcY1 >= 0 && e.srcX2 - e.srcX1 == e.size &&
           e.srcY2 - e.srcY1 == e.size && e.srcX2 <= 4096 && e.srcY2 <= 4096 && e.alive >= 0 && e.alive <= 1 &&
           e.frame >= 1 && e.frame <= 7;
}

}  // namespace

void SaveSpace(SaveWriter& w)
{
    const ShipIndexTable index;
    w.Time(SpeedKeyTime);
    w.Time(TurnKeyTime);
    w.I32(RepairTarget);

    w.I32(ListLength(BoltList));
    for (Bolt* b = BoltList; b; b = b->next) {
        // The size counts a whole Bolt plus the two ship indexes written after its fields.
        SaveRun run(w, sizeof(Bolt) + 2 * sizeof(int32_t));
        VisitBolt(run, *b);
        run.Io(index.IndexOf(b->target));
        run.Io(index.IndexOf(b->owner));
    }
    w.I32(ListLength(BeamList));
    for (Beam* b = BeamList; b; b = b->next) {
        SaveRun run(w, sizeof(Beam) + sizeof(int32_t));
        VisitBeam(run, *b);
        run.Io(index.IndexOf(b->owner));
    }
    const int32_t explosions = ListLength(ExplosionList);
    w.I32(explosions);
    SaveRun run(w, sizeof(Explosion) * static_cast<size_t>(explosions));
    for (Explosion* e = ExplosionList; e; e = e->next)
        VisitExplosion(run, *e);
}

// Returns false at the first bad value, leaving the lists partly rebuilt, so the caller must not
// play on with them.
bool LoadSavedSpace(SaveReader& r)
{
    SaveIn in(r);
    const int32_t ships = ShipCount();
    if (!r.Time(SpeedKeyTime) || !r.Time(TurnKeyTime) ||
        !r.Range(RepairTarget, -1, SHIP_SYSTEM_COUNT - 1, "the repair choice"))
        return false;

    int32_t count = 0;
    FreeList(BoltList);
    if (!r.Count(count, BOLT_LIST_LIMIT, "a bolt list"))
        return false;
    BuildList(&BoltList, count);
    for (Bolt* b = BoltList; b; b = b->next) {
        VisitBolt(in, *b);
        int32_t target = -1, owner = -1;
        if (!r.Index(target, ships, "a bolt's target") || !r.Index(owner, ships, "a bolt's owner"))
            return false;
        if (!BoltUsable(*b))
            return r.Fail("a bolt with values out of range");
        b->target = ShipAt(target);
        b->owner = ShipAt(owner);
    }

    FreeList(BeamList);
    if (!r.Count(count, BEAM_LIST_LIMIT, "a beam list"))
        return false;
    BuildList(&BeamList, count);
    for (Beam* b = BeamList; b; b = b->next) {
        VisitBeam(in, *b);
        int32_t owner = -1;
        if (!r.Index(owner, ships, "a beam's owner"))
            return false;
        // A beam must have an owner; the bolt loop makes no such demand of its target or owner.
        if (owner < 0 || !BeamUsable(*b))
            return r.Fail("a beam with values out of range or no owner");
        b->owner = ShipAt(owner);
    }

    FreeList(ExplosionList);
    if (!r.Count(count, EXPLOSION_LIST_LIMIT, "an explosion list"))
        return false;
    BuildList(&ExplosionList, count);
    for (Explosion* e = ExplosionList; e; e = e->next) {
        VisitExplosion(in, *e);
        // No direct read from r follows in this loop to notice a failed one, so Ok is asked first;
        // otherwise a read error would be reported as a bad explosion. The final return passes the
        // read error on.
        if (in.Ok() && !ExplosionUsable(*e))
            return r.Fail("an explosion with values out of range");
    }
    return in.Ok();
}
