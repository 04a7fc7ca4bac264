// The start-up steps before the title picture, on the built game data: the
// window, the title picture read, drawn and presented. Beside them what the
// picture no longer waits for: the font handler and the sound system with
// the title music, which start while it shows, then the rest of the image
// set, the effects and the ambient tracks, and the start of one ambient
// track. Sound plays into the silent dummy output. Wall time, in
// milliseconds. The window cases need a display (DISPLAY set) and are
// skipped without one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <SDL2/SDL_error.h>

#include "app/entry.h"
#include "bench_support.h"
#include "engine/images.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/audio.h"
#include "platform/window.h"

namespace {

void StartSound(SoundSystem::AmbientLoading ambient)
{
    SoundSystem::Reset();
    if (SoundSystem::Init(ambient) != 0)
        std::abort();
}

// The sound system up with the title music, which starts as soon as it is,
// over the title picture. Argument 1: on the output the game meets without a
// sound device (the device is tried first, then the silent output); 0:
// straight on the silent output.
void BM_StartupSoundForTitleMusic(benchmark::State& state)
{
    StartBenchEngine();
    AudioForceDummyOutput(state.range(0) == 0);
    for (auto _ : state) {
        state.PauseTiming();
        SoundSystem::Reset();  // closing the output waits for the audio thread
        state.ResumeTiming();
        if (SoundSystem::Init(SoundSystem::AmbientLoading::TitleMusicFirst) != 0)
            state.SkipWithError("no sound system");
        SoundSystem::Play(SOUND_TITLE);
    }
    SoundSystem::Reset();
    AudioForceDummyOutput(true);
}
BENCHMARK(BM_StartupSoundForTitleMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The window as the game opens it on a display without a GPU (Xvfb): its
// own scale and renderer choice, and its icon.
bool OpenBenchWindow(benchmark::State& state)
{
    WindowRequest request;
    request.title = "Vantrell start-up benchmark";
    request.scale = 1;
    if (OpenGameWindow(request)) {
        std::string why;
        SetGameWindowIcon("icons/vantrell.bmp", why);  // as the game does; a missing icon costs nothing
        return true;
    }
    static std::string why;
    why = std::string("no window: ") + SDL_GetError();
    state.SkipWithError(why.c_str());
    return false;
}

// Every step the game takes between the start of its graphics and the title
// picture on the screen that costs more than a moment. Argument 0: the title
// picture read, drawn and presented (into a screen bitmap); 1: the same into
// the game's window, opened first.
void BM_StartupStepsBeforeTitle(benchmark::State& state)
{
    StartBenchEngine();
    const bool window = state.range(0) == 1;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        if (window && !OpenBenchWindow(state))
            break;
        LoadTitlePicture();
        PresentTitlePicture();
        state.PauseTiming();
        if (window)
            CloseGameWindow();
        ReleaseImageSet();
        state.ResumeTiming();
    }
    LoadImageSet();  // the benchmarks after this one draw with the whole set
}
BENCHMARK(BM_StartupStepsBeforeTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What starts while the picture shows, before the title music plays: the
// font handler and the sound system with the title music.
void BM_StartupStepsAfterTitle(benchmark::State& state)
{
    StartBenchEngine();
    AudioForceDummyOutput(true);
    for (auto _ : state) {
        if (StartFonts() != 0)
            state.SkipWithError("fonts did not start");
        if (SoundSystem::Init(SoundSystem::AmbientLoading::TitleMusicFirst) != 0)
            state.SkipWithError("no sound system");
        SoundSystem::Play(SOUND_TITLE);
        state.PauseTiming();
        ShutdownFonts();
        SoundSystem::Reset();
        state.ResumeTiming();
    }
    SoundSystem::Reset();
}
BENCHMARK(BM_StartupStepsAfterTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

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
