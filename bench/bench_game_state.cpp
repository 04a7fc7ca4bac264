// Start-up loading of the game world and the character-sheet frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "screens/character_sheet.h"
#include "space/star_system.h"

namespace {

// LoadStarSystem and SetUpDeckMaps read the real files of the game directory.
void BM_LoadStarSystemAndDeckMaps(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state) {
        ResetCrew();
        ResetDeckMaps();
        ResetStarSystem();
        LoadStarSystem();
        SetUpDeckMaps();
    }
}
BENCHMARK(BM_LoadStarSystemAndDeckMaps)->Unit(benchmark::kMillisecond);

void BM_CharacterSheetFrame(benchmark::State& state)
{
    StartBenchEngine();
    ResetCrew();
    ResetDeckMaps();
    ResetStarSystem();
    LoadStarSystem();
    SetUpDeckMaps();
    for (auto _ : state)
        DrawCharacterSheet();
}
BENCHMARK(BM_CharacterSheetFrame);

}  // namespace
