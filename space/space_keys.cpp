#include "space/space_keys.h"

#include "engine/game_clock.h"
#include "engine/input.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

constexpr int64_t SPEED_KEY_MS = 200;
constexpr int64_t TURN_KEY_MS = 10;
constexpr int64_t SPACE_KEY_MS = 200;

// The heading each keypad digit points the ship at, the way the key lies from
// 5; the 5 itself does nothing.
constexpr int32_t PAD_HEADINGS[10] = {-1, 225, 270, 315, 180, -1, 0, 135, 90, 45};

bool AnyWeaponFiring(const Ship* ship)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (ship->weaponState[w] == WeaponFiring)
            return true;
    return false;
}

// Up and Down step from the current speed, not from the wish; StepSpeed
// clamps whatever is asked.
bool SpeedKeyTarget(const Ship* ship, float& target)
{
    // The first held key in this order wins, so Up beats Down when both are held.
    if (KeyHeld(FLIGHT_KEYS[FLIGHT_FASTER])) {
        target = ship->speed + 0.5f;
        return true;
    }
    if (KeyHeld(FLIGHT_KEYS[FLIGHT_SLOWER])) {
        target = ship->speed - 0.5f;
        return true;
    }
    if (KeyHeld(FLIGHT_KEYS[FLIGHT_STOP])) {
        target = 0.0f;
        return true;
    }
    const KeyHelp& speeds = FLIGHT_KEYS[FLIGHT_SPEEDS];
    if (int vk = HeldKeyCode(speeds)) {
        // The run starts at F1, so F1 asks for 1 and F12, eleven codes on, for 12.
        target = static_cast<float>(vk - speeds.vk + 1);
        return true;
    }
    return false;
}

void SpeedKeys(Ship* ship)
{
    if (!(GameClock.now - SpeedKeyTime > SPEED_KEY_MS))
        return;
    float before = ship->targetSpeed;
    float target = before;
    if (SpeedKeyTarget(ship, target))
        ship->targetSpeed = target;
    // Only a real change starts the 200 ms wait. At speed 3 a held Up asks for 3.5 and stamps;
    // while the speed is still 3, later passes ask for 3.5 again and leave the stamp alone.
    if (ship->targetSpeed != before)
        SpeedKeyTime = GameClock.now;
}

bool HeadingKeyTarget(const Ship* ship, int32_t& target)
{
    if (KeyHeld(FLIGHT_KEYS[FLIGHT_TURN_RIGHT])) {
        // Right lowers the heading and Left raises it, both wrapping within 0 to 359: right from 0
        // gives 359, left from 359 gives 0.
        target = ship->heading - 1 < 0 ? 359 : ship->heading - 1;
        return true;
    }
    if (KeyHeld(FLIGHT_KEYS[FLIGHT_TURN_LEFT])) {
        target = ship->heading + 1 >= 360 ? 0 : ship->heading + 1;
        return true;
    }
    for (FlightKey row : {FLIGHT_POINT_LOW, FLIGHT_POINT_HIGH}) {
        if (int vk = HeldKeyCode(FLIGHT_KEYS[row])) {
            // The two rows cover 1 to 4 and 6 to 9, so the -1 entries for 0 and 5 are not reached;
            // keypad 7 gives 135.
            target = PAD_HEADINGS[vk - VKEY_PAD_0];
            return true;
        }
    }
    return false;
}

// No turning while one of the ship's own beams is out; one degree per frame
// at most, and never faster than one per 10 ms.
void HeadingKeys(Ship* ship)
{
    if (AnyWeaponFiring(ship) || !(GameClock.now - TurnKeyTime > TURN_KEY_MS))
        return;
    int32_t before = ship->desiredHeading;
    int32_t target = before;
    if (HeadingKeyTarget(ship, target))
        ship->desiredHeading = target;
    if (ship->desiredHeading != before)
        TurnKeyTime = GameClock.now;
}

void DetectorKeys(Ship* ship)
{
    if (KeyHeld(DETECTOR_KEYS[DETECTOR_WIDEN])) {
        if (ship->detectorRange < ship->maxDetectorRange)
            ship->detectorRange += 1;
        LastActionTime = GameClock.now;
    } else if (KeyHeld(DETECTOR_KEYS[DETECTOR_NARROW])) {
        if (ship->detectorRange > 0)
            ship->detectorRange -= 1;
        LastActionTime = GameClock.now;
    }
}

}  // namespace

ScreenKeysResult HandleSpaceKeys()
{
    Ship* ship = PlayerShip;
    if (!ship)
        return SCREEN_KEYS_COMMAND_KEYS;
    // Flight comes before the shared wait, so a recent detector key does not hold up steering.
    if (ship->operators[CONSOLE_MANUAL] && SystemWorking(ship, SYSTEM_WARP_DRIVE)) {
        SpeedKeys(ship);
        HeadingKeys(ship);
    }
    // Everything below, the command keys included, waits for the shared
    // key stamp.
    if (GameClock.now - LastActionTime < SPACE_KEY_MS)
        return SCREEN_KEYS_DONE;
    if (ship->operators[CONSOLE_NAVIGATION])
        DetectorKeys(ship);
    if (ship->operators[CONSOLE_WEAPONS])
        HandleWeaponKeys();
    return SCREEN_KEYS_COMMAND_KEYS;
}
