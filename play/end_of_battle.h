// The end of the battle: won when every hostile ship has broken up and been
// removed, lost when the Kalveron has broken up and the explosions of its
// final blast have played, or when the battle can no longer change
// (space/adrift.h). The main loop asks once per pass, after the space
// simulation; at the end the end screen takes over, the simulation stops
// and the main loop removes the saved game (a finished game is not resumed).
#pragma once

enum BattleOutcome {
    BATTLE_GOING_ON = 0,
    BATTLE_WON = 1,
    BATTLE_LOST = 2,
};

BattleOutcome CurrentBattleOutcome();
inline bool BattleOver() { return CurrentBattleOutcome() != BATTLE_GOING_ON; }

// Once per main-loop pass, after the space simulation: counts the pass's
// play time and, when the battle has just ended, switches to the end screen
// and answers true (only in that pass). Nothing once the battle is over.
bool CheckEndOfBattle();

// The battle going on again, its counters at 0, the end screen forgotten.
void ResetEndOfBattle();
