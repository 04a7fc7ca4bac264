#include "space/weapons.h"

#include <cmath>

#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "platform/keys.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/feedback.h"
#include "space/messages.h"
#include "space/record_list.h"
#include "space/ship_kind.h"
#include "space/star_system.h"

Bolt* BoltList = nullptr;
Beam* BeamList = nullptr;

namespace {

constexpr int32_t MESSAGE_COLOUR = 3;
constexpr float BOLT_SPEED_BONUS = 6.0f;
constexpr float BEAM_SPEED_BONUS = 10.0f;
constexpr double BOLT_UNITS_PER_SPEED = 75.0;
constexpr double BEAM_UNITS_PER_SPEED = 100.0;
constexpr int64_t BOLT_LIFETIME_MS = 3000;
constexpr double BOLT_HIT_DISTANCE = 30.0;
constexpr double FORCEWALL_ALERT_DISTANCE = 100.0;
// Rows: KindBlaster, KindPlasmaBolt, KindNoProjectile; any other kind (the
// -1 of a missing slot, or bad data) takes the last row.
constexpr int64_t CHARGE_DELAY_MS[4] = {4000, 3000, 1000, 500};
constexpr int64_t DISCHARGE_DELAY_MS[4] = {2000, 1000, 1000, 250};

int DelayRow(int32_t kind)
{
    return (kind >= KindBlaster && kind <= KindNoProjectile) ? kind : 3;
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < SHIP_WEAPON_COUNT;
}

// Headings are whole degrees 0..359; anything else is folded into that range
// before it indexes the direction tables.
int DirectionIndex(int32_t direction)
{
    int d = direction % 360;
    return d < 0 ? d + 360 : d;
}

void Post(const Ship* ship, const char* text)
{
    PostMessage(text, ship->senderId, MESSAGE_COLOUR);
}

void ArmSlot(Ship* ship, int w)
{
    ship->weaponArmed[w] = 1;
    // The crew are told which of their weapons comes on; a hostile's
    // weapons are all one to them.
    if (ship == PlayerShip)
        Post(ship, ArmingReport(w).c_str());
    else
        Post(ship, "ACTIVATING WEAPON");
    ship->weaponState[w] = WeaponCharging;
    ship->weaponTime[w] = GameClock.now;
}

void DisarmSlot(Ship* ship, int w)
{
    ship->weaponArmed[w] = 0;
    Post(ship, "DEACTIVATING WEAPON");
    ship->weaponState[w] = WeaponDischarging;
    ship->weaponTime[w] = GameClock.now;
}

bool AnyWeaponFiring(const Ship* ship)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (ship->weaponState[w] == WeaponFiring)
            return true;
    return false;
}

// A beam that has not started to retract still holds its weapon in
// WeaponFiring; ending it early must hand the weapon back as retraction does.
bool BeamHoldsWeapon(const Beam* beam)
{
    return beam->state == BeamFlying || beam->state == BeamHit || beam->state == BeamSpent;
}

// The beam's weapon recharges from now, unless it failed while the beam was
// out: the hit that took it below half switched it off, and off it stays.
void ReleaseBeamWeapon(Beam* beam)
{
    Ship* owner = beam->owner;
    if (!owner || !ValidSlot(beam->weapon))
        return;
    const int system = SYSTEM_WEAPON_1 + beam->weapon;
    if (owner->systemMax[system] != -1 && !SystemWorking(owner, system))
        return;
    owner->weaponState[beam->weapon] = WeaponCharging;
    owner->weaponTime[beam->weapon] = GameClock.now;
}

void EndBeam(Beam* beam)
{
    if (BeamHoldsWeapon(beam))
        ReleaseBeamWeapon(beam);
    beam->state = BeamDead;
}

void FireBolt(Ship* ship)
{
    Bolt* bolt = new Bolt();
    bolt->x = ship->x;
    bolt->y = ship->y;
    bolt->speed = ship->speed + BOLT_SPEED_BONUS;
    bolt->direction = ship->heading;
    bolt->target = ship->target;
    bolt->owner = ship;
    bolt->state = 1;
    bolt->fireTime = GameClock.now;
    bolt->next = BoltList;
    BoltList = bolt;
    DropBeyond(BoltList, BOLT_LIST_LIMIT, [](Bolt* oldest) { delete oldest; });
    SoundSystem::Play(SOUND_PLASMA_BOLT);
}

void FireBeam(Ship* ship, int w)
{
    Beam* beam = new Beam();
    beam->headX = beam->tailX = ship->x + ship->mountX[w];
    beam->headY = beam->tailY = ship->y + ship->mountY[w];
    beam->speed = ship->speed + BEAM_SPEED_BONUS;
    beam->direction = ship->heading;
    beam->weapon = w;
    beam->owner = ship;
    beam->state = BeamFlying;
    beam->fireTime = GameClock.now;
    beam->next = BeamList;
    BeamList = beam;
    DropBeyond(BeamList, BEAM_LIST_LIMIT, [](Beam* oldest) {
        EndBeam(oldest);
        delete oldest;
    });
    SoundSystem::Play(SOUND_BLASTER);
}

// Force-wall softening of a beam hit, by the hit ship's kind.
int32_t BeamWallReduction(const Ship* ship)
{
    const ShipKindRow& row = ShipKindOf(ship);
    return row.wallSoftenBase + rand() % row.wallSoftenSpread;
}

double BeamHitRadius(const Ship* ship)
{
    return ShipKindOf(ship).beamHitRadius;
}

// One frame of a flying beam: the head reaches out, the tail stays on the
// mount, and every other ship near the head is warned or hit.
void FlyBeam(Beam* beam, double e)
{
    Ship* owner = beam->owner;
    const int dir = DirectionIndex(beam->direction);
    beam->headX += CosTable[dir] * e;
    beam->headY -= SinTable[dir] * e;
    if (ValidSlot(beam->weapon)) {
        beam->tailX = owner->x + owner->mountX[beam->weapon];
        beam->tailY = owner->y + owner->mountY[beam->weapon];
    }
    for (Ship* ship = ShipList; ship; ship = ship->next) {
        if (ship == owner)
            continue;
        const double d = std::hypot(ship->x - beam->headX, ship->y - beam->headY);
        if (ship->aiControlled && !ship->forcewallRaised && d < FORCEWALL_ALERT_DISTANCE)
            ToggleForcewall(ship);
        if (d >= BeamHitRadius(ship))
            continue;
        beam->state = BeamHit;
        int32_t damage = rand() % 28 + 13;
        if (ship->forcewallRaised)
            damage -= BeamWallReduction(ship);
        if (damage > 0) {
            AddHitExplosion(beam->headX, beam->headY);
            DamageShip(ship, damage);
        }
    }
    if (GameClock.now - beam->fireTime > BEAM_REACH_MS)
        beam->state = BeamSpent;
}

// The beam has hit or reached its length: the weapon recharges and the tail
// starts to catch up with the head. The flags record on which side of the head
// the tail starts.
void StartRetraction(Beam* beam)
{
    ReleaseBeamWeapon(beam);
    beam->tailLessX = beam->tailMoreX = beam->tailLessY = beam->tailMoreY = 0;
    if (beam->headX > beam->tailX)
        beam->tailLessX = 1;
    else if (beam->headX < beam->tailX)
        beam->tailMoreX = 1;
    if (beam->headY > beam->tailY)
        beam->tailLessY = 1;
    else if (beam->headY < beam->tailY)
        beam->tailMoreY = 1;
    beam->state = BeamRetracting;
}

// The tail moves along the beam's direction until it has passed the head
// along that direction. Passing it on each axis is not enough: when the owner
// drifts across its heading, or the beam runs along an axis, the tail can lie
// past the head on one axis while moving away from it there.
void RetractBeam(Beam* beam, double e)
{
    const int dir = DirectionIndex(beam->direction);
    const double ux = CosTable[dir], uy = -SinTable[dir];
    beam->tailX += ux * e;
    beam->tailY += uy * e;
    if (beam->tailX > beam->headX)
        beam->tailLessX = 0;
    if (beam->headX > beam->tailX)
        beam->tailMoreX = 0;
    if (beam->tailY > beam->headY)
        beam->tailLessY = 0;
    if (beam->headY > beam->tailY)
        beam->tailMoreY = 0;
    const double headAhead = (beam->headX - beam->tailX) * ux + (beam->headY - beam->tailY) * uy;
    if (headAhead <= 0.0)
        beam->state = BeamDead;
}

template <typename T>
void SweepDead(T*& list, bool (*dead)(const T*))
{
    T** link = &list;
    while (*link) {
        T* item = *link;
        if (dead(item)) {
            *link = item->next;
            delete item;
        } else {
            link = &item->next;
        }
    }
}

bool BoltDead(const Bolt* bolt) { return bolt->state == 0; }
bool BeamDeadState(const Beam* beam) { return beam->state == BeamDead; }

}  // namespace

int64_t WeaponChargeDelay(int32_t kind)
{
    return CHARGE_DELAY_MS[DelayRow(kind)];
}

int64_t WeaponDischargeDelay(int32_t kind)
{
    return DISCHARGE_DELAY_MS[DelayRow(kind)];
}

void UpdateWeaponTimers(Ship* ship)
{
    if (!ship)
        return;
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        const int64_t since = GameClock.now - ship->weaponTime[w];
        int64_t charge = WeaponChargeDelay(ship->weaponKind[w]);
        if (ship->aiControlled)
            charge = HostileChargeDelay(charge);
        if (ship->weaponState[w] == WeaponCharging && since > charge) {
            Post(ship, "WEAPON READY");
            ship->weaponState[w] = WeaponReady;
        } else if (ship->weaponState[w] == WeaponDischarging &&
                   since > WeaponDischargeDelay(ship->weaponKind[w])) {
            ship->weaponState[w] = WeaponOff;
            Post(ship, "WEAPON DEACTIVATED");
        }
    }
}

void ToggleWeapon(Ship* ship, int slot)
{
    if (!ship || !ValidSlot(slot))
        return;
    const int system = SYSTEM_WEAPON_1 + slot;
    if (ship->systemMax[system] == -1 || !SystemWorking(ship, system))
        return;
    if (ship->weaponArmed[slot])
        DisarmSlot(ship, slot);
    else
        ArmSlot(ship, slot);
}

void FireWeapon(Ship* ship, int slot)
{
    if (!ship || !ValidSlot(slot))
        return;
    if (ship->forcewallRaised) {
        // A hostile ship drops its wall to shoot next time; the player has to
        // lower it by hand.
        if (ship->aiControlled)
            ToggleForcewall(ship);
        return;
    }
    switch (ship->weaponKind[slot]) {
    case KindPlasmaBolt:
        FireBolt(ship);
        ship->weaponState[slot] = WeaponCharging;
        break;
    case KindBlaster:
        FireBeam(ship, slot);
        ship->weaponState[slot] = WeaponFiring;
        break;
    default:
        return;
    }
    ship->weaponTime[slot] = GameClock.now;
}

bool WeaponCanFire(const Ship* ship, int slot)
{
    if (!ship || !ValidSlot(slot) || ship->weaponState[slot] != WeaponReady)
        return false;
    const int system = SYSTEM_WEAPON_1 + slot;
    return ship->systemMax[system] != -1 && SystemWorking(ship, system);
}

void ToggleForcewall(Ship* ship)
{
    if (!ship || ship->systems[SYSTEM_FORCEWALL] == -1)
        return;
    const ShipKindRow& row = ShipKindOf(ship);
    if (ship->forcewallRaised) {
        ship->forcewallRaised = 0;
        ship->spriteFrame = row.restFrame;
        return;
    }
    // A beam in flight cannot pass the wall, so it cannot rise until it ends.
    if (!SystemWorking(ship, SYSTEM_FORCEWALL) || AnyWeaponFiring(ship))
        return;
    ship->forcewallRaised = 1;
    ship->spriteFrame = row.forcewallFrame;
}

static_assert(WEAPON_KEY_COUNT - WEAPON_KEY_SLOT_1 == SHIP_WEAPON_COUNT, "one key per weapon slot");

void HandleWeaponKeys()
{
    Ship* ship = PlayerShip;
    if (!ship)
        return;
    if (KeyHeld(WEAPON_KEYS[WEAPON_KEY_ARM_ALL])) {
        for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
            if (!ship->weaponArmed[w])
                ArmSlot(ship, w);
    } else if (KeyHeld(WEAPON_KEYS[WEAPON_KEY_DISARM_ALL])) {
        if (!AnyWeaponFiring(ship))
            for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
                if (ship->weaponArmed[w])
                    DisarmSlot(ship, w);
    } else if (KeyHeld(WEAPON_KEYS[WEAPON_KEY_FORCEWALL])) {
        ToggleForcewall(ship);
    } else if (KeyHeld(WEAPON_KEYS[WEAPON_KEY_FIRE])) {
        for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
            if (WeaponCanFire(ship, w))
                FireWeapon(ship, w);
    } else {
        int slot = -1;
        for (int w = 0; w < SHIP_WEAPON_COUNT && slot < 0; ++w)
            if (KeyHeld(WEAPON_KEYS[WEAPON_KEY_SLOT_1 + w]))
                slot = w;
        if (slot < 0)
            return;
        ToggleWeapon(ship, slot);
    }
    LastActionTime = GameClock.now;
}

void UpdateBolts()
{
    const double e0 = GameClock.delta / 1000.0;
    for (Bolt* bolt = BoltList; bolt; bolt = bolt->next) {
        if (bolt->state == 0)
            continue;
        const double e = bolt->speed * BOLT_UNITS_PER_SPEED * e0;
        const int dir = DirectionIndex(bolt->direction);
        bolt->x += CosTable[dir] * e;
        bolt->y -= SinTable[dir] * e;
        Ship* target = bolt->target;
        // A bolt without a target (none when fired, or removed since) flies
        // on harmlessly until its time is up.
        if (target && std::hypot(bolt->x - target->x, bolt->y - target->y) < BOLT_HIT_DISTANCE) {
            bolt->state = 0;
            int32_t damage = rand() % 9 + 12;
            if (target->forcewallRaised)
                damage -= 3 + rand() % 28;
            AddHitExplosion(bolt->x, bolt->y);
            DamageShip(target, damage);
        } else if (GameClock.now - bolt->fireTime > BOLT_LIFETIME_MS) {
            bolt->state = 0;
        }
    }
    SweepDead(BoltList, BoltDead);
}

void UpdateBeams()
{
    const double e0 = GameClock.delta / 1000.0;
    for (Beam* beam = BeamList; beam; beam = beam->next) {
        // A beam whose owner was removed has already been ended.
        if (!beam->owner) {
            beam->state = BeamDead;
            continue;
        }
        const double e = beam->speed * BEAM_UNITS_PER_SPEED * e0;
        switch (beam->state) {
        case BeamFlying:
            FlyBeam(beam, e);
            break;
        case BeamHit:
        case BeamSpent:
            StartRetraction(beam);
            break;
        case BeamRetracting:
            RetractBeam(beam, e);
            break;
        default:
            beam->state = BeamDead;  // an unknown state ends the beam
            break;
        }
        if (beam->state != BeamDead && GameClock.now - beam->fireTime > BEAM_LIFETIME_MS)
            EndBeam(beam);
    }
    SweepDead(BeamList, BeamDeadState);
}

void ForgetShipInProjectiles(const Ship* ship)
{
    if (!ship)
        return;
    for (Bolt* bolt = BoltList; bolt; bolt = bolt->next) {
        if (bolt->target == ship)
            bolt->target = nullptr;
        if (bolt->owner == ship)
            bolt->owner = nullptr;
    }
    for (Beam* beam = BeamList; beam; beam = beam->next) {
        if (beam->owner == ship) {
            beam->owner = nullptr;
            beam->state = BeamDead;
        }
    }
}

void ResetWeapons()
{
    while (BoltList) {
        Bolt* next = BoltList->next;
        delete BoltList;
        BoltList = next;
    }
    while (BeamList) {
        Beam* next = BeamList->next;
        delete BeamList;
        BeamList = next;
    }
}
