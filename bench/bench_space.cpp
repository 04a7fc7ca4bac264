// The busy space view: every hostile ship, 20 plasma bolts, 5 blaster beams
// and 30 explosions in view of the player's ship. One frame of the view as
// the main loop draws it, and one step of the space simulation over the same
// scene. Compare both with BM_BareFrame of the same run.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/main_loop.h"
#include "core/new_game.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "space/damage.h"
#include "space/space_view.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

constexpr int BUSY_BOLTS = 20;
constexpr int BUSY_BEAMS = 5;
constexpr int BUSY_EXPLOSIONS = 30;
constexpr int64_t BUSY_NOW = 5000000;

// Puts every ship, projectile and explosion back where the scene starts.
void BuildBusyScene()
{
    ResetExplosions();
    ResetWeapons();
    GameClock.now = BUSY_NOW;
    GameClock.delta = 16;
    Ship* player = PlayerShip;
    player->x = 1000;
    player->y = 9000;
    Ship* hostiles[HOSTILE_SHIP_COUNT] = {};
    int n = 0;
    for (Ship* s = ShipList; s; s = s->next) {
        if (s == player || n == HOSTILE_SHIP_COUNT)
            continue;
        s->x = player->x - 340 + (n % 4) * 220;
        s->y = player->y - 220 + (n / 4) * 200;
        s->mode = ModeAttacking;
        hostiles[n++] = s;
    }
    // Hits of earlier rounds are mended, so no ship breaks up over the run.
    for (Ship* s = ShipList; s; s = s->next) {
        for (int i = 0; i < SHIP_SYSTEM_COUNT; ++i)
            s->systems[i] = s->systemMax[i];
        for (int b = 0; b < SHIP_BANK_COUNT; ++b)
            s->banks[b] = s->bankMax[b];
    }
    for (int i = 0; i < BUSY_BOLTS; ++i) {
        Bolt* b = new Bolt();
        b->x = player->x - 380 + 38 * i;
        b->y = player->y + 100 + (i % 5) * 30;
        b->speed = 6.0f;
        b->fireTime = BUSY_NOW;
        b->state = 1;
        b->direction = (i * 18) % 360;
        b->target = player;
        b->owner = hostiles[i % n];
        b->next = BoltList;
        BoltList = b;
    }
    for (int i = 0; i < BUSY_BEAMS; ++i) {
        Beam* b = new Beam();
        b->tailX = player->x - 300 + 120 * i;
        b->tailY = player->y - 280;
        b->headX = b->tailX + 60;
        b->headY = b->tailY + 20;
        b->speed = 10.0f;
        b->fireTime = BUSY_NOW;
        b->state = BeamFlying;
        b->direction = 340;
        b->owner = hostiles[i % n];
        b->next = BeamList;
        BeamList = b;
    }
    const int32_t sizes[3] = {EXPLOSION_SMALL, EXPLOSION_MEDIUM, EXPLOSION_LARGE};
    for (int i = 0; i < BUSY_EXPLOSIONS; ++i)
        AddExplosion(player->x - 390 + 26 * i, player->y - 150 + (i % 6) * 50, sizes[i % 3]);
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
