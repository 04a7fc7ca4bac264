#include "space/motion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/game_clock.h"
#include "space/battle_record.h"
#include "space/damage.h"
#include "space/detection.h"
#include "space/difficulty.h"
#include "space/energy.h"
#include "space/feedback.h"
#include "space/ship_kind.h"
#include "space/star_system.h"
#include "space/steering.h"
#include "space/weapons.h"

int64_t SpeedKeyTime = 0;
int64_t TurnKeyTime = 0;

namespace {

constexpr double FORMATION_DISTANCE = 100.0;
// How far from the player's ship a sun still drifts with it, and the half
// width and height of the area in which suns and planets count as in view.
constexpr double SUN_DRIFT_BAND = 400.0;
constexpr double VIEW_HALF_WIDTH = 800.0;
constexpr double VIEW_HALF_HEIGHT = 600.0;

int32_t MotionHeading(const Ship* ship)
{
    return DegreeIndex(ship->driftHeading != -1 ? ship->driftHeading : ship->heading);
}

// A follower copies its leader's mode, target and target speed and closes in
// when it has fallen more than 100 units behind. A leader that is breaking up
// (or already removed) is let go, so its end is never copied.
void FollowLeader(Ship* ship)
{
    Ship* leader = ship->leader;
    if (!leader)
        return;
    if (leader->mode == ModeBreakingUp || leader->mode == ModeRemoved) {
        ship->leader = nullptr;
        return;
    }
    ship->mode = leader->mode;
    ship->target = leader->target;
    ship->targetSpeed = leader->targetSpeed;
    double dx = ship->x - leader->x;
    double dy = ship->y - leader->y;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > FORMATION_DISTANCE)
        SteerToward(ship, dx, dy, distance);
}

// A kind with an engine cycle runs it faster the faster the ship flies; the
// force-wall frame lies outside the cycle, so the cycle holds still while the
// wall is up.
void AdvanceEngineFrame(Ship* ship, int32_t engineFrames)
{
    if (ship->forcewallRaised)
        return;
    if (static_cast<float>(GameClock.now - ship->frameTime) > (12.0f - ship->speed) * 10.0f) {
        ship->spriteFrame = ship->spriteFrame >= engineFrames - 1 ? 0 : ship->spriteFrame + 1;
        ship->frameTime = GameClock.now;
    }
}

// Stars scroll against the ship's motion, nearer layers faster; a star that
// leaves one edge comes back at the opposite edge at a random place.
void ScrollStars(double e, int direction)
{
    double s = SinTable[direction] * e;
    double c = CosTable[direction] * e;
    for (Star& star : Stars) {
        star.y += static_cast<float>(star.drift * s);
        if (star.y < 0.0f) {
            star.y = 600.0f;
            star.x = static_cast<float>(std::rand() % 800);
        } else if (star.y > 600.0f) {
            star.y = 0.0f;
            star.x = static_cast<float>(std::rand() % 800);
        }
        star.x -= static_cast<float>(star.drift * c);
        if (star.x < 0.0f) {
            star.x = 800.0f;
            star.y = static_cast<float>(std::rand() % 600);
        } else if (star.x > 800.0f) {
            star.x = 0.0f;
            star.y = static_cast<float>(std::rand() % 600);
        }
    }
}

bool InView(const Ship* ship, double x, double y)
{
    return x > ship->x - VIEW_HALF_WIDTH && x < ship->x + VIEW_HALF_WIDTH && y > ship->y - VIEW_HALF_HEIGHT &&
           y < ship->y + VIEW_HALF_HEIGHT;
}

// One axis of a sun's parallax: within 400 units of the ship the drawn
// position follows the ship by 1/parallax of the offset; outside the band it
// keeps its last value. The comparison stays in double precision so a ship
// far out in the unbounded world never overflows an int.
void DriftSunAxis(int32_t& drawn, int32_t base, double shipCoord, int32_t parallax)
{
    double offset = shipCoord - base;
    if (std::fabs(std::trunc(offset)) < SUN_DRIFT_BAND)
        drawn = static_cast<int32_t>(std::trunc(offset / parallax + base));
}

void DriftSuns(const Ship* ship)
{
    for (Sun& sun : Suns) {
        // A parallax of 0 has no meaning; treat it as 1 (the sun moves with
        // the ship) rather than divide by zero.
        int32_t parallax = sun.parallax != 0 ? sun.parallax : 1;
        DriftSunAxis(sun.x, sun.baseX, ship->x, parallax);
        DriftSunAxis(sun.y, sun.baseY, ship->y, parallax);
        sun.visible = InView(ship, sun.x, sun.y) ? 1 : 0;
    }
    for (Planet& planet : Planets)
        planet.visible = InView(ship, planet.x, planet.y) ? 1 : 0;
}

// Unlinks the first removed hostile ship, clears every reference to it and
// frees it. Returns false when there is none left.
bool RemoveOneShip()
{
    Ship** link = &ShipList;
    while (*link && ((*link)->mode != ModeRemoved || *link == PlayerShip))
        link = &(*link)->next;
    Ship* gone = *link;
    if (!gone)
        return false;
    *link = gone->next;
    for (Ship* other = ShipList; other; other = other->next) {
        if (other->target == gone)
            other->target = nullptr;
        if (other->leader == gone)
            other->leader = nullptr;
    }
    ForgetShipInProjectiles(gone);
    delete gone;
    CountHostileDestroyed();  // never more than the hostiles there were
    ReportHostileDestroyed();
    return true;
}

void UpdateOneShip(Ship* ship)
{
    if (ship->mode == ModeBreakingUp) {
        UpdateBreakup(ship);
        return;
    }
    ScanSurroundings(ship);
    UpdateWeaponTimers(ship);
    if (ship->aiControlled)
        UpdateShipAI(ship);
    MoveShip(ship);
    RunEnergyTick(ship);
}

}  // namespace

void UpdateShips()
{
    for (Ship* ship = ShipList; ship; ship = ship->next)
        UpdateOneShip(ship);
    while (RemoveOneShip()) {
    }
    UpdateSignatures();
}

void MoveShip(Ship* ship)
{
    FollowLeader(ship);
    // A hostile without CONTROL cannot steer: whatever it chases or makes
    // for, it flies a straight line away for good. Beyond CLASSIC it stops
    // where it is instead.
    if (ship->aiControlled && CurrentDifficulty().strandedHostilesStop && !SystemWorking(ship, SYSTEM_CONTROL))
        ship->targetSpeed = 0.0f;
    if (ship->targetSpeed != ship->speed)
        StepSpeed(ship);
    if (ship->desiredHeading != ship->heading)
        StepHeading(ship);
    if (!(ship->speed > 0.0f))
        return;

    int direction = MotionHeading(ship);
    double e = ship->speed * 100.0 * (static_cast<double>(GameClock.delta) / 1000.0);
    ship->x = std::clamp(ship->x + e * CosTable[direction], -SHIP_POSITION_LIMIT, SHIP_POSITION_LIMIT);
    ship->y = std::clamp(ship->y - e * SinTable[direction], -SHIP_POSITION_LIMIT, SHIP_POSITION_LIMIT);

    const ShipKindRow& row = ShipKindOf(ship);
    if (row.engineFrames > 0)
        AdvanceEngineFrame(ship, row.engineFrames);
    ChangeEnergy(ship, row.motionEnergy(ship->speed));

    if (ship == PlayerShip) {
        ScrollStars(e, direction);
        DriftSuns(ship);
    }
}






void ResetMotion()
{
    SpeedKeyTime = 0;
    TurnKeyTime = 0;
}
