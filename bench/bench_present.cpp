// The presentation of one frame on the path the game takes without a GPU
// (Xvfb, virtual machines): the game's own scalers alone, and the whole
// present into a real window surface at 1x, 2x and the 1.8x fit of a
// 1920 x 1080 fullscreen. Compare with BM_BareFrame, today's plain copy of
// the back buffer to a screen bitmap, and each scaler with BM_WriteFrame of
// its size, the least its writes can cost; the window cases need a display
// (DISPLAY set) and are skipped without one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <SDL2/SDL_error.h>

#include <cstdlib>
#include <emmintrin.h>
#include <string>
#include <vector>

#include "platform/present_scale.h"
#include "platform/window.h"

namespace {

constexpr int W = 800, H = 600;

std::vector<uint32_t> Picture()
{
    std::vector<uint32_t> p(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return p;
}

void BM_ScaleWhole(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    std::vector<uint32_t> src = Picture();
    std::vector<uint32_t> dst(static_cast<size_t>(W) * k * H * k);
    for (auto _ : state) {
        ScaleWhole(src.data(), W, W, H, k, dst.data(), W * k);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_ScaleWhole)->Arg(1)->Arg(2);

// The floor under a present of width x (width * 3 / 4) pixels on this
// machine: only writing them, with the same cache-bypassing stores the
// scalers use, and reading nothing. No scale costs less than its own writes.
// Arg: the width (1600: the 2x window; 1440, 1920, 2880: the fits of 1920 x
// 1080, 2560 x 1440 and 3840 x 2160 fullscreen).
void BM_WriteFrame(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    std::vector<uint32_t> dst(static_cast<size_t>(width) * (width * 3 / 4));
    uint32_t colour = 0xff000000u;
    for (auto _ : state) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(colour++));
        for (size_t i = 0; i + 4 <= dst.size(); i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst.data() + i), v);
        _mm_sfence();
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_WriteFrame)->Arg(1440)->Arg(1600)->Arg(1920)->Arg(2880);

// The fractional fit's scaler. Args: the fit's width, as for BM_WriteFrame,
// and the vector units (0 none, 1 SSE2, 2 AVX2; the game takes the widest
// the processor has).
void BM_ScaleSharpBilinearFit(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    const ScalerUnits units = static_cast<ScalerUnits>(state.range(1));
    if (!ScalerUnitsHere(units)) {
        state.SkipWithError("these vector units are not here");
        return;
    }
    std::vector<uint32_t> src = Picture();
    SharpBilinearPlan plan;
    plan.Build(W, H, width, height, units);
    std::vector<uint32_t> dst(static_cast<size_t>(width) * height);
    for (auto _ : state) {
        plan.Scale(src.data(), W, dst.data(), width);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_ScaleSharpBilinearFit)->ArgsProduct({{1440, 1920, 2880}, {0, 1, 2}});

// What finding the changed rows of a frame costs (PictureChanges), the
// present's one cost beyond the scale when every row changed. Arg: 0 the same
// picture again (every row compared whole), 1 every row changed (the
// comparison stops early, the rows are kept).
void BM_FindChangedRows(benchmark::State& state)
{
    const bool moving = state.range(0) != 0;
    std::vector<uint32_t> frames[2] = {Picture(), Picture()};
    for (uint32_t& p : frames[1])
        p ^= 0x00010101u;
    PictureChanges changes;
    changes.Reset(W, H);
    int first, last, frame = 0;
    for (auto _ : state) {
        frame ^= moving ? 1 : 0;
        benchmark::DoNotOptimize(changes.Find(frames[frame].data(), W, &first, &last));
    }
}
BENCHMARK(BM_FindChangedRows)->Arg(0)->Arg(1);

// Args: the window's width in pixels (800, 1600, or 1440 for the 1.8 fit),
// and 1 for a moving picture (every row of every frame different, as when the
// stars scroll), 0 for a still one (nothing is scaled or put again).
void BM_PresentToWindow(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    WindowRequest request;
    request.title = "Vantrell present benchmark";
    request.scale = 1;
    request.renderer = RENDERER_SOFTWARE;
    if (!OpenGameWindow(request)) {
        static std::string why;
        why = std::string("no window: ") + SDL_GetError();
        state.SkipWithError(why.c_str());
        return;
    }
    ResizeGameWindow(width, width * 3 / 4);
    const bool moving = state.range(1) != 0;
    std::vector<uint32_t> frames[2] = {Picture(), Picture()};
    for (uint32_t& p : frames[1])
        p ^= 0x00010101u;
    for (int i = 0; i < 10; ++i)  // the new size settles in
        PresentPicture(frames[0].data(), W);
    int frame = 0;
    for (auto _ : state) {
        frame ^= moving ? 1 : 0;
        PresentPicture(frames[frame].data(), W);
    }
    int x, y, w, h;
    WindowPictureArea(&x, &y, &w, &h);
    state.counters["picture_width"] = w;
    CloseGameWindow();
}
BENCHMARK(BM_PresentToWindow)->ArgsProduct({{800, 1600, 1440}, {0, 1}});

}  // namespace
