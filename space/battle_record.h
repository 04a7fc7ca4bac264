// What the battle has come to so far, as the end screen reports it: the game
// time played, the hostile ships destroyed and the hits the Kalveron took.
// The space simulation counts the ships and the hits where they happen; the
// main loop counts the time. Part of the running game: reset with it, kept in
// its save.
#pragma once

#include <cstdint>

struct Ship;

struct BattleRecord {
    int64_t playTimeMs = 0;         // game time of the passes that were play
    int32_t hostilesDestroyed = 0;  // hostile ships broken up and removed
    int32_t hitsTaken = 0;          // hits on the player's ship
};

extern BattleRecord Battle;

void ResetBattleRecord();

// Systems of the ship that are there and working (SystemWorking), counted
// over all SHIP_SYSTEM_COUNT of them as the status console shows them.
int WorkingSystemCount(const Ship* ship);
// Hostile ships still in ShipList, breaking up ones included.
int HostileShipsLeft();
