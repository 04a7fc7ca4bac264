// The start-up steps before the title picture, on the built game data: the
// title picture alone, the font handler and the sound system with the title
// music, alone and together; beside them what the picture no longer waits
// for: the rest of the image set, the effects and the ambient tracks, read
// once the picture is up, and the start of one ambient track. Sound plays
// into the silent dummy output. Wall time, in milliseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.h"
#include "engine/images.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/audio.h"

namespace {

void StartSound(SoundSystem::AmbientLoading ambient)
{
    SoundSystem::Reset();
    if (SoundSystem::Init(ambient) != 0)
        std::abort();
}

// The sound system up with the title music. Argument 1: on
// the output the game meets without a sound device (the device is tried
// first, then the silent output); 0: straight on the silent output.
void BM_StartupSoundBeforeTitle(benchmark::State& state)
{
    StartBenchEngine();
    AudioForceDummyOutput(state.range(0) == 0);
    for (auto _ : state) {
        state.PauseTiming();
        SoundSystem::Reset();  // closing the output waits for the audio thread
        state.ResumeTiming();
        if (SoundSystem::Init(SoundSystem::AmbientLoading::TitleMusicFirst) != 0)
            state.SkipWithError("no sound system");
    }
    SoundSystem::Reset();
    AudioForceDummyOutput(true);
}
BENCHMARK(BM_StartupSoundBeforeTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupFonts(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state) {
        if (StartFonts() != 0)
            state.SkipWithError("fonts did not start");
        ShutdownFonts();
    }
}
BENCHMARK(BM_StartupFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The one picture decoded before the title shows.
void BM_StartupTitlePicture(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state) {
        LoadTitlePicture();
        state.PauseTiming();
        ReleaseImageSet();
        state.ResumeTiming();
    }
    LoadImageSet();  // the benchmarks after this one draw with the whole set
}
BENCHMARK(BM_StartupTitlePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every step the game takes between its window opening and the title picture
// that costs more than a moment.
void BM_StartupStepsBeforeTitle(benchmark::State& state)
{
    StartBenchEngine();
    AudioForceDummyOutput(true);
    for (auto _ : state) {
        LoadTitlePicture();
        if (StartFonts() != 0)
            state.SkipWithError("fonts did not start");
        if (SoundSystem::Init(SoundSystem::AmbientLoading::TitleMusicFirst) != 0)
            state.SkipWithError("no sound system");
        state.PauseTiming();
        ShutdownFonts();
        SoundSystem::Reset();
        ReleaseImageSet();
        state.ResumeTiming();
    }
    SoundSystem::Reset();
    LoadImageSet();
}
BENCHMARK(BM_StartupStepsBeforeTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the title picture no longer waits for: the rest of the image set,
// loaded while the picture shows ...
void BM_StartupImagesAfterTitle(benchmark::State& state)
{
    StartBenchEngine();
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseImageSet();
        LoadTitlePicture();
        state.ResumeTiming();
        LoadImageSet();
    }
}
BENCHMARK(BM_StartupImagesAfterTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// ... and the effects and the ambient tracks.
void BM_StartupSoundsAfterTitle(benchmark::State& state)
{
    StartBenchEngine();
    AudioForceDummyOutput(true);
    for (auto _ : state) {
        state.PauseTiming();
        StartSound(SoundSystem::AmbientLoading::TitleMusicFirst);
        state.ResumeTiming();
        SoundSystem::LoadAmbientTracks();
    }
    SoundSystem::Reset();
}
BENCHMARK(BM_StartupSoundsAfterTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Starting an ambient track: its decoder opens on the game thread.
void BM_PlayAmbientTrack(benchmark::State& state)
{
    StartBenchEngine();
    AudioForceDummyOutput(true);
    StartSound(SoundSystem::AmbientLoading::WithInit);
    for (auto _ : state) {
        SoundSystem::Play(SOUND_AMBIENT_1);
        state.PauseTiming();
        SoundSystem::StopAll(0.0f);
        SoundSystem::Update();
        state.ResumeTiming();
    }
    SoundSystem::Reset();
}
BENCHMARK(BM_PlayAmbientTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
