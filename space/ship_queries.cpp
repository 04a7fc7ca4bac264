/*
 * Answers read-only questions about a ship, with false or 0 for a null one.
 */
#include "space/ship_queries.h"

bool SystemWorking(const Ship* ship, int index)
{
    if (!ship || index < 0 || index >= SHIP_SYSTEM_COUNT)
        return false;
    // The half rounds down: a maximum of 15 gives 7, so 7 still works and 6 does not.
    return ship->systems[index] >= (ship->systemMax[index] >> 1);
}

int32_t TotalEnergy(const Ship* ship)
{
    if (!ship)
        return 0;
    int64_t sum = 0;
    for (int b = 0; b < SHIP_BANK_COUNT; ++b)
        if (ship->systemMax[SYSTEM_ENERGY_BANK_1 + b] != -1)
            sum += ship->banks[b];
    return static_cast<int32_t>(sum);
}
