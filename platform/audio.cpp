#include "platform/audio.h"

#include <dlfcn.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio_image.h"

// How a streamed sound's source samples are stored.
enum class StreamSource { OggVorbis, Wave };

// What a streamed sound's decoder turns out: SDL's name of the sample format,
// the channels and the rate.
struct SourceFormat {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
};

struct AudioSound {
    AudioSystem* system = nullptr;
    Mix_Chunk* chunk = nullptr;  // the decoded samples in the output format; null when streamed
    uint32_t mode = 0;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    // Streamed sounds only: the file image, what kind it is and, for a WAV,
    // where its samples lie.
    std::unique_ptr<uint8_t[]> image;
    size_t imageBytes = 0;
    StreamSource source = StreamSource::OggVorbis;
    SourceFormat sourceFormat;
    uint32_t waveDataOffset = 0;
    uint32_t waveDataBytes = 0;
    uint16_t waveBlockAlign = 0;
};

struct AudioSystem {
    bool initialised = false;
    bool dummyHintSet = false;  // the fallback set SDL's driver hint; undone on release
    int channelCount = 0;
    int outputRate = 0;
    int outputChannels = 0;
    std::vector<AudioSound*> sounds;
    Mix_Chunk* carrier = nullptr;  // endless silence under every streamed play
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

// --- the mixer library ---------------------------------------------------------
//
// SDL_mixer is loaded when the output opens, not with the program: with the
// decoders it links (MIDI synthesis and its sound servers, MP3, FLAC, Opus,
// tracker music) it is some twenty shared libraries, whose loading would
// otherwise come before everything else at every start, the title picture
// included. Loaded once, it stays loaded.

constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

struct MixerFunctions {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_ExpireChannel) ExpireChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&Mix_UnregisterAllEffects) UnregisterAllEffects = nullptr;
};

MixerFunctions Mixer;

template <typename Function>
bool Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// True once every function the layer calls is bound.
bool LoadMixerLibrary()
{
    static bool loaded = false;
    if (loaded)
        return true;
    void* library = dlopen(MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    loaded = Bind(library, "Mix_OpenAudioDevice", Mixer.OpenAudioDevice) &&
           Bind(library, "Mix_Init", Mixer.Init) &&
           Bind(library, "Mix_Quit", Mixer.Quit) &&
           Bind(library, "Mix_AllocateChannels", Mixer.AllocateChannels) &&
           Bind(library, "Mix_ReserveChannels", Mixer.ReserveChannels) &&
           Bind(library, "Mix_Volume", Mixer.Volume) &&
           Bind(library, "Mix_QuickLoad_RAW", Mixer.QuickLoad_RAW) &&
           Bind(library, "Mix_QuerySpec", Mixer.QuerySpec) &&
           Bind(library, "Mix_ChannelFinished", Mixer.ChannelFinished) &&
           Bind(library, "Mix_SetPostMix", Mixer.SetPostMix) &&
           Bind(library, "Mix_HaltChannel", Mixer.HaltChannel) &&
           Bind(library, "Mix_ExpireChannel", Mixer.ExpireChannel) &&
           Bind(library, "Mix_FreeChunk", Mixer.FreeChunk) &&
           Bind(library, "Mix_CloseAudio", Mixer.CloseAudio) &&
           Bind(library, "Mix_LoadWAV_RW", Mixer.LoadWAV_RW) &&
           Bind(library, "Mix_PlayChannelTimed", Mixer.PlayChannelTimed) &&
           Bind(library, "Mix_RegisterEffect", Mixer.RegisterEffect) &&
           Bind(library, "Mix_UnregisterAllEffects", Mixer.UnregisterAllEffects);
    return loaded;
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

// --- streamed plays -----------------------------------------------------------
//
// A streamed play is a mixer channel that loops a short silent chunk (the
// carrier) with an effect on it that writes the decoded sound over the
// silence. The mixer applies the channel's volume after the effect, so
// volumes, fades, halting and the post-mix tap treat it like any other
// channel. When the decoder runs dry the effect asks the mixer to expire the
// channel, and the mixer then reports it finished as it does every channel;
// taking the effect off the channel (at that end, or when it is halted)
// frees the decoder. The effect and its removal run with the audio device
// locked, so a decoder is never used and freed at once.

constexpr int CARRIER_BYTES = 4096;
constexpr int DECODE_BLOCK_BYTES = 4096;
constexpr int MAX_FEEDS_PER_MIX = 256;  // a decoder that yields nothing cannot spin the audio thread

Uint8 CarrierSilence[CARRIER_BYTES];  // zeros: the 16-bit signed output's silence
std::atomic<int> OpenStreamCount{0};

struct StreamPlayer {
    const AudioSound* sound = nullptr;
    SDL_AudioStream* convert = nullptr;  // source format to the output format
    OggVorbis_File ogg{};
    bool oggOpen = false;
    size_t readPos = 0;  // Ogg: the decoder's read position in the image; WAV: the next sample byte
    bool sourceDone = false;
    bool endAsked = false;
    uint8_t block[DECODE_BLOCK_BYTES];

    ~StreamPlayer()
    {
        if (oggOpen)
            ov_clear(&ogg);
        if (convert)
            SDL_FreeAudioStream(convert);
        if (sound)
            --OpenStreamCount;
    }
};

// The decoder reads the image from memory, without seeking: it only opens
// the headers and then goes front to back.
size_t ReadOggImage(void* into, size_t size, size_t count, void* source)
{
    StreamPlayer& player = *static_cast<StreamPlayer*>(source);
    const AudioSound& sound = *player.sound;
    size_t wanted = size * count;
    size_t left = sound.imageBytes - player.readPos;
    size_t taken = std::min(wanted, left);
    std::memcpy(into, sound.image.get() + player.readPos, taken);
    player.readPos += taken;
    return size ? taken / size : 0;
}

bool OpenOggDecoder(StreamPlayer& player, SourceFormat* format)
{
    ov_callbacks callbacks{ReadOggImage, nullptr, nullptr, nullptr};
    player.readPos = 0;
    if (ov_open_callbacks(&player, &player.ogg, nullptr, 0, callbacks) != 0)
        return false;
    player.oggOpen = true;
    const vorbis_info* info = ov_info(&player.ogg, -1);
    if (!info || info->channels < 1 || info->rate < 1)
        return false;
    if (format)
        *format = {AUDIO_S16SYS, info->channels, static_cast<int>(info->rate)};
    return true;
}

// Decodes the next block into the converter; at the end of the source the
// converter is flushed so that its last samples come out.
void FeedConverter(StreamPlayer& player)
{
    const AudioSound& sound = *player.sound;
    int bytes = 0;
    if (sound.source == StreamSource::OggVorbis) {
        int section = 0;
        long got = ov_read(&player.ogg, reinterpret_cast<char*>(player.block), DECODE_BLOCK_BYTES,
                           SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (got == OV_HOLE)
            return;  // a gap in the data: decoding goes on after it
        bytes = got > 0 ? static_cast<int>(got) : 0;
        if (bytes > 0 && SDL_AudioStreamPut(player.convert, player.block, bytes) != 0)
            bytes = 0;
    } else {
        size_t left = sound.waveDataBytes - player.readPos;
        size_t block = DECODE_BLOCK_BYTES - DECODE_BLOCK_BYTES % sound.waveBlockAlign;
        bytes = static_cast<int>(std::min(left, block));
        const uint8_t* from = sound.image.get() + sound.waveDataOffset + player.readPos;
        if (bytes > 0 && SDL_AudioStreamPut(player.convert, from, bytes) != 0)
            bytes = 0;
        player.readPos += static_cast<size_t>(bytes);
    }
    if (bytes == 0) {
        SDL_AudioStreamFlush(player.convert);
        player.sourceDone = true;
    }
}

// Mixer thread, audio device locked: the channel's silence becomes the next
// stretch of the decoded sound.
void SDLCALL StreamEffect(int mixerChannel, void* stream, int length, void* data)
{
    StreamPlayer& player = *static_cast<StreamPlayer*>(data);
    Uint8* out = static_cast<Uint8*>(stream);
    int filled = 0;
    for (int feeds = 0; filled < length && feeds < MAX_FEEDS_PER_MIX;) {
        int got = SDL_AudioStreamGet(player.convert, out + filled, length - filled);
        if (got > 0) {
            filled += got;
            continue;
        }
        if (got < 0 || player.sourceDone)
            break;
        FeedConverter(player);
        ++feeds;
    }
    if (filled < length)
        std::memset(out + filled, 0, static_cast<size_t>(length - filled));
    // Dry: the mixer ends the channel at its next pass and reports it.
    if (filled < length && player.sourceDone && !player.endAsked) {
        player.endAsked = true;
        Mixer.ExpireChannel(mixerChannel, 1);
    }
}

void SDLCALL StreamEffectDone(int /*mixerChannel*/, void* data) { delete static_cast<StreamPlayer*>(data); }

// A decoder and converter for one play of a streamed sound, or null.
StreamPlayer* OpenStream(const AudioSound& sound, int outputRate, int outputChannels)
{
    StreamPlayer* player = new StreamPlayer();
    player->sound = &sound;
    ++OpenStreamCount;
    bool opened = sound.source == StreamSource::OggVorbis ? OpenOggDecoder(*player, nullptr) : true;
    if (opened) {
        const SourceFormat& from = sound.sourceFormat;
        player->convert = SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate,
                                             AUDIO_S16SYS, static_cast<Uint8>(outputChannels), outputRate);
    }
    if (!player->convert) {
        delete player;
        return nullptr;
    }
    return player;
}

// SDL's sample format of a WAV, or 0 when the converter does not take it
// (24-bit samples): such a file is decoded whole at creation instead.
SDL_AudioFormat WaveSampleFormat(const WaveLayout& layout)
{
    if (layout.tag == 3)
        return AUDIO_F32LSB;
    switch (layout.bits) {
    case 8: return AUDIO_U8;
    case 16: return AUDIO_S16LSB;
    case 32: return AUDIO_S32LSB;
    default: return 0;
    }
}

// Reads how the sound's image (already in place) is stored and checks that
// it can be streamed: a WAV the converter takes, or Ogg Vorbis headers the
// decoder opens.
bool StreamFormatReady(AudioSound& sound, const uint8_t* data, uint32_t length, int outputRate, int outputChannels)
{
    WaveLayout layout{};
    if (ReadWaveLayout(data, length, layout)) {
        sound.source = StreamSource::Wave;
        sound.sourceFormat = {WaveSampleFormat(layout), layout.channels, static_cast<int>(layout.rate)};
        sound.waveDataOffset = layout.dataOffset;
        sound.waveDataBytes = layout.dataBytes;
        sound.waveBlockAlign = layout.blockAlign;
        if (sound.sourceFormat.format == 0)
            return false;
    } else {
        // Opened once here, so that headers the decoder refuses fail now and
        // not at the first play.
        sound.source = StreamSource::OggVorbis;
        StreamPlayer trial;
        trial.sound = &sound;
        ++OpenStreamCount;
        if (!OpenOggDecoder(trial, &sound.sourceFormat))
            return false;
    }
    // The converter must take the format too.
    SDL_AudioStream* check = SDL_NewAudioStream(sound.sourceFormat.format, static_cast<Uint8>(sound.sourceFormat.channels),
                                                sound.sourceFormat.rate, AUDIO_S16SYS,
                                                static_cast<Uint8>(outputChannels), outputRate);
    if (!check)
        return false;
    SDL_FreeAudioStream(check);
    return true;
}

// Sets up a streamed sound from its image, which it then holds: the one the
// caller hands over in owned, or else a copy of data. False when the image
// cannot be streamed (the caller then decodes it whole); owned is then given
// back.
bool PrepareStream(AudioSound& sound, const uint8_t* data, uint32_t length, std::unique_ptr<uint8_t[]>* owned,
                   int outputRate, int outputChannels)
{
    if (owned) {
        sound.image = std::move(*owned);
    } else {
        sound.image.reset(new uint8_t[length]);
        std::memcpy(sound.image.get(), data, length);
    }
    sound.imageBytes = length;
    bool streams = StreamFormatReady(sound, data, length, outputRate, outputChannels);
    if (!streams && owned)
        *owned = std::move(sound.image);
    return streams;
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
    if (!LoadMixerLibrary())
        return false;
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mixer.OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_BUFFER_FRAMES, nullptr, 0) != 0) {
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
    Mixer.HaltChannel(-1);  // takes the streams' effects off before the carrier goes
    if (system.carrier)
        Mixer.FreeChunk(system.carrier);  // the silence itself is static
    system.carrier = nullptr;
    Mixer.SetPostMix(nullptr, nullptr);
    Mixer.ChannelFinished(nullptr);
    Mixer.CloseAudio();
    Mixer.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (system.dummyHintSet)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    system.dummyHintSet = false;
}

void FreeSound(AudioSound* sound)
{
    if (sound->chunk)
        Mixer.FreeChunk(sound->chunk);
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
    Mixer.Init(MIX_INIT_OGG);  // without it Ogg images fail one by one at creation
    if (Mixer.AllocateChannels(maxChannels) != maxChannels) {
        CloseOutput(*system);
        return AUDIO_ERR_OUTPUT;
    }
    Mixer.ReserveChannels(0);
    Mixer.Volume(-1, MIX_MAX_VOLUME);
    system->carrier = Mixer.QuickLoad_RAW(CarrierSilence, CARRIER_BYTES);
    if (!system->carrier) {
        CloseOutput(*system);
        return AUDIO_ERR_OUTPUT;
    }
    Uint16 format = 0;
    Mixer.QuerySpec(&system->outputRate, &format, &system->outputChannels);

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
    Mixer.ChannelFinished(OnMixerChannelFinished);
    Mixer.SetPostMix(OnPostMix, nullptr);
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

namespace {

// Both ways of making a sound: owned is the image the caller hands over (data
// points into it), or null when the layer copies what it keeps.
int CreateSound(AudioSystem* system, const uint8_t* data, std::unique_ptr<uint8_t[]>* owned, uint32_t mode,
                const AudioSoundInfo* info, AudioSound** sound)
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
    if (mode & AUDIO_MODE_CREATESTREAM) {
        AudioSound* made = new AudioSound();
        made->system = system;
        made->mode = mode;
        if (PrepareStream(*made, data, info->length, owned, system->outputRate, system->outputChannels)) {
            system->sounds.push_back(made);
            *sound = made;
            return AUDIO_OK;
        }
        bool wave = made->source == StreamSource::Wave;
        delete made;
        if (!wave)
            return AUDIO_ERR_FORMAT;
        // A WAV the converter does not take is decoded whole below.
    }
    // The mixer decodes the whole image into a chunk of its own.
    Mix_Chunk* chunk = Mixer.LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(info->length)), 1);
    if (!chunk)
        return AUDIO_ERR_FORMAT;
    // An empty chunk would "play" without ever being reported as finished.
    if (chunk->alen == 0 || chunk->alen > AUDIO_MAX_DECODED_BYTES) {
        int result = chunk->alen == 0 ? AUDIO_ERR_FORMAT : AUDIO_ERR_MEMORY;
        Mixer.FreeChunk(chunk);
        return result;
    }
    AudioSound* made = new AudioSound();
    made->system = system;
    made->chunk = chunk;
    made->mode = mode;
    system->sounds.push_back(made);
    *sound = made;
    return AUDIO_OK;
}

}  // namespace

int AudioCreateSound(AudioSystem* system, const uint8_t* data, uint32_t mode, const AudioSoundInfo* info,
                     AudioSound** sound)
{
    return CreateSound(system, data, nullptr, mode, info, sound);
}

int AudioCreateSoundFromImage(AudioSystem* system, std::unique_ptr<uint8_t[]>& image, uint32_t mode,
                              const AudioSoundInfo* info, AudioSound** sound)
{
    return CreateSound(system, image.get(), &image, mode, info, sound);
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
            Mixer.HaltChannel(i);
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
    return AudioPlaySoundAtVolume(system, sound, 1.0f, channel);
}

int AudioPlaySoundAtVolume(AudioSystem* system, AudioSound* sound, float volume, AudioChannel* channel)
{
    if (!channel)
        return AUDIO_ERR_INVALID_PARAM;
    *channel = 0;
    if (!IsRunning(system))
        return AUDIO_ERR_UNINITIALIZED;
    if (!OwnsSound(system, sound))
        return AUDIO_ERR_INVALID_PARAM;
    int mixerChannel = FindFreeMixerChannel();
    if (mixerChannel < 0)
        return AUDIO_ERR_CHANNEL_ALLOC;
    StreamPlayer* player = nullptr;
    if (!sound->chunk) {
        player = OpenStream(*sound, system->outputRate, system->outputChannels);
        if (!player)
            return AUDIO_ERR_FORMAT;
        if (Mixer.RegisterEffect(mixerChannel, StreamEffect, StreamEffectDone, player) == 0) {
            delete player;
            return AUDIO_ERR_MEMORY;
        }
    }
    float clamped = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN gives silence
    Shared& shared = State();
    ChannelSlot& slot = shared.slots[mixerChannel];
    slot.volume = clamped;
    slot.sound = sound;
    Mixer.Volume(mixerChannel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        slot.callback = nullptr;
    }
    // A streamed play loops the carrier until its decoder runs dry.
    bool played = player ? Mixer.PlayChannelTimed(mixerChannel, system->carrier, -1, -1) == mixerChannel
                         : Mixer.PlayChannelTimed(mixerChannel, sound->chunk, 0, -1) == mixerChannel;
    if (!played) {
        if (player)
            Mixer.UnregisterAllEffects(mixerChannel);  // frees the player
        return AUDIO_ERR_CHANNEL_ALLOC;
    }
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
    Mixer.Volume(mixerChannel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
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
    Mixer.HaltChannel(mixerChannel);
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
        Mixer.HaltChannel(-1);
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

int AudioOpenStreams() { return OpenStreamCount.load(); }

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
