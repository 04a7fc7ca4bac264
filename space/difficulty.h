// How hard the battle is. A level changes only what a player would call the
// battle's difficulty: the damage a hit does to the Kalveron, how far the
// hostiles see, how quickly their weapons charge again, how quickly the auto
// repair mends, and whether the space view marks the bearing of the nearest
// hostile. CLASSIC plays the original rules, the hull that a hit past zero
// refills among them; every other level breaks the Kalveron up when its hull
// reaches zero or below, as any other ship.
//
// BattleDifficulty is the level of the battle being played: set when a battle
// starts, saved with it, back at the default with ResetBattleDifficulty.
#pragma once

#include <cstdint>

class SaveWriter;
class SaveReader;

enum DifficultyLevel : int32_t {
    DIFFICULTY_CLASSIC = 0,
    DIFFICULTY_EASY = 1,
    DIFFICULTY_NORMAL = 2,
    DIFFICULTY_HARD = 3,
    DIFFICULTY_LEVEL_COUNT = 4,
};

constexpr DifficultyLevel DEFAULT_DIFFICULTY = DIFFICULTY_NORMAL;

struct DifficultyRow {
    const char* name;              // as the settings file and the options row write it
    bool classicHull;              // a hit past zero refills the Kalveron's hull
    int32_t damagePercent;         // of each hit's damage that reaches the Kalveron
    int32_t sightPercent;          // of the detector square a hostile sweeps
    int32_t rechargePercent;       // of a hostile weapon's charging time
    int64_t repairIntervalMs;      // between two repair ticks of the Kalveron
    bool bearingMarker;            // the space view marks the nearest hostile's bearing
    bool strandedHostilesStop;     // a hostile that can no longer see or steer stops, unless attacking
};

extern DifficultyLevel BattleDifficulty;

// The row of a level; a value outside the table reads as the default's row.
const DifficultyRow& DifficultyOf(int32_t level);
inline const DifficultyRow& CurrentDifficulty() { return DifficultyOf(BattleDifficulty); }

// The level a name stands for (exact, upper case: "CLASSIC", "EASY",
// "NORMAL", "HARD"); false, with level untouched, for any other text.
bool DifficultyFromName(const char* name, DifficultyLevel& level);

// Sets the level of the battle; a value outside the table sets the default.
void SetBattleDifficulty(int32_t level);
void ResetBattleDifficulty();

// What a level does to numbers of the rules, for the callers that apply it.
int32_t KalveronDamage(int32_t amount);      // the damage a hit does to the Kalveron
int64_t HostileChargeDelay(int64_t delayMs);  // a hostile weapon's charging time
int64_t KalveronRepairInterval();             // ms between the Kalveron's repair ticks
double HostileSweepHalfCells();               // half the side of a hostile's swept square, in cells

// The difficulty's part of a saved battle: the level as one int32.
void SaveDifficulty(SaveWriter& w);
bool LoadSavedDifficulty(SaveReader& r);
