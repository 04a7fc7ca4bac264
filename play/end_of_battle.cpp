#include "play/end_of_battle.h"

#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "play/game_state.h"
#include "screens/end_screen.h"
#include "space/adrift.h"
#include "space/battle_record.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/ship_records.h"
#include "space/star_system.h"

namespace {

BattleOutcome Outcome = BATTLE_GOING_ON;

// The Kalveron's final blast, from the pass it was first seen removed: its
// large explosion is the newest large one then (only a final blast makes
// them), and all the blast's explosions, made in one pass, end in one pass.
struct KalveronEnd {
    bool lost = false;       // the ship has been removed once; it stays lost
    bool blastFound = false;
    double blastX = 0.0;
    double blastY = 0.0;
};
KalveronEnd Kalveron;

// The play clock moves only while the game is played, so its every step
// is play.
void CountPlayTime()
{
    AddPlayTime(GameClock.delta);  // stops at the record's limit, never wraps
}

bool BlastStillShowing()
{
    if (!Kalveron.blastFound) {
        for (const Explosion* e = ExplosionList; e; e = e->next) {
            if (e->size == EXPLOSION_LARGE && e->alive) {
                Kalveron.blastX = e->x;
                Kalveron.blastY = e->y;
                Kalveron.blastFound = true;
                break;
            }
        }
        if (!Kalveron.blastFound)
            return false;
    }
    for (const Explosion* e = ExplosionList; e; e = e->next)
        if (e->size == EXPLOSION_LARGE && e->alive && e->x == Kalveron.blastX && e->y == Kalveron.blastY)
            return true;
    return false;
}

bool KalveronLostAndBlastPlayed()
{
    if (PlayerShip->mode == ModeRemoved)
        Kalveron.lost = true;
    return Kalveron.lost && !BlastStillShowing();
}

// The Kalveron still flying and every hostile removed after at least one
// was destroyed (a system that never had any is no battle to win).
bool EveryHostileDestroyed()
{
    return !Kalveron.lost && PlayerShip->mode != ModeBreakingUp && Battle.hostilesDestroyed > 0 &&
           HostileShipsLeft() == 0;
}

// A lost battle's cause: the break-up, or a battle beyond change
// (space/adrift.h).
void EndBattle(BattleOutcome outcome, BattleStandstill standstill = BATTLE_CAN_CHANGE)
{
    Outcome = outcome;
    WriteLog(outcome == BATTLE_WON                      ? "The battle is won: no hostile ship is left"
             : standstill == BATTLE_ADRIFT              ? "The battle is lost: the Kalveron is adrift and no ship can reach her"
             : standstill == BATTLE_HOSTILES_GONE       ? "The battle is lost: every hostile left flies off for good, "
                                                          "beyond the Kalveron's reach"
                                                        : "The battle is lost: the Kalveron has broken up",
             0);
    EndScreenFigures figures;
    figures.won = outcome == BATTLE_WON;
    figures.adrift = standstill == BATTLE_ADRIFT;
    figures.hostilesGone = standstill == BATTLE_HOSTILES_GONE;
    figures.playTimeMs = Battle.playTimeMs;
    figures.hostilesDestroyed = Battle.hostilesDestroyed;
    figures.hitsTaken = Battle.hitsTaken;
    figures.systemsWorking = WorkingSystemCount(PlayerShip);
    ShowEndScreen(figures);
    GameState = STATE_END_SCREEN;
}

}  // namespace

BattleOutcome CurrentBattleOutcome() { return Outcome; }

bool CheckEndOfBattle()
{
    if (Outcome != BATTLE_GOING_ON || !PlayerShip)
        return false;
    CountPlayTime();
    if (KalveronLostAndBlastPlayed())
        EndBattle(BATTLE_LOST);
    else if (EveryHostileDestroyed())
        EndBattle(BATTLE_WON);
    else if (BattleStandstill standstill = BattleBeyondChange())
        EndBattle(BATTLE_LOST, standstill);
    return Outcome != BATTLE_GOING_ON;
}

void ResetEndOfBattle()
{
    Outcome = BATTLE_GOING_ON;
    Kalveron = KalveronEnd();
    ResetBattleRecord();
    ResetBattleDifficulty();
    ResetEndScreen();
}
