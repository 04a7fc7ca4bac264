// Ship energy: the only way energy enters or leaves the ten banks, and the
// per-frame upkeep (detector and force-wall drain, solar charge, the cuts the
// player's ship takes as it runs low) and auto-repair tick.
#pragma once

#include <cstdint>

struct Ship;

// The system the crew asked to be repaired first; -1 none. The status console
// writes it; the repair tick clears it when done or when it cannot be mended.
extern int32_t RepairTarget;

constexpr int64_t REPAIR_INTERVAL_MS = 5000;
constexpr int32_t REPAIR_COST = 1000;
constexpr int32_t REPAIR_MIN_ENERGY = 5000;

// Positive: charge banks 1..10 in order, each up to its maximum, skipping
// absent and broken banks. Negative: drain bank 1 first whatever its
// condition, then the working banks in order. What cannot be placed or paid is
// dropped; no bank leaves 0..bankMax.
void ChangeEnergy(Ship* ship, int32_t amount);
// Upkeep and repair tick of one ship, once per frame after MoveShip.
void RunEnergyTick(Ship* ship);
void ResetEnergy();
