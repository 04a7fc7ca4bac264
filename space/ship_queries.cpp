/*
 * Answers read-only questions about a ship's systems and banks, with guards that turn bad
 * arguments into false, zero or empty text.
 */
#include "space/ship_queries.h"

namespace {

// Entries must stay in ShipSystem order; a forgotten one compiles and leaves a null pointer at the
// end.
const char* const SYSTEM_NAMES[SHIP_SYSTEM_COUNT] = {
    "ENERGY BANK 1", "ENERGY BANK 2", "ENERGY BANK 3", "ENERGY BANK 4", "ENERGY BANK 5",
    "ENERGY BANK 6", "ENERGY BANK 7", "ENERGY BANK 8", "ENERGY BANK 9", "ENERGY BANK 10",
    "HULL", "FORCEWALL", "CONTROL", "WARP DRIVE", "COMPUTER",
    "LIFE SUPPORT", "AUTO REPAIR", "DETECTOR 1", "DETECTOR 2", "DETECTOR 3",
    "DETECTOR 4", "HULL SENSOR", "COMMUNICATION", "TELEPORT", "WEAPON 1",
    "WEAPON 2", "WEAPON 3", "WEAPON 4", "WEAPON 5",
};

}  // namespace

bool SystemWorking(const Ship* ship, int index)
{
    if (!ship || index < 0 || index >= SHIP_SYSTEM_COUNT)
        return false;
    // A maximum of 5 needs 2; the shift keeps -1 at -1, where dividing by 2 would give 0.
    return ship->systems[index] >= (ship->systemMax[index] >> 1);
}

int32_t TotalEnergy(const Ship* ship)
{
    if (!ship)
        return 0;
    // Summing in 64 bits keeps ten int32_t charges from overflowing midway.
    int64_t sum = 0;
    for (int b = 0; b < SHIP_BANK_COUNT; ++b)
        if (ship->systemMax[SYSTEM_ENERGY_BANK_1 + b] != -1)
            sum += ship->banks[b];
    return static_cast<int32_t>(sum);
}

const char* SystemName(int system)
{
    return system >= 0 && system < SHIP_SYSTEM_COUNT ? SYSTEM_NAMES[system] : "";
}
