// Damage to ship systems, the break-up of a ship whose hull is gone, and the
// explosions: heap records owned by ExplosionList (newest first), stepped
// through six cells of the explosion sheet and freed when done.
#pragma once

#include <cstdint>

#include "engine/sheet_geometry.h"

struct Ship;

struct Explosion {
    double x = 0.0;
    double y = 0.0;
    int32_t srcX1 = 0;  // current cell on the explosion sheet
    int32_t srcY1 = 0;
    int32_t srcX2 = 0;
    int32_t srcY2 = 0;
    int32_t size = 0;   // ExplosionSize
    int32_t alive = 0;  // 1 while animating, 0 when done
    int32_t frame = 0;  // 1..6 while shown
    int64_t stepTime = 0;
    Explosion* next = nullptr;
};

extern Explosion* ExplosionList;

// The longest explosion list a saved game holds; a new explosion past it
// drops the oldest, so the running game never holds what its save reader
// would refuse.
constexpr int32_t EXPLOSION_LIST_LIMIT = 4096;

// The cell sizes of the explosion sheet (engine/sheet_geometry.h).
enum ExplosionSize {
    EXPLOSION_SMALL = EXPLOSION_SMALL_SIZE,
    EXPLOSION_MEDIUM = EXPLOSION_MEDIUM_SIZE,
    EXPLOSION_LARGE = EXPLOSION_LARGE_SIZE,
};
constexpr int64_t BREAKUP_DELAY_MS = 5000;
constexpr int64_t BREAKUP_HASTEN_MS = 25;

// The system a hit lands on for r = 0..99, from the hit table of the kind's
// row (space/ship_kind.h); -1 when r is outside 0..99.
int HitTableSystem(int32_t kind, int r);

// Lowers randomly picked systems by amount, carrying what a system cannot
// absorb to the next pick, with the consequences of a system that stops
// working; then starts or hastens the break-up when the hull is gone. A
// system of the player's ship that stops working under the hit is reported
// once ("CONTROL FAILED") by the ship computer through the message list.
void DamageShip(Ship* ship, int32_t amount);
// One frame of a ship in ModeBreakingUp: drifting, random explosions, and the
// final blast that marks it ModeRemoved.
void UpdateBreakup(Ship* ship);
// Pushes an explosion of the given size at (x, y) with a random cell row;
// returns it.
Explosion* AddExplosion(double x, double y, int32_t size);
// The small explosion and hit sound a projectile leaves where it hits.
void AddHitExplosion(double x, double y);
void UpdateExplosions();
void ResetExplosions();
