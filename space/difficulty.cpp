#include "space/difficulty.h"

#include <cstring>

#include "engine/save_io.h"

DifficultyLevel BattleDifficulty = DEFAULT_DIFFICULTY;

namespace {

// CLASSIC is the original game; the others were set from the automated
// pilot's battles (bench/balance/balance_main.cpp). NORMAL's hostiles see
// about a third as far and no marker shows the way to them: they come a
// group at a time and have to be looked for, which makes the battle last;
// against EASY their hits do much more, their weapons charge sooner and
// the repairs come more slowly, so about one battle in four is lost.
const DifficultyRow LEVELS[DIFFICULTY_LEVEL_COUNT] = {
    {"CLASSIC", true, 100, 100, 100, 5000, false, false},
    {"EASY", false, 40, 50, 250, 1500, true, true},
    {"NORMAL", false, 70, 34, 200, 4000, false, true},
    {"HARD", false, 85, 90, 125, 4000, true, true},
};

constexpr double SWEEP_HALF_CELLS = 50.0;

}  // namespace

const DifficultyRow& DifficultyOf(int32_t level)
{
    return level >= 0 && level < DIFFICULTY_LEVEL_COUNT ? LEVELS[level] : LEVELS[DEFAULT_DIFFICULTY];
}

bool DifficultyFromName(const char* name, DifficultyLevel& level)
{
    if (!name)
        return false;
    for (int i = 0; i < DIFFICULTY_LEVEL_COUNT; ++i) {
        if (std::strcmp(name, LEVELS[i].name) == 0) {
            level = static_cast<DifficultyLevel>(i);
            return true;
        }
    }
    return false;
}

void SetBattleDifficulty(int32_t level)
{
    BattleDifficulty =
        level >= 0 && level < DIFFICULTY_LEVEL_COUNT ? static_cast<DifficultyLevel>(level) : DEFAULT_DIFFICULTY;
}

void ResetBattleDifficulty() { BattleDifficulty = DEFAULT_DIFFICULTY; }

int32_t KalveronDamage(int32_t amount)
{
    if (amount <= 0)
        return amount;
    // Rounded to the nearest point, but a hit that does damage at all does at
    // least one.
    const int64_t scaled = (static_cast<int64_t>(amount) * CurrentDifficulty().damagePercent + 50) / 100;
    return scaled < 1 ? 1 : static_cast<int32_t>(scaled);
}

int64_t HostileChargeDelay(int64_t delayMs) { return delayMs * CurrentDifficulty().rechargePercent / 100; }

int64_t KalveronRepairInterval() { return CurrentDifficulty().repairIntervalMs; }

double HostileSweepHalfCells() { return SWEEP_HALF_CELLS * CurrentDifficulty().sightPercent / 100.0; }

void SaveDifficulty(SaveWriter& w) { w.I32(BattleDifficulty); }

bool LoadSavedDifficulty(SaveReader& r)
{
    int32_t level = DEFAULT_DIFFICULTY;
    if (!r.Range(level, 0, DIFFICULTY_LEVEL_COUNT - 1, "the difficulty"))
        return false;
    BattleDifficulty = static_cast<DifficultyLevel>(level);
    return true;
}
