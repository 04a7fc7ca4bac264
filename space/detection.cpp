#include "space/detection.h"

#include <cmath>
#include <cstdlib>

#include "engine/game_clock.h"
#include "space/difficulty.h"
#include "space/hud_rects.h"
#include "space/star_system.h"
#include "space/steering.h"
#include "space/weapons.h"

ScannerBlip ScannerBlips[SCANNER_BLIP_COUNT];
int ScannerBlipCount = 0;

namespace {

constexpr int DETECTOR_SETTINGS = 4;
constexpr double SWEEP_HALF_CELLS = 50.0;
constexpr double EVADE_CELLS = 3.0;
constexpr float EVADE_SPEED = 3.0f;
constexpr int64_t EVADE_MS = 4000;
constexpr double FIRING_DISTANCE = 1000.0;
constexpr double HOME_DISTANCE = 50.0;

// An offset in scanner cells, untruncated.
struct CellOffset {
    double x;
    double y;
};

CellOffset OffsetInCells(const Ship* ship, double x, double y, int scale)
{
    return {(ship->x - x) / scale, (ship->y - y) / scale};
}

// Inside the swept square while the truncated cell offset lies strictly
// between -50 and 50 on both axes. Kept in double precision: the world is
// unbounded, and an int conversion of a far offset would overflow.
// A hostile's square is as wide as the difficulty lets it see.
bool InsideSweep(const CellOffset& cells, double half = SWEEP_HALF_CELLS)
{
    double tx = std::trunc(cells.x);
    double ty = std::trunc(cells.y);
    return tx > -half && tx < half && ty > -half && ty < half;
}

// A sweep that finds more objects than the table holds keeps the first ones.
void AddBlip(const CellOffset& cells, const SheetRect& rect)
{
    if (ScannerBlipCount >= SCANNER_BLIP_COUNT)
        return;
    ScannerBlip& blip = ScannerBlips[ScannerBlipCount++];
    blip.cellX = static_cast<int32_t>(std::trunc(cells.x));
    blip.cellY = static_cast<int32_t>(std::trunc(cells.y));
    blip.x1 = rect.left;
    blip.y1 = rect.top;
    blip.x2 = rect.right;
    blip.y2 = rect.bottom;
}

void ClearBlips()
{
    for (ScannerBlip& blip : ScannerBlips)
        blip = ScannerBlip{};
    ScannerBlipCount = 0;
}

// A hostile ship that detects another picks it as its target; too close
// (under 3 cells) with working controls it breaks away for a while instead
// of attacking. An evading ship keeps evading.
void ChooseTarget(Ship* ship, Ship* other, const CellOffset& cells)
{
    ship->target = other;
    if (ship->mode == ModeEvading)
        return;
    double distance = std::sqrt(cells.x * cells.x + cells.y * cells.y);
    if (distance < EVADE_CELLS && SystemWorking(ship, SYSTEM_CONTROL)) {
        ship->modeTime = GameClock.now;
        ship->mode = ModeEvading;
        ship->targetSpeed = EVADE_SPEED;
        ship->desiredHeading = (ship->heading + 90 + std::rand() % 180) % 360;
    } else {
        ship->mode = ModeAttacking;
    }
}

// Each sweep starts a hostile ship afresh: attacking or returning falls back
// to idle and the target is dropped until something is detected again.
void StartHostileSweep(Ship* ship)
{
    if (ship->mode == ModeAttacking || ship->mode == ModeReturning)
        ship->mode = ModeIdle;
    ship->target = nullptr;
}

// Returns true when the sweep ends here (a hostile scanner's first detection).
bool SweepShip(Ship* ship, Ship* other, int scale)
{
    CellOffset cells = OffsetInCells(ship, other->x, other->y, scale);
    if (!InsideSweep(cells, ship->aiControlled ? HostileSweepHalfCells() : SWEEP_HALF_CELLS))
        return false;
    other->inRangeCount += 1;
    if (std::rand() % 100 > other->signature)
        return false;
    other->detectedCount += 1;
    if (!ship->aiControlled) {
        AddBlip(cells, HudBlipShip);
        return false;
    }
    ChooseTarget(ship, other, cells);
    return true;
}

void SweepSuns(const Ship* ship, int scale)
{
    for (const Sun& sun : Suns) {
        CellOffset cells = OffsetInCells(ship, sun.x, sun.y, scale);
        if (InsideSweep(cells))
            AddBlip(cells, HudBlipSun);
    }
}

void SweepPlanets(const Ship* ship, int scale)
{
    for (const Planet& planet : Planets) {
        CellOffset cells = OffsetInCells(ship, planet.x, planet.y, scale);
        if (InsideSweep(cells))
            AddBlip(cells, HudBlipPlanet);
    }
}

double DistanceTo(const Ship* ship, double x, double y)
{
    double dx = ship->x - x;
    double dy = ship->y - y;
    return std::sqrt(dx * dx + dy * dy);
}

// Closes in on the target; within firing distance arms every weapon and fires
// the ready ones once the ship points where it wants to.
void Attack(Ship* ship)
{
    const Ship* target = ship->target;
    double dx = ship->x - target->x;
    double dy = ship->y - target->y;
    double distance = std::sqrt(dx * dx + dy * dy);
    SteerToward(ship, dx, dy, distance);
    if (!(distance < FIRING_DISTANCE))
        return;
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        if (!ship->weaponArmed[w])
            ToggleWeapon(ship, w);
        else if (ship->weaponState[w] == WeaponReady && ship->heading == ship->desiredHeading)
            FireWeapon(ship, w);
    }
}

// Nothing detected: stand down (weapons off, force wall lowered) and fly
// home, stopping within 50 units of it.
void StandDown(Ship* ship)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (ship->weaponArmed[w])
            ToggleWeapon(ship, w);
    if (ship->forcewallRaised)
        ToggleForcewall(ship);
    // Without CONTROL the way home is a straight line that may miss it by
    // any distance, for good. Beyond CLASSIC such a ship waits where it is
    // (MoveShip holds it there).
    if (!SystemWorking(ship, SYSTEM_CONTROL) && CurrentDifficulty().strandedHostilesStop)
        return;
    double distance = DistanceTo(ship, ship->homeX, ship->homeY);
    if (distance > HOME_DISTANCE) {
        ship->mode = ModeReturning;
        SteerToward(ship, ship->x - ship->homeX, ship->y - ship->homeY, distance);
    } else {
        ship->targetSpeed = 0.0f;
    }
}

bool EvasionOver(const Ship* ship) { return GameClock.now - ship->modeTime > EVADE_MS; }

}  // namespace

int DetectorScale(int range)
{
    static const int SCALES[DETECTOR_SETTINGS] = {125, 250, 500, 1000};
    return range >= 1 && range <= DETECTOR_SETTINGS ? SCALES[range - 1] : 0;
}

int DetectorSystem(int range)
{
    return range >= 1 && range <= DETECTOR_SETTINGS ? SYSTEM_DETECTOR_1 + range : -1;
}

bool DetectorWorking(const Ship* ship)
{
    int system = DetectorSystem(ship->detectorRange);
    return system != -1 && SystemWorking(ship, system);
}

void ScanSurroundings(Ship* ship)
{
    // Off, or the detector of this setting below half: no sweep at all, and
    // the scanner keeps what the last sweep found.
    if (!DetectorWorking(ship)) {
        // A blind hostile would keep flying whatever course it was on, for
        // good, out of everyone's reach. Beyond CLASSIC it stops where it is
        // unless it is attacking.
        if (ship->aiControlled && CurrentDifficulty().strandedHostilesStop && ship->mode != ModeAttacking)
            ship->targetSpeed = 0.0f;
        return;
    }
    int scale = DetectorScale(ship->detectorRange);
    if (!ship->aiControlled) {
        ClearBlips();
        SweepSuns(ship, scale);
    }
    for (Ship* other = ShipList; other; other = other->next) {
        if (other == ship)
            continue;
        if (ship->aiControlled) {
            StartHostileSweep(ship);
            if (other->side == ship->side)
                continue;
        }
        if (SweepShip(ship, other, scale))
            return;
    }
    if (!ship->aiControlled)
        SweepPlanets(ship, scale);
}

void UpdateSignatures()
{
    for (Ship* ship = ShipList; ship; ship = ship->next) {
        if (ship->detectedCount > 0) {
            if (ship->signature < 100)
                ship->signature += 1;
            ship->detectedCount = 0;
        } else if (ship->inRangeCount == 0 && ship->signature > ship->baseSignature) {
            ship->signature -= 1;
        }
        ship->inRangeCount = 0;
    }
}

void UpdateShipAI(Ship* ship)
{
    if (ship->target) {
        if (ship->target->mode == ModeBreakingUp) {
            ship->target = nullptr;
            return;
        }
        if (ship->mode == ModeEvading) {
            if (EvasionOver(ship))
                ship->mode = ModeIdle;
        } else if (ship->mode == ModeAttacking) {
            Attack(ship);
        }
        return;
    }
    // An evading ship whose sweep found nothing this frame has no target;
    // its break-away still ends after 4 s, or it would fly off for good.
    if (ship->mode == ModeEvading) {
        if (EvasionOver(ship))
            ship->mode = ModeIdle;
        return;
    }
    if (ship->mode == ModeIdle)
        StandDown(ship);
}

void ResetDetection() { ClearBlips(); }
