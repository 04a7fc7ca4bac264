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

// The most play time the record holds: a hundred years. The count stops
// there rather than wrap, and a save beyond it is damaged.
constexpr int64_t PLAY_TIME_LIMIT_MS = 36525LL * 24 * 3600 * 1000;  // 36525 days

// The counters only ever grow through these, which stop at what a saved
// game may hold (saturating, never wrapping), so the game never saves a
// record its own reader refuses.
// Adds a pass's play time (a negative one adds nothing), up to PLAY_TIME_LIMIT_MS.
void AddPlayTime(int64_t ms);
// One more hit on the player's ship, up to INT32_MAX.
void CountHitTaken();
// One more hostile ship destroyed, called once it is out of ShipList; never
// above HostilesDestroyedLimit.
void CountHostileDestroyed();
// The most hostile ships that can have been destroyed with the ships now in
// ShipList: those of the game's start (HOSTILE_SHIP_COUNT) not still there.
int32_t HostilesDestroyedLimit();

// Systems of the ship that are there and working (SystemWorking), counted
// over all SHIP_SYSTEM_COUNT of them as the status console shows them.
int WorkingSystemCount(const Ship* ship);
// Hostile ships still in ShipList, breaking up ones included.
int HostileShipsLeft();
