// Frame costs of the engine: the bare frame every ratio is measured against,
// the title-menu frame, one 60-character line of text, and loading the image
// set.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/text.h"
#include "screens/title_menu.h"

namespace {

void BM_BareFrame(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state) {
        ClearBackBuffer();
        PresentFrame();
    }
}
BENCHMARK(BM_BareFrame);

void BM_TitleMenuFrame(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state)
        DrawTitleMenu();
}
BENCHMARK(BM_TitleMenuFrame);

void BM_DrawText60(benchmark::State& state)
{
    StartBenchEngine();
    const char* line = "SHIP STATUS: HULL 50 FORCEWALL 20 CONTROL 20 WARP DRIVE 2 OK";
    static_assert(sizeof("SHIP STATUS: HULL 50 FORCEWALL 20 CONTROL 20 WARP DRIVE 2 OK") - 1 == 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawText(line, 10, 300, 0, 0, ALIGN_LEFT, 2));
}
BENCHMARK(BM_DrawText60);

void BM_LoadImageSet(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state)
        LoadImageSet();
}
BENCHMARK(BM_LoadImageSet)->Unit(benchmark::kMillisecond);

}  // namespace
