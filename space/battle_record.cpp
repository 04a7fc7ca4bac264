/*
 * Holds the one global battle record and counts working systems and remaining ships afresh at each
 * call.
 */
#include "space/battle_record.h"

#include "space/ship_queries.h"
#include "space/star_system.h"

BattleRecord Battle;

void ResetBattleRecord() { Battle = BattleRecord(); }

int WorkingSystemCount(const Ship* ship)
{
    if (!ship)
        return 0;
    int working = 0;
    // A systemMax of -1 rules the system out before SystemWorking is asked.
    for (int j = 0; j < SHIP_SYSTEM_COUNT; ++j)
        if (ship->systemMax[j] != -1 && SystemWorking(ship, j))
            ++working;
    return working;
}

int HostileShipsLeft()
{
    int left = 0;
    for (const Ship* s = ShipList; s; s = s->next)
        if (s != PlayerShip)
            ++left;
    return left;
}
