#include "space/steering.h"

#include <cmath>

#include "engine/game_clock.h"
#include "space/ship_queries.h"

namespace {

constexpr int64_t TURN_STEP_MS = 10;
constexpr float SPEED_STEP = 0.5f;

bool AnyWeaponFiring(const Ship* ship)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (ship->weaponState[w] == WeaponFiring)
            return true;
    return false;
}

}  // namespace

int DegreeIndex(int32_t degrees)
{
    int d = degrees % 360;
    return d < 0 ? d + 360 : d;
}

void StepSpeed(Ship* ship)
{
    if (ship->targetSpeed < 0.0f)
        ship->targetSpeed = 0.0f;
    if (ship->targetSpeed > ship->maxSpeed)
        ship->targetSpeed = ship->maxSpeed;
    // A stopped ship steps at once; the faster it goes, the longer each step
    // waits (accelDelay ms per unit of speed).
    float waited = static_cast<float>(GameClock.now - ship->speedStepTime);
    if (!(waited > ship->accelDelay * ship->speed))
        return;
    if (ship->targetSpeed > ship->speed)
        ship->speed += SPEED_STEP;
    else if (ship->targetSpeed < ship->speed)
        ship->speed -= SPEED_STEP;
    ship->speedStepTime = GameClock.now;
    ship->frameTime = GameClock.now;
}

void StepHeading(Ship* ship)
{
    if (GameClock.now - ship->turnStepTime < TURN_STEP_MS)
        return;
    ship->turnStepTime = GameClock.now;
    // A ship does not turn while a beam of its own is in flight.
    if (AnyWeaponFiring(ship)) {
        ship->desiredHeading = ship->heading;
        return;
    }
    int h = DegreeIndex(ship->heading);
    int g = DegreeIndex(ship->desiredHeading);
    // The shorter way round; at exactly 180 apart the larger heading turns
    // down and the smaller turns up.
    bool down = (h > g && h - g <= 180) || (g >= h && g - h > 180);
    int step = down ? -1 : 1;
    ship->heading = DegreeIndex(h + step);
    // Without working controls, or while drifting out of control, the wish
    // turns with the ship: the gap never closes and the ship spins on.
    if (!SystemWorking(ship, SYSTEM_CONTROL) || ship->driftHeading != -1)
        ship->desiredHeading = DegreeIndex(g + step);
    RotateShipPoints(ship, down ? 1 : 0);
}

void RotateShipPoints(Ship* ship, int direction)
{
    int t = DegreeIndex(ship->turnStep);
    double c = CosTable[t];
    double s = SinTable[t];
    auto turn = [&](double& px, double& py) {
        double x = px, y = py;
        if (direction == 1) {
            px = x * c - y * s;
            py = x * s + y * c;
        } else {
            px = x * c + y * s;
            py = y * c - x * s;
        }
    };
    for (int i = 0; i < 4; ++i)
        turn(ship->cornerX[i], ship->cornerY[i]);
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (ship->systemMax[SYSTEM_WEAPON_1 + w] != -1)
            turn(ship->mountX[w], ship->mountY[w]);
}

namespace {

// An AI ship slows as it nears the point: 3.5 beyond 8 units, down to 0.5
// just above 1, and 1.0 when it is on top of it.
float SpeedForDistance(double distance)
{
    struct Band {
        double above;
        float speed;
    };
    static const Band BANDS[] = {{8, 3.5f}, {7, 3.0f}, {6, 2.5f}, {5, 2.0f}, {4, 1.5f}, {3, 1.0f}, {1, 0.5f}};
    for (const Band& band : BANDS)
        if (distance > band.above)
            return band.speed;
    return 1.0f;
}

}  // namespace

void SteerToward(Ship* ship, double dx, double dy, double distance)
{
    if (ship->aiControlled)
        ship->targetSpeed = SpeedForDistance(distance);
    if (!SystemWorking(ship, SYSTEM_CONTROL))
        return;
    if (dy == 0.0) {
        ship->desiredHeading = dx > 0.0 ? 180 : 0;
    } else if (dx == 0.0) {
        ship->desiredHeading = dy > 0.0 ? 90 : 270;
    } else {
        double a = std::atan(dy / dx) * 180.0 / 3.141592654;
        if (dx > 0.0)
            ship->desiredHeading = static_cast<int32_t>(std::trunc(180.0 - a));
        else if (dy > 0.0)
            ship->desiredHeading = static_cast<int32_t>(std::fabs(std::trunc(a)));
        else  // a hair below the rightward axis, 360 - a rounds to 360: that is 0
            ship->desiredHeading = static_cast<int32_t>(std::trunc(360.0 - a)) % 360;
    }
}
