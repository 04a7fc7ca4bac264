// Questions asked of a ship by every part of the game: does a system work,
// how much energy does it hold, what the crew call a system.
#pragma once

#include <cstdint>

#include "space/ship_records.h"

// systems[index] >= systemMax[index] >> 1; false for a null ship or an index
// outside 0..28. An absent system (-1 of -1) counts as working.
bool SystemWorking(const Ship* ship, int index);
// Sum of the charges of the banks that exist (systemMax not -1), whatever
// their condition.
int32_t TotalEnergy(const Ship* ship);
// The name of a system as the crew know it ("CONTROL", "ENERGY BANK 3"), for
// any index 0..28; empty outside.
const char* SystemName(int system);
