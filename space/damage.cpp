#include "space/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/sound.h"
#include "space/battle_record.h"
#include "space/difficulty.h"
#include "space/feedback.h"
#include "space/messages.h"
#include "space/record_list.h"
#include "space/ship_kind.h"
#include "space/star_system.h"
#include "space/steering.h"

Explosion* ExplosionList = nullptr;

namespace {

// True while some system the kind's table can pick still has condition above 0.
bool TableHasTarget(const Ship* ship)
{
    const ShipKindRow& row = ShipKindOf(ship);
    for (int i = 0; i < row.hitBandCount; ++i)
        if (ship->systems[row.hits[i].system] > 0)
            return true;
    return false;
}

// An unknown size draws as a small explosion rather than reading off the
// sheet's known cells.
const ExplosionCell& CellFor(int32_t size)
{
    for (const ExplosionCell& cell : EXPLOSION_CELLS)
        if (cell.size == size)
            return cell;
    return EXPLOSION_CELLS[0];
}

// Goes through the message list rather than the computer log: the log shows
// nothing once the COMPUTER itself has failed, and that failure must be heard.
void ReportFailure(int system)
{
    PostMessage(FailureReport(system), SENDER_SHIP_COMPUTER, FAILURE_MESSAGE_COLOUR);
}

constexpr int64_t EXPLOSION_STEP_MS = 100;
constexpr int HIT_JITTER_OFFSET = 10;

// The ship's condition has dropped below half: what that system stops doing.
void LoseSystem(Ship* ship, int system)
{
    if (system >= SYSTEM_ENERGY_BANK_1 && system < SYSTEM_ENERGY_BANK_1 + SHIP_BANK_COUNT) {
        ship->banks[system - SYSTEM_ENERGY_BANK_1] = 0;
    } else if (system >= SYSTEM_WEAPON_1 && system < SYSTEM_WEAPON_1 + SHIP_WEAPON_COUNT) {
        ship->weaponState[system - SYSTEM_WEAPON_1] = WeaponOff;
        ship->weaponArmed[system - SYSTEM_WEAPON_1] = 0;
    } else if (system == SYSTEM_FORCEWALL) {
        ship->forcewallRaised = 0;
    } else if (system == SYSTEM_WARP_DRIVE) {
        ship->targetSpeed = 0.0f;
    } else if (system == SYSTEM_CONTROL && ship->driftHeading == -1) {
        // Without control the ship limps on at half a step, drifting along
        // the heading it had when it was still turning.
        ship->targetSpeed = 0.5f;
        if (ship->heading != ship->desiredHeading)
            ship->driftHeading = ship->heading;
    }
}

void StartOrHastenBreakup(Ship* ship)
{
    if (ship->systems[SYSTEM_HULL] > 0)
        return;
    if (ship->mode == ModeBreakingUp) {
        ship->breakupTime -= BREAKUP_HASTEN_MS;
        return;
    }
    ship->breakupTime = GameClock.now;
    ship->mode = ModeBreakingUp;
    if (ship->heading != ship->desiredHeading)
        ship->driftHeading = ship->heading;
}

int Jitter(int extent)
{
    const int quarter = extent / 4;
    return quarter > 0 ? rand() % (2 * quarter) - quarter : 0;
}

// The centre is kept in double precision: a ship at the edge of the star
// system lies at the end of the int range, and the sprite's half would
// carry an int past it.
struct SpriteCentre {
    double cx, cy;
    int w, h;
};

SpriteCentre CentreOf(const Ship* ship)
{
    ClientGraphic* sprite = GetShipFrame(ship->kind, ship->spriteFrame);
    const int w = sprite ? sprite->GetWidth() : 0;
    const int h = sprite ? sprite->GetHeight() : 0;
    return {std::trunc(ship->x) + (w - 1) / 2, std::trunc(ship->y) + (h - 1) / 2, w, h};
}

void AddJitteredExplosion(const SpriteCentre& c, int32_t size)
{
    const int jx = Jitter(c.w);
    const int jy = Jitter(c.h);
    AddExplosion(c.cx - size / 2 + jx, c.cy - size / 2 + jy, size);
}

void DriftBreakingShip(Ship* ship)
{
    if (ship->targetSpeed != ship->speed)
        StepSpeed(ship);
    if (ship->desiredHeading != ship->heading)
        StepHeading(ship);
    const double e = ship->speed * 100.0 * (GameClock.delta / 1000.0);
    int dir = (ship->driftHeading != -1 ? ship->driftHeading : ship->heading) % 360;
    if (dir < 0)
        dir += 360;
    ship->x = std::clamp(ship->x + CosTable[dir] * e, -SHIP_POSITION_LIMIT, SHIP_POSITION_LIMIT);
    ship->y = std::clamp(ship->y - SinTable[dir] * e, -SHIP_POSITION_LIMIT, SHIP_POSITION_LIMIT);
}

void FinalBlast(Ship* ship, const SpriteCentre& c)
{
    AddExplosion(c.cx - EXPLOSION_LARGE / 2, c.cy - EXPLOSION_LARGE / 2, EXPLOSION_LARGE);
    SoundSystem::Play(SOUND_EXPLODE);
    static const int32_t debris[4] = {EXPLOSION_MEDIUM, EXPLOSION_MEDIUM, EXPLOSION_SMALL, EXPLOSION_SMALL};
    for (int32_t size : debris) {
        AddJitteredExplosion(c, size);
        SoundSystem::Play(SOUND_HIT);
    }
    ship->mode = ModeRemoved;
}

}  // namespace

int HitTableSystem(int32_t kind, int r)
{
    if (r < 0 || r > 99)
        return -1;
    const ShipKindRow& row = ShipKindOf(kind);
    for (int i = 0; i < row.hitBandCount; ++i)
        if (r <= row.hits[i].last)
            return row.hits[i].system;
    return -1;
}

void DamageShip(Ship* ship, int32_t amount)
{
    if (!ship)
        return;
    const bool classicHull = CurrentDifficulty().classicHull;
    if (ship == PlayerShip) {
        CountHitTaken();  // stops at the largest count a save holds
        amount = KalveronDamage(amount);
    }
    while (amount > 0) {
        // The classic rule refills the player's hull on any hit that would go
        // past zero, so only a hit that ends exactly at zero destroys it. At
        // every other level a hull at zero stays there and the ship breaks up.
        if (classicHull && ship == PlayerShip && ship->systems[SYSTEM_HULL] <= 0)
            ship->systems[SYSTEM_HULL] = ship->systemMax[SYSTEM_HULL];
        // Nothing left in the table to take the damage: the rest is lost.
        if (!TableHasTarget(ship))
            break;
        const int system = HitTableSystem(ship->kind, rand() % 100);
        if (ship->systems[system] <= 0)
            continue;
        const bool wasWorking = SystemWorking(ship, system);
        const int32_t absorbed = amount < ship->systems[system] ? amount : ship->systems[system];
        ship->systems[system] -= absorbed;
        amount -= absorbed;
        if (!SystemWorking(ship, system)) {
            LoseSystem(ship, system);
            // Said once, when it stops working; a system already out says
            // nothing more until it has been mended and fails again.
            if (wasWorking && ship == PlayerShip)
                ReportFailure(system);
        }
    }
    StartOrHastenBreakup(ship);
}

void UpdateBreakup(Ship* ship)
{
    if (!ship)
        return;
    ship->leader = nullptr;
    const SpriteCentre c = CentreOf(ship);
    const int r = rand() % 100;
    if (r >= 96) {
        AddJitteredExplosion(c, EXPLOSION_MEDIUM);
        SoundSystem::Play(SOUND_HIT);
    } else if (r >= 90) {
        AddJitteredExplosion(c, EXPLOSION_SMALL);
        SoundSystem::Play(SOUND_HIT);
    }
    DriftBreakingShip(ship);
    // The final blast goes where the ship was this frame, before its drift.
    if (GameClock.now - ship->breakupTime > BREAKUP_DELAY_MS + r)
        FinalBlast(ship, c);
}

Explosion* AddExplosion(double x, double y, int32_t size)
{
    const ExplosionCell& cell = CellFor(size);
    const int32_t rowOffset = (rand() % EXPLOSION_VARIANTS) * (cell.size + 1);
    Explosion* ex = new Explosion();
    ex->x = x;
    ex->y = y;
    ex->size = cell.size;
    ex->srcX1 = cell.x1;
    ex->srcX2 = cell.x1 + cell.size;
    ex->srcY1 = cell.y1 + rowOffset;
    ex->srcY2 = ex->srcY1 + cell.size;
    ex->alive = 1;
    ex->frame = 1;
    ex->stepTime = GameClock.now;
    ex->next = ExplosionList;
    ExplosionList = ex;
    DropBeyond(ExplosionList, EXPLOSION_LIST_LIMIT, [](Explosion* oldest) { delete oldest; });
    return ex;
}

void AddHitExplosion(double x, double y)
{
    const int jx = rand() % 6 - 3;
    const int jy = rand() % 6 - 3;
    AddExplosion(x - HIT_JITTER_OFFSET + jx, y - HIT_JITTER_OFFSET + jy, EXPLOSION_SMALL);
    SoundSystem::Play(SOUND_HIT);
}

void UpdateExplosions()
{
    for (Explosion* ex = ExplosionList; ex; ex = ex->next) {
        if (GameClock.now - ex->stepTime > EXPLOSION_STEP_MS) {
            ex->frame += 1;
            ex->stepTime = GameClock.now;
            ex->srcX1 += ex->size + 1;
            ex->srcX2 += ex->size + 1;
        }
        if (ex->frame > EXPLOSION_FRAMES)
            ex->alive = 0;
    }
    Explosion** link = &ExplosionList;
    while (*link) {
        Explosion* ex = *link;
        if (ex->alive == 0) {
            *link = ex->next;
            delete ex;
        } else {
            link = &ex->next;
        }
    }
}

void ResetExplosions()
{
    while (ExplosionList) {
        Explosion* next = ExplosionList->next;
        delete ExplosionList;
        ExplosionList = next;
    }
}
