#include "platform/audio.h"

#include <dlfcn.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/audio_image.h"

struct AudioSound {
    AudioSystem* system;
    Mix_Chunk* chunk;  // the decoded samples in the output format
    uint32_t mode;
    float minDistance;
    float maxDistance;
};

struct AudioSystem {
    bool initialised = false;
    bool dummyHintSet = false;  // the fallback set SDL's driver hint; undone on release
    int channelCount = 0;
    int outputRate = 0;
    int outputChannels = 0;
    std::vector<AudioSound*> sounds;
};

namespace {

// Output format asked of SDL. allowed_changes is 0, so SDL converts to the
// device and the mixer (and the post-mix tap) always sees 16-bit stereo.
constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_BUFFER_FRAMES = 1024;  // about 23 ms per mix

// Handle layout: the play's ordinal on its mixer channel above, the mixer
// channel + 1 in the low bits, so the handle is never 0.
constexpr int HANDLE_CHANNEL_BITS = 12;
static_assert(AUDIO_MAX_CHANNELS < (1 << HANDLE_CHANNEL_BITS), "channel number must fit the handle");

// One mixer channel. Every successful play on a channel is followed by exactly
// one finished report from the mixer, in order, and a channel only becomes
// free after the report for its last play. So the k-th report on a channel
// belongs to its k-th play, and the reporting thread can name the ended handle
// without asking the game thread. The counters are never reset: handle
// numbers stay unique for the whole process, across systems too.
struct ChannelSlot {
    uint64_t started = 0;                     // game thread only
    uint64_t finished = 0;                    // guarded by Shared::lock
    AudioChannelCallback callback = nullptr;  // guarded by Shared::lock
    float volume = 1.0f;                      // game thread only
    AudioSound* sound = nullptr;              // game thread only
};

struct EndedChannel {
    AudioChannel channel;
    AudioChannelCallback callback;
};

// State touched by the mixer's threads. It is never destroyed, so an audio
// thread still running while the process exits never meets a dead lock.
struct Shared {
    std::mutex lock;  // guards pending and the slots' finished/callback; never held around a Mix_ call
    std::vector<EndedChannel> pending;
    ChannelSlot slots[AUDIO_MAX_CHANNELS];
    std::atomic<uint64_t> samplesMixed{0};
    std::atomic<uint64_t> nonSilentSamples{0};
    std::atomic<int> peak{0};
};

Shared& State()
{
    static Shared* shared = new Shared();
    return *shared;
}

AudioSystem* TheSystem = nullptr;  // the mixer is process-wide: one system at a time
bool ForceDummy = false;
std::vector<EndedChannel> Delivering;  // game thread: the batch being delivered
bool InDelivery = false;

AudioChannel MakeHandle(int mixerChannel, uint64_t ordinal)
{
    return (ordinal << HANDLE_CHANNEL_BITS) | static_cast<AudioChannel>(mixerChannel + 1);
}

// --- mixer threads ----------------------------------------------------------

// Called by the mixer on its audio thread when a sound ends, or on the halting
// thread inside Mix_HaltChannel with the audio device locked: queue only.
void SDLCALL OnMixerChannelFinished(int mixerChannel)
{
    if (mixerChannel < 0 || mixerChannel >= AUDIO_MAX_CHANNELS)
        return;
    Shared& shared = State();
    std::lock_guard<std::mutex> hold(shared.lock);
    ChannelSlot& slot = shared.slots[mixerChannel];
    ++slot.finished;
    shared.pending.push_back({MakeHandle(mixerChannel, slot.finished), slot.callback});
    slot.callback = nullptr;
}

void SDLCALL OnPostMix(void* /*userData*/, Uint8* stream, int length)
{
    const int16_t* samples = reinterpret_cast<const int16_t*>(stream);
    int count = length / 2;
    uint64_t nonSilent = 0;
    int peak = 0;
    for (int i = 0; i < count; ++i) {
        int magnitude = std::abs(static_cast<int>(samples[i]));
        if (magnitude != 0)
            ++nonSilent;
        peak = std::max(peak, magnitude);
    }
    Shared& shared = State();
    shared.samplesMixed += static_cast<uint64_t>(count);
    shared.nonSilentSamples += nonSilent;
    int seen = shared.peak.load();
    while (peak > seen && !shared.peak.compare_exchange_weak(seen, peak)) {
    }
}

// --- game thread ------------------------------------------------------------

bool IsRunning(AudioSystem* system) { return system && system == TheSystem && system->initialised; }

bool OwnsSound(AudioSystem* system, AudioSound* sound)
{
    return std::find(system->sounds.begin(), system->sounds.end(), sound) != system->sounds.end();
}

// Splits a handle into its mixer channel and ordinal. False for 0 and for
// handles this process never gave out.
bool DecodeHandle(AudioChannel channel, int& mixerChannel, uint64_t& ordinal)
{
    if (!TheSystem || !TheSystem->initialised)
        return false;
    mixerChannel = static_cast<int>(channel & ((1u << HANDLE_CHANNEL_BITS) - 1)) - 1;
    ordinal = channel >> HANDLE_CHANNEL_BITS;
    return mixerChannel >= 0 && mixerChannel < TheSystem->channelCount && ordinal >= 1 &&
           ordinal <= State().slots[mixerChannel].started;
}

bool StillPlaying(int mixerChannel, uint64_t ordinal)
{
    Shared& shared = State();
    std::lock_guard<std::mutex> hold(shared.lock);
    const ChannelSlot& slot = shared.slots[mixerChannel];
    return ordinal == slot.started && slot.finished < ordinal;
}

// The live mixer channel of a handle, or -1 when its sound has ended.
int LiveMixerChannel(AudioChannel channel)
{
    int mixerChannel = -1;
    uint64_t ordinal = 0;
    if (!DecodeHandle(channel, mixerChannel, ordinal) || !StillPlaying(mixerChannel, ordinal))
        return -1;
    return mixerChannel;
}

int FindFreeMixerChannel()
{
    Shared& shared = State();
    std::lock_guard<std::mutex> hold(shared.lock);
    for (int i = 0; i < TheSystem->channelCount; ++i) {
        if (shared.slots[i].finished == shared.slots[i].started)
            return i;
    }
    return -1;
}

// The ALSA library prints its own lines on standard error while SDL probes for
// a device, eight of them on a machine without a sound card. The game reports
// the silent fallback itself, so ALSA's error handler is set to one that says
// nothing. SDL loads the library at run time; it is loaded here first (the same
// instance SDL then gets) and stays loaded. Without the library there is
// nothing to quiet.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
}

bool OpenMixer()
{
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_BUFFER_FRAMES, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The system device first; SDL never chooses its dummy driver by itself, so
// the fallback names it. Override priority: an SDL_AUDIODRIVER variable in the
// environment must not keep the dummy output from opening.
bool OpenOutput(AudioSystem& system)
{
    if (!ForceDummy && OpenMixer())
        return true;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    system.dummyHintSet = true;
    if (OpenMixer())
        return true;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    system.dummyHintSet = false;
    return false;
}

void CloseOutput(AudioSystem& system)
{
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (system.dummyHintSet)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    system.dummyHintSet = false;
}

void FreeSound(AudioSound* sound)
{
    Mix_FreeChunk(sound->chunk);
    delete sound;
}

}  // namespace

int AudioSystemCreate(AudioSystem** system)
{
    if (!system)
        return AUDIO_ERR_INVALID_PARAM;
    *system = nullptr;
    if (TheSystem)
        return AUDIO_ERR_ALREADY_CREATED;
    TheSystem = new AudioSystem();
    *system = TheSystem;
    return AUDIO_OK;
}

int AudioSystemGetVersion(AudioSystem* system, uint32_t* version)
{
    if (!system || system != TheSystem || !version)
        return AUDIO_ERR_INVALID_PARAM;
    *version = AUDIO_VERSION;
    return AUDIO_OK;
}

int AudioSystemInit(AudioSystem* system, int maxChannels, uint32_t /*flags*/, void* /*extraDriverData*/)
{
    if (!system || system != TheSystem)
        return AUDIO_ERR_UNINITIALIZED;
    if (system->initialised)
        return AUDIO_ERR_INITIALIZED;
    if (maxChannels < 1 || maxChannels > AUDIO_MAX_CHANNELS)
        return AUDIO_ERR_INVALID_PARAM;
    if (!OpenOutput(*system))
        return AUDIO_ERR_OUTPUT;
    Mix_Init(MIX_INIT_OGG);  // without it Ogg images fail one by one at creation
    if (Mix_AllocateChannels(maxChannels) != maxChannels) {
        CloseOutput(*system);
        return AUDIO_ERR_OUTPUT;
    }
    Mix_ReserveChannels(0);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Uint16 format = 0;
    Mix_QuerySpec(&system->outputRate, &format, &system->outputChannels);

    Shared& shared = State();
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.pending.clear();
        shared.pending.reserve(256);  // the mixer thread should not allocate
        for (ChannelSlot& slot : shared.slots) {
            slot.callback = nullptr;
            slot.volume = 1.0f;
            slot.sound = nullptr;
        }
    }
    Delivering.clear();
    Delivering.reserve(256);
    system->channelCount = maxChannels;
    system->initialised = true;
    Mix_ChannelFinished(OnMixerChannelFinished);
    Mix_SetPostMix(OnPostMix, nullptr);
    return AUDIO_OK;
}

int AudioSystemSet3DListenerAttributes(AudioSystem* system, int listener, const AudioVector* /*position*/,
                                       const AudioVector* /*velocity*/, const AudioVector* /*forward*/,
                                       const AudioVector* /*up*/)
{
    if (!IsRunning(system))
        return AUDIO_ERR_UNINITIALIZED;
    return listener == 0 ? AUDIO_OK : AUDIO_ERR_INVALID_PARAM;
}

int AudioCreateSound(AudioSystem* system, const uint8_t* data, uint32_t mode, const AudioSoundInfo* info,
                     AudioSound** sound)
{
    if (!sound)
        return AUDIO_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!IsRunning(system))
        return AUDIO_ERR_UNINITIALIZED;
    if (!data || !info || info->size != sizeof(AudioSoundInfo) || info->length == 0 || info->length > INT32_MAX)
        return AUDIO_ERR_INVALID_PARAM;
    if (!(mode & AUDIO_MODE_OPENMEMORY))
        return AUDIO_ERR_UNSUPPORTED;
    int check = CheckSoundImage(data, info->length, system->outputRate, system->outputChannels);
    if (check != AUDIO_OK)
        return check;
    // The mixer decodes the whole image into a chunk of its own.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(info->length)), 1);
    if (!chunk)
        return AUDIO_ERR_FORMAT;
    // An empty chunk would "play" without ever being reported as finished.
    if (chunk->alen == 0 || chunk->alen > AUDIO_MAX_DECODED_BYTES) {
        int result = chunk->alen == 0 ? AUDIO_ERR_FORMAT : AUDIO_ERR_MEMORY;
        Mix_FreeChunk(chunk);
        return result;
    }
    AudioSound* made = new AudioSound{system, chunk, mode, 1.0f, 10000.0f};
    system->sounds.push_back(made);
    *sound = made;
    return AUDIO_OK;
}

int AudioSoundSetMode(AudioSound* sound, uint32_t mode)
{
    if (!TheSystem || !OwnsSound(TheSystem, sound))
        return AUDIO_ERR_INVALID_PARAM;
    sound->mode = mode;
    return AUDIO_OK;
}

int AudioSoundSet3DMinMaxDistance(AudioSound* sound, float minDistance, float maxDistance)
{
    if (!TheSystem || !OwnsSound(TheSystem, sound) || !(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return AUDIO_ERR_INVALID_PARAM;
    sound->minDistance = minDistance;
    sound->maxDistance = maxDistance;
    return AUDIO_OK;
}

int AudioSoundRelease(AudioSound* sound)
{
    if (!TheSystem || !OwnsSound(TheSystem, sound))
        return AUDIO_ERR_INVALID_PARAM;
    // Not every mixer version reports the channels it silences when a chunk
    // is freed; halting them first always does.
    for (int i = 0; i < TheSystem->channelCount; ++i) {
        ChannelSlot& slot = State().slots[i];
        if (slot.sound != sound)
            continue;
        if (StillPlaying(i, slot.started))
            Mix_HaltChannel(i);
        slot.sound = nullptr;
    }
    auto& sounds = TheSystem->sounds;
    sounds.erase(std::find(sounds.begin(), sounds.end(), sound));
    FreeSound(sound);
    return AUDIO_OK;
}

int AudioPlaySound(AudioSystem* system, int channelIndex, AudioSound* sound, bool paused, AudioChannel* channel)
{
    if (!channel)
        return AUDIO_ERR_INVALID_PARAM;
    *channel = 0;
    if (!IsRunning(system))
        return AUDIO_ERR_UNINITIALIZED;
    if (channelIndex != AUDIO_CHANNEL_FREE || !OwnsSound(system, sound))
        return AUDIO_ERR_INVALID_PARAM;
    if (paused)
        return AUDIO_ERR_UNSUPPORTED;
    int mixerChannel = FindFreeMixerChannel();
    if (mixerChannel < 0)
        return AUDIO_ERR_CHANNEL_ALLOC;
    Shared& shared = State();
    ChannelSlot& slot = shared.slots[mixerChannel];
    slot.volume = 1.0f;
    slot.sound = sound;
    Mix_Volume(mixerChannel, MIX_MAX_VOLUME);
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        slot.callback = nullptr;
    }
    if (Mix_PlayChannel(mixerChannel, sound->chunk, 0) != mixerChannel)
        return AUDIO_ERR_CHANNEL_ALLOC;
    ++slot.started;
    *channel = MakeHandle(mixerChannel, slot.started);
    return AUDIO_OK;
}

int AudioChannelSetCallback(AudioChannel channel, AudioChannelCallback callback)
{
    int mixerChannel = -1;
    uint64_t ordinal = 0;
    if (!DecodeHandle(channel, mixerChannel, ordinal))
        return AUDIO_ERR_INVALID_HANDLE;
    Shared& shared = State();
    std::lock_guard<std::mutex> hold(shared.lock);
    ChannelSlot& slot = shared.slots[mixerChannel];
    if (ordinal != slot.started || slot.finished >= ordinal)
        return AUDIO_ERR_INVALID_HANDLE;
    slot.callback = callback;
    return AUDIO_OK;
}

int AudioChannelSetVolume(AudioChannel channel, float volume)
{
    int mixerChannel = LiveMixerChannel(channel);
    if (mixerChannel < 0)
        return AUDIO_ERR_INVALID_HANDLE;
    float clamped = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN gives silence
    State().slots[mixerChannel].volume = clamped;
    // A sound that ends meanwhile leaves the level on a free channel; the
    // next play there sets full volume first.
    Mix_Volume(mixerChannel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    return AUDIO_OK;
}

int AudioChannelGetVolume(AudioChannel channel, float* volume)
{
    if (!volume)
        return AUDIO_ERR_INVALID_PARAM;
    int mixerChannel = LiveMixerChannel(channel);
    if (mixerChannel < 0)
        return AUDIO_ERR_INVALID_HANDLE;
    *volume = State().slots[mixerChannel].volume;
    return AUDIO_OK;
}

int AudioChannelIsPlaying(AudioChannel channel, bool* playing)
{
    if (!playing)
        return AUDIO_ERR_INVALID_PARAM;
    int mixerChannel = -1;
    uint64_t ordinal = 0;
    if (!DecodeHandle(channel, mixerChannel, ordinal))
        return AUDIO_ERR_INVALID_HANDLE;
    *playing = StillPlaying(mixerChannel, ordinal);
    return AUDIO_OK;
}

int AudioChannelStop(AudioChannel channel)
{
    int mixerChannel = LiveMixerChannel(channel);
    if (mixerChannel < 0)
        return AUDIO_ERR_INVALID_HANDLE;
    // Only this thread starts sounds, so the channel still holds this play or
    // has gone silent; halting a silent channel does nothing.
    Mix_HaltChannel(mixerChannel);
    return AUDIO_OK;
}

int AudioSystemUpdate(AudioSystem* system)
{
    if (!IsRunning(system))
        return AUDIO_ERR_UNINITIALIZED;
    if (InDelivery)
        return AUDIO_OK;  // called from a channel-end callback: the outer call delivers
    {
        Shared& shared = State();
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.pending.swap(Delivering);  // both keep their capacity
    }
    // Callbacks run without the lock: they may stop channels, which reports
    // from inside Mix_HaltChannel on this thread.
    InDelivery = true;
    for (const EndedChannel& ended : Delivering) {
        if (ended.callback)
            ended.callback(ended.channel, AUDIO_CHANNEL_CALLBACK_END, nullptr, nullptr);
    }
    Delivering.clear();
    InDelivery = false;
    return AUDIO_OK;
}

int AudioSystemRelease(AudioSystem* system)
{
    if (!system || system != TheSystem)
        return AUDIO_ERR_INVALID_PARAM;
    if (system->initialised) {
        Mix_HaltChannel(-1);
        for (AudioSound* sound : system->sounds)
            FreeSound(sound);
        system->sounds.clear();
        CloseOutput(*system);
        Shared& shared = State();
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.pending.clear();
        // Every play has been reported; keep the counters in step even so.
        for (ChannelSlot& slot : shared.slots) {
            slot.finished = slot.started;
            slot.callback = nullptr;
            slot.sound = nullptr;
        }
    }
    delete system;
    TheSystem = nullptr;
    return AUDIO_OK;
}

int AudioChannelsPlaying()
{
    if (!TheSystem || !TheSystem->initialised)
        return 0;
    Shared& shared = State();
    std::lock_guard<std::mutex> hold(shared.lock);
    int playing = 0;
    for (int i = 0; i < TheSystem->channelCount; ++i)
        playing += shared.slots[i].finished < shared.slots[i].started ? 1 : 0;
    return playing;
}

const char* AudioOutputDriverName()
{
    if (!TheSystem || !TheSystem->initialised)
        return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void AudioGetOutputStats(AudioOutputStats* stats)
{
    if (!stats)
        return;
    Shared& shared = State();
    stats->samplesMixed = shared.samplesMixed.load();
    stats->nonSilentSamples = shared.nonSilentSamples.load();
    stats->peak = shared.peak.load();
}

void AudioResetOutputStats()
{
    Shared& shared = State();
    shared.samplesMixed = 0;
    shared.nonSilentSamples = 0;
    shared.peak = 0;
}

void AudioForceDummyOutput(bool force) { ForceDummy = force; }
