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

bool HostileAfterUs(const Ship* h)
{
    return h->target != nullptr || (h->mode != ModeIdle && h->mode != ModeReturning);
}

}  // namespace

bool KalveronCanSteer(const Ship* ship)
{
    if (SystemWorking(ship, SYSTEM_CONTROL))
        return true;
    return ship->systems[SYSTEM_CONTROL] > 0 && CanBeRepaired(ship);
}

bool BattleAdrift()
{
    const Ship* k = PlayerShip;
    if (!k || k->mode == ModeBreakingUp || k->mode == ModeRemoved || KalveronCanSteer(k))
        return false;
    if (BoltList || BeamList)
        return false;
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
        if (h->mode == ModeBreakingUp || HostileAfterUs(h))
            return false;
        const Box reach = HostileReach(h);
        if (circling ? Inside(k->x, k->y, reach) : RayMeets(k->x, k->y, dx, dy, reach))
            return false;
    }
    return anyHostile;
}
