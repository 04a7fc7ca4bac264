/*
 * Keeps the battle's running totals in one global record; the cap on kills is worked out afresh
 * from ShipList at each count.
 */
#include "space/battle_record.h"

#include <cstdint>

#include "space/ship_records.h"
#include "space/ship_queries.h"
#include "space/star_system.h"

BattleRecord Battle;

void ResetBattleRecord() { Battle = BattleRecord(); }

int WorkingSystemCount(const Ship* ship)
{
    if (!ship)
        return 0;
    int working = 0;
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

void AddPlayTime(int64_t ms)
{
    if (ms <= 0)
        return;
    // Compares ms with the room left instead of adding first, so a huge ms cannot overflow the
    // sum.
    Battle.playTimeMs = ms >= PLAY_TIME_LIMIT_MS - Battle.playTimeMs ? PLAY_TIME_LIMIT_MS : Battle.playTimeMs + ms;
}

void CountHitTaken()
{
    if (Battle.hitsTaken < INT32_MAX)
        ++Battle.hitsTaken;
}

int32_t HostilesDestroyedLimit()
{
    int left = HostileShipsLeft();
    return left >= HOSTILE_SHIP_COUNT ? 0 : HOSTILE_SHIP_COUNT - left;
}

void CountHostileDestroyed()
{
    // The destroyed ship must already be unlinked: were the first one still listed, the limit
    // would be 0 and its loss would go uncounted.
    if (Battle.hostilesDestroyed < HostilesDestroyedLimit())
        ++Battle.hostilesDestroyed;
}
