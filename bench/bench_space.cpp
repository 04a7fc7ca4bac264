// The busy space view: every hostile ship, 20 plasma bolts, 5 blaster beams
// and 30 explosions in view of the player's ship. One frame of the view as
// the main loop draws it, and one step of the space simulation over the same
// scene. Compare both with BM_BareFrame of the same run.
#include <benchmark/benchmark.h>

#include "app/main_loop.h"
#include "app/reset_game.h"
#include "bench_support.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "play/new_game.h"
#include "space/damage.h"
#include "space/space_view.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

// Puts every ship, projectile and explosion back where the scene starts.
void BuildBusyScene()
{
    ResetExplosions();
    ResetWeapons();
    GameClock.now = BUSY_NOW;
    GameClock.delta = 16;
    PlayerShip->x = 1000;
    PlayerShip->y = 9000;
    Ship* hostiles[HOSTILE_SHIP_COUNT] = {};
    int n = PlaceBusyHostiles(hostiles);
    // Hits of earlier rounds are mended, so no ship breaks up over the run.
    for (Ship* s = ShipList; s; s = s->next) {
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
            s->systems[i] = s->systemMax[i];
        for (int b = 0; b < SHIP_BANK_COUNT; ++b)
            s->banks[b] = s->bankMax[b];
    }
    AddBusyProjectiles(hostiles, n, false);
}

void StartSpaceBench()
{
    StartBenchEngine();
    ResetGame();
    LogEnabled = false;  // as the bench engine set it: no log writes while timing
    LoadStarSystem();
    BuildBusyScene();
}

void BM_SpaceViewBusyFrame(benchmark::State& state)
{
    StartSpaceBench();
    for (auto _ : state)
        DrawSpaceView();
    ResetGame();
}
BENCHMARK(BM_SpaceViewBusyFrame);

// The busy frame with every ship turning a degree each frame, so no rotated
// sprite can come from the rotation cache: what a frame costs while the
// whole fleet turns.
void BM_SpaceViewBusyTurningFrame(benchmark::State& state)
{
    StartSpaceBench();
    for (auto _ : state) {
        for (Ship* s = ShipList; s; s = s->next)
            s->heading = (s->heading + 1) % 360;
        DrawSpaceView();
    }
    ResetGame();
}
BENCHMARK(BM_SpaceViewBusyTurningFrame);

// Each step advances the clock by 16 ms; the scene is rebuilt (untimed)
// every 16 steps, before the bolts have flown out of it or the explosions
// burnt out.
void BM_SpaceSimulationBusyStep(benchmark::State& state)
{
    StartSpaceBench();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 16 == 0) {
            state.PauseTiming();
            BuildBusyScene();
            state.ResumeTiming();
        }
        GameClock.now += 16;
        StepSpaceSimulation();
    }
    ResetGame();
}
BENCHMARK(BM_SpaceSimulationBusyStep);

}  // namespace
