// The deck-map screen on the real ship map: one full pass of it (doors, node
// tiles, the view, clearing, movement with Up held) and the start-up load of
// both real maps. Compare the pass with BM_BareFrame of the same run.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "deckmap/deck_map_screen.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "space/star_system.h"

namespace {

void SetUpWorld()
{
    ResetCrew();
    ResetDeckMaps();
    ResetStarSystem();
    LoadStarSystem();
    SetUpDeckMaps();
}

// TAM RIVEK on the bridge, Up and Left held so that every pass steps and turns
// in place-ish circles; the clock moves 16 ms per pass so every step is taken.
void BM_DeckMapPass(benchmark::State& state)
{
    StartBenchEngine();
    SetUpWorld();
    UseManualClock(1000000, 0);
    UseScriptedKeys();
    PressKey(VKEY_UP);
    PressKey(VKEY_LEFT);
    for (auto _ : state) {
        AdvanceManualClock(16);
        ReadGameClock();
        RunDeckMapScreen();
    }
    ReleaseAllKeys();
    UseWindowKeys();
    UseSystemClock();
}
BENCHMARK(BM_DeckMapPass);

// Both real maps: the deck with SetUpDeckMaps, then the planet as the
// teleport would load it.
void BM_SetUpDeckMaps(benchmark::State& state)
{
    StartBenchEngine();
    ResetStarSystem();
    LoadStarSystem();
    for (auto _ : state) {
        ResetCrew();
        ResetDeckMaps();
        SetUpDeckMaps();
        CurrentMap = &DeckMaps[MAP_SLOT_PLANET];
        LoadDeckMap(MAP_SLOT_PLANET);
    }
}
BENCHMARK(BM_SetUpDeckMaps)->Unit(benchmark::kMillisecond);

}  // namespace
