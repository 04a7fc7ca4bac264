// Weapons and projectiles: the five weapon slots of a ship with their timers,
// arming, firing and the force wall; the player's weapon keys; and the
// per-frame flight of plasma bolts and blaster beams with their hits.
//
// Bolts and beams are heap records owned by BoltList and BeamList (newest
// first). A finished projectile is marked dead during its update and unlinked
// and freed in the sweep at the end of that update. ResetWeapons frees both
// lists.
#pragma once

#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"

struct Ship;

// A plasma bolt: flies straight and can hit only the ship that was its
// owner's target when it was fired.
struct Bolt {
    double x = 0.0;
    double y = 0.0;
    float speed = 0.0f;     // owner's speed + 6
    int64_t fireTime = 0;
    int32_t state = 0;      // 1 flying, 0 dead
    int32_t direction = 0;  // owner's heading when fired
    Bolt* next = nullptr;
    Ship* target = nullptr;  // null once the target has been removed
    Ship* owner = nullptr;   // null once the owner has been removed
};

enum BeamState {
    BeamDead = 0,
    BeamFlying = 1,
    BeamHit = 2,
    BeamSpent = 3,
    BeamRetracting = 4,
};

// A blaster beam: its head reaches out from the weapon mount while its tail
// follows the mount; after a hit or 1.5 s the tail catches up with the head.
struct Beam {
    double headX = 0.0;
    double headY = 0.0;
    double tailX = 0.0;
    double tailY = 0.0;
    float speed = 0.0f;     // owner's speed + 10
    int64_t fireTime = 0;
    int32_t state = 0;      // BeamState
    int32_t direction = 0;  // owner's heading when fired
    int32_t weapon = 0;     // slot that fired it
    // While retracting: the tail still lies behind the head in +x, -x, +y, -y.
    // They describe the beam; retraction ends on the beam's own direction.
    uint8_t tailLessX = 0;
    uint8_t tailMoreX = 0;
    uint8_t tailLessY = 0;
    uint8_t tailMoreY = 0;
    Beam* next = nullptr;
    Ship* owner = nullptr;  // never null in the list: a beam ends with its owner
};

extern Bolt* BoltList;
extern Beam* BeamList;

// The longest bolt and beam lists a saved game holds. Far more than a battle
// has in flight; firing past them drops the oldest projectile first, so the
// running game never holds what its save reader would refuse.
constexpr int32_t BOLT_LIST_LIMIT = 4096;
constexpr int32_t BEAM_LIST_LIMIT = 4096;

// A beam reaches out for this long unless it hits something first.
constexpr int64_t BEAM_REACH_MS = 1500;
// How long a retraction can take: the tail closes in at the beam's speed,
// while during the reach the head drew away from the mount at most at the
// beam's speed plus the owner's, which is less than twice the beam's speed.
constexpr int64_t BEAM_RETRACT_MS = 2 * BEAM_REACH_MS;
// Slack for the frames between the beam's changes of state.
constexpr int64_t BEAM_FRAME_SLACK_MS = 500;
// No beam lives longer than this after it was fired, whatever its speed, its
// owner's drift or the frame times: past it the beam ends and its weapon
// recharges, as if its retraction had run its course.
constexpr int64_t BEAM_LIFETIME_MS = BEAM_REACH_MS + BEAM_RETRACT_MS + BEAM_FRAME_SLACK_MS;

// Charging and discharging delays (ms) of a weapon kind; unknown kinds get
// 500 and 250.
int64_t WeaponChargeDelay(int32_t kind);
int64_t WeaponDischargeDelay(int32_t kind);

// The five slots' timers: charging -> ready, discharging -> off.
void UpdateWeaponTimers(Ship* ship);
// Arms or disarms slot 0..4 when its weapon system exists and works.
void ToggleWeapon(Ship* ship, int slot);
// Fires slot 0..4 whatever its state: the player's fire key and the weapons
// console check WeaponCanFire first, hostile ships fire only ready weapons.
void FireWeapon(Ship* ship, int slot);
// Slot 0..4 is ready and its weapon system is there and works: what the fire
// key and the weapons console's fire button ask before they fire it.
bool WeaponCanFire(const Ship* ship, int slot);
void ToggleForcewall(Ship* ship);
// The weapon keys of the space view, read with a weapons operator; the first
// row held is the one acted on.
enum WeaponKey {
    WEAPON_KEY_ARM_ALL,
    WEAPON_KEY_DISARM_ALL,
    WEAPON_KEY_FORCEWALL,
    WEAPON_KEY_FIRE,
    WEAPON_KEY_SLOT_1,  // one key per weapon slot, in slot order
    WEAPON_KEY_COUNT = WEAPON_KEY_SLOT_1 + 5
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* WEAPON_KEYS = ActionGroupKeys(GROUP_WEAPONS);
static_assert(WEAPON_KEY_COUNT == ActionGroupSize(GROUP_WEAPONS), "one key row per action");

// The weapon keys of the space view; the caller has checked that somebody
// sits at the weapons console.
void HandleWeaponKeys();
void UpdateBolts();
void UpdateBeams();
// Ends every projectile that refers to the ship (a bolt aimed at it, a bolt
// or beam it fired) so nothing touches it once it is freed.
void ForgetShipInProjectiles(const Ship* ship);
void ResetWeapons();
