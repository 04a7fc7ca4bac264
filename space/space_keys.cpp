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

struct KeyValue {
    int vk;
    int value;
};

// Keypad digits point the ship at the eight compass directions.
const KeyValue PAD_HEADINGS[] = {
    {VKEY_PAD_1, 225}, {VKEY_PAD_1 + 1, 270}, {VKEY_PAD_1 + 2, 315}, {VKEY_PAD_1 + 3, 180},
    {VKEY_PAD_1 + 5, 0}, {VKEY_PAD_1 + 6, 135}, {VKEY_PAD_1 + 7, 90},  {VKEY_PAD_1 + 8, 45},
};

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
    if (KeyDown(VKEY_UP)) {
        target = ship->speed + 0.5f;
        return true;
    }
    if (KeyDown(VKEY_DOWN)) {
        target = ship->speed - 0.5f;
        return true;
    }
    if (KeyDown(VKEY_BACKSPACE)) {
        target = 0.0f;
        return true;
    }
    for (int i = 0; i < 12; ++i) {
        if (KeyDown(VKEY_F1 + i)) {
            target = static_cast<float>(i + 1);
            return true;
        }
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
    if (ship->targetSpeed != before)
        SpeedKeyTime = GameClock.now;
}

bool HeadingKeyTarget(const Ship* ship, int32_t& target)
{
    if (KeyDown(VKEY_RIGHT)) {
        target = ship->heading - 1 < 0 ? 359 : ship->heading - 1;
        return true;
    }
    if (KeyDown(VKEY_LEFT)) {
        target = ship->heading + 1 >= 360 ? 0 : ship->heading + 1;
        return true;
    }
    for (const KeyValue& key : PAD_HEADINGS) {
        if (KeyDown(key.vk)) {
            target = key.value;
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

// Minus and comma widen the sweep, plus and full stop narrow it.
void DetectorKeys(Ship* ship)
{
    if (KeyDown(VKEY_PAD_MINUS) || KeyDown(VKEY_MINUS) || KeyDown(VKEY_COMMA)) {
        if (ship->detectorRange < ship->maxDetectorRange)
            ship->detectorRange += 1;
        LastActionTime = GameClock.now;
    } else if (KeyDown(VKEY_PAD_PLUS) || KeyDown(VKEY_PLUS) || KeyDown(VKEY_STOP)) {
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
    if (ship->manualOperator && SystemWorking(ship, SYSTEM_WARP_DRIVE)) {
        SpeedKeys(ship);
        HeadingKeys(ship);
    }
    // Everything below, the command keys included, waits for the shared
    // key stamp.
    if (GameClock.now - LastActionTime < SPACE_KEY_MS)
        return SCREEN_KEYS_DONE;
    if (ship->navigationOperator)
        DetectorKeys(ship);
    if (ship->weaponsOperator)
        HandleWeaponKeys();
    return SCREEN_KEYS_COMMAND_KEYS;
}
