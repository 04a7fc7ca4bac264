#include "space/adrift.h"

#include <algorithm>
#include <cmath>

#include "engine/game_clock.h"
#include "space/detection.h"
#include "space/energy.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

constexpr double SWEEP_HALF_CELLS = 50.0;
// A follower keeps within about 100 units of its leader; its own square moves
// with it.
constexpr double FORMATION_MARGIN = 500.0;

bool AnyWorkingBank(const Ship* ship)
{
    for (int i = 0; i < SHIP_BANK_COUNT; ++i)
        if (ship->systemMax[i] > 0 && SystemWorking(ship, i))
            return true;
    return false;
}

bool CanBeRepaired(const Ship* ship)
{
    if (ship->systemMax[SYSTEM_AUTO_REPAIR] == -1 || !SystemWorking(ship, SYSTEM_AUTO_REPAIR))
        return false;
    return TotalEnergy(ship) > REPAIR_MIN_ENERGY || AnyWorkingBank(ship);
}

struct Box {
    double left, top, right, bottom;
};

Box Around(double x, double y, double half) { return {x - half, y - half, x + half, y + half}; }

Box Union(const Box& a, const Box& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Whether the ray from (x, y) along (dx, dy), t >= 0, meets the box.
bool RayMeets(double x, double y, double dx, double dy, const Box& b)
{
    double tMin = 0.0;
    double tMax = INFINITY;
    const double from[2] = {x, y};
    const double dir[2] = {dx, dy};
    const double lo[2] = {b.left, b.top};
    const double hi[2] = {b.right, b.bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(dir[axis]) < 1e-12) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return false;
            continue;
        }
        double t1 = (lo[axis] - from[axis]) / dir[axis];
        double t2 = (hi[axis] - from[axis]) / dir[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    return true;
}

bool Inside(double x, double y, const Box& b) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }

// Where a hostile may be from now on and what it can see or be hit in: its
// place and its home, each with its detector square or the Kalveron's beam
// reach, whichever is larger.
Box HostileReach(const Ship* h)
{
    const int scale = DetectorWorking(h) ? DetectorScale(h->detectorRange) : 0;
    const double half =
        std::max(SWEEP_HALF_CELLS * scale, ADRIFT_WEAPON_REACH) + ADRIFT_TURN_MARGIN + FORMATION_MARGIN;
    return Union(Around(h->x, h->y, half), Around(h->homeX, h->homeY, half));
}

bool AdriftFromEveryHostile(const Ship* k);

bool HostileAfterUs(const Ship* h)
{
    return h->target != nullptr || (h->mode != ModeIdle && h->mode != ModeReturning);
}

// What the Kalveron can cover beyond speed 2 on full banks: at 2.5, the
// cheapest speed above 2, 50 units a second more for 4 energy a pass, at 60
// passes a second 12.5 / 60 of a unit per unit of energy. Then what weapons
// add either way: her beam at top speed, a bolt, their hit radii.
double KalveronReachBeyondCruise(const Ship* k)
{
    return k->energyCapacity * 12.5 / 60.0;
}
constexpr double WEAPONS_REACH = 5000.0;
// Where a sun in view refills her banks: the view's half size around its
// drawn position, which keeps within 400 / parallax of the sun itself.
constexpr double SUN_BOX_HALF_W = 800.0 + 400.0;
constexpr double SUN_BOX_HALF_H = 600.0 + 400.0;
// The speed above which every pass costs the Kalveron energy.
constexpr float KALVERON_CRUISE = 2.0f;

int MotionHeading(const Ship* s)
{
    int d = (s->driftHeading != -1 ? s->driftHeading : s->heading) % 360;
    return d < 0 ? d + 360 : d;
}

// The hostile's line for good: true with its direction when nothing in the
// rules will turn it, stop it or slow it to the Kalveron's cruise again.
bool FixedLine(const Ship* h, int& direction)
{
    if (h->mode == ModeBreakingUp || h->mode == ModeRemoved)
        return false;
    if (h->driftHeading == -1 && h->heading != h->desiredHeading)
        return false;  // still turning: toward something, or round in circles
    if (!(h->speed > KALVERON_CRUISE) || h->targetSpeed != h->speed)
        return false;
    const bool blind = !DetectorWorking(h);
    const bool noControl = !SystemWorking(h, SYSTEM_CONTROL);
    if (blind) {
        // No sweep: mode and target stay. Attacking steers after her; idle
        // or evading without a target goes home; returning never arrives,
        // as only a sweep ends it.
        if (h->mode == ModeAttacking || (!h->target && h->mode != ModeReturning))
            return false;
    } else if (noControl) {
        // Sweeps go on, but no turn: the steering asks for 3.5 whether it
        // attacks or makes for home, and it stops only within 50 of home.
        const double hx = h->homeX - h->x, hy = h->homeY - h->y;
        const int d = MotionHeading(h);
        if (hx * CosTable[d] - hy * SinTable[d] >= 0.0)
            return false;  // home still ahead
    } else {
        return false;
    }
    direction = MotionHeading(h);
    return true;
}

// How far the hostile leads the point along its direction (dx, dy).
double Lead(const Ship* h, double dx, double dy, double x, double y) { return (h->x - x) * dx + (h->y - y) * dy; }

}  // namespace

bool KalveronCanSteer(const Ship* ship)
{
    if (SystemWorking(ship, SYSTEM_CONTROL))
        return true;
    return ship->systems[SYSTEM_CONTROL] > 0 && CanBeRepaired(ship);
}

bool HostileGoneForGood(const Ship* h)
{
    const Ship* k = PlayerShip;
    if (!k || !h || h == k)
        return false;
    // A follower keeps with its leader while it can steer; one that cannot
    // is judged by its own line.
    const Ship* line = h;
    if (h->leader) {
        if (!SystemWorking(h, SYSTEM_CONTROL) || std::hypot(h->x - h->leader->x, h->y - h->leader->y) > FORMATION_MARGIN)
            return false;
        line = h->leader;
    }
    int direction = 0;
    if (!FixedLine(line, direction))
        return false;
    const double dx = CosTable[direction];
    const double dy = -SinTable[direction];
    const double needed = KalveronReachBeyondCruise(k) + WEAPONS_REACH + FORMATION_MARGIN;
    if (Lead(h, dx, dy, k->x, k->y) <= needed)
        return false;
    const double corner = SUN_BOX_HALF_W * std::fabs(dx) + SUN_BOX_HALF_H * std::fabs(dy);
    for (const Sun& sun : Suns)
        if (Lead(h, dx, dy, sun.x, sun.y) - corner <= needed)
            return false;
    return true;
}

BattleStandstill BattleBeyondChange()
{
    const Ship* k = PlayerShip;
    if (!k || k->mode == ModeBreakingUp || k->mode == ModeRemoved)
        return BATTLE_CAN_CHANGE;
    if (BoltList || BeamList)
        return BATTLE_CAN_CHANGE;
    if (!KalveronCanSteer(k)) {
        if (AdriftFromEveryHostile(k))
            return BATTLE_ADRIFT;
        return BATTLE_CAN_CHANGE;
    }
    bool anyHostile = false;
    for (const Ship* h = ShipList; h; h = h->next) {
        if (h == k)
            continue;
        anyHostile = true;
        if (!HostileGoneForGood(h))
            return BATTLE_CAN_CHANGE;
    }
    return anyHostile ? BATTLE_HOSTILES_GONE : BATTLE_CAN_CHANGE;
}

bool BattleAdrift() { return BattleBeyondChange() == BATTLE_ADRIFT; }

namespace {

bool AdriftFromEveryHostile(const Ship* k)
{
    // Turning for good without CONTROL: circles around where it is.
    const bool circling = k->driftHeading == -1 && k->heading != k->desiredHeading;
    int direction = (k->driftHeading != -1 ? k->driftHeading : k->heading) % 360;
    if (direction < 0)
        direction += 360;
    const double dx = CosTable[direction];
    const double dy = -SinTable[direction];
    bool anyHostile = false;
    for (const Ship* h = ShipList; h; h = h->next) {
        if (h == k)
            continue;
        anyHostile = true;
        if (HostileGoneForGood(h))
            continue;
        if (h->mode == ModeBreakingUp || HostileAfterUs(h))
            return false;
        const Box reach = HostileReach(h);
        if (circling ? Inside(k->x, k->y, reach) : RayMeets(k->x, k->y, dx, dy, reach))
            return false;
    }
    return anyHostile;
}

}  // namespace
