// The game's audio layer: a small sound library of our own on SDL2_mixer.
//
// One system mixes up to its channel count of sounds at once. A sound is made
// from a WAV or Ogg Vorbis file image in memory; the layer decodes it into its
// own buffer at once, so the caller may free the image right after. A sound
// made with AUDIO_MODE_CREATESTREAM keeps a copy of the image instead (or the
// image itself, when the caller hands it over) and decodes it as it plays, each play on its own: long music costs its file's
// size rather than minutes of decoded samples, and nothing at creation. Playing a
// sound takes a free mixer channel and returns a channel handle that names this
// one playing instance: handle numbers are never reused within the process, so
// a handle whose sound has ended stays dead even when its mixer channel plays
// something new. Calls on a dead handle return AUDIO_ERR_INVALID_HANDLE and
// change nothing.
//
// Threading: the mixer reports a finished channel on its own audio thread.
// The layer only queues that report; the channel-end callbacks run later, on
// the caller's thread, from inside AudioSystemUpdate. Every other call belongs
// to the game thread.
//
// SDL_mixer itself is loaded when a system is initialised, not with the
// program, so that its libraries cost nothing before then.
//
// Output: the system device when one opens, otherwise SDL's dummy output, which
// mixes silently in real time so sounds still end and are reported. A post-mix
// tap counts what reached the output (AudioGetOutputStats).
//
// Sounds are never positioned: the 3-D mode flags, the listener and the
// distances are accepted and have no effect. MIDI images are refused.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_result.h"


// Version word: major << 16 | minor << 8 | patch.
constexpr uint32_t AUDIO_VERSION = 0x00010000;

// Sound mode flags. A mode must include AUDIO_MODE_OPENMEMORY: sounds are
// only made from file images in memory.
constexpr uint32_t AUDIO_MODE_2D = 0x00000008;
constexpr uint32_t AUDIO_MODE_3D = 0x00000010;
constexpr uint32_t AUDIO_MODE_SOFTWARE = 0x00000040;
constexpr uint32_t AUDIO_MODE_CREATESTREAM = 0x00000080;  // decode while playing
constexpr uint32_t AUDIO_MODE_OPENMEMORY = 0x00000800;
constexpr uint32_t AUDIO_MODE_3D_LINEAR_ROLLOFF = 0x00200000;

constexpr uint32_t AUDIO_INIT_NORMAL = 0;
constexpr int AUDIO_CHANNEL_FREE = -1;  // AudioPlaySound: any free channel
constexpr int AUDIO_MAX_CHANNELS = 1024;

// Channel-end callback type: the only one the layer reports.
constexpr int AUDIO_CHANNEL_CALLBACK_END = 0;

struct AudioSystem;  // the mixer; one at a time
struct AudioSound;   // a decoded sound, owned by its system

// A playing instance; 0 is no channel.
using AudioChannel = uint64_t;

// Called with (channel, AUDIO_CHANNEL_CALLBACK_END, nullptr, nullptr) from
// inside AudioSystemUpdate once the channel has ended (by itself or stopped).
// The result is ignored.
using AudioChannelCallback = int (*)(AudioChannel channel, int type, void* data1, void* data2);

struct AudioVector {
    float x, y, z;
};

// Extra facts for AudioCreateSound. size must be sizeof(AudioSoundInfo); length
// is the byte count of the file image.
struct AudioSoundInfo {
    uint32_t size;
    uint32_t length;
};

// What the post-mix tap has seen since the last AudioResetOutputStats:
// 16-bit output samples (both stereo sides counted) and the largest magnitude.
struct AudioOutputStats {
    uint64_t samplesMixed;
    uint64_t nonSilentSamples;
    int peak;  // 0..32768
};

int AudioSystemCreate(AudioSystem** system);
int AudioSystemGetVersion(AudioSystem* system, uint32_t* version);
// Opens the output and sets up maxChannels channels (1..AUDIO_MAX_CHANNELS).
// flags and extraDriverData are accepted and not used.
int AudioSystemInit(AudioSystem* system, int maxChannels, uint32_t flags, void* extraDriverData);
int AudioSystemSet3DListenerAttributes(AudioSystem* system, int listener, const AudioVector* position,
                                       const AudioVector* velocity, const AudioVector* forward,
                                       const AudioVector* up);
// Decodes the image. A file image that is not a sound this layer plays, or
// that is damaged, gives AUDIO_ERR_FORMAT (MIDI: AUDIO_ERR_UNSUPPORTED) and
// *sound stays null.
int AudioCreateSound(AudioSystem* system, const uint8_t* data, uint32_t mode, const AudioSoundInfo* info,
                     AudioSound** sound);
// The same for an image the caller hands over: a streamed sound keeps it as
// its own image instead of copying it, and image is then null. Whenever it is
// not taken (a sound decoded whole, or a failure) image stays the caller's.
int AudioCreateSoundFromImage(AudioSystem* system, std::unique_ptr<uint8_t[]>& image, uint32_t mode,
                              const AudioSoundInfo* info, AudioSound** sound);
int AudioSoundSetMode(AudioSound* sound, uint32_t mode);
int AudioSoundSet3DMinMaxDistance(AudioSound* sound, float minDistance, float maxDistance);
// Stops every channel that plays the sound, then frees it.
int AudioSoundRelease(AudioSound* sound);
// channelIndex must be AUDIO_CHANNEL_FREE; paused must be false. The new
// channel plays at full volume with no callback.
int AudioPlaySound(AudioSystem* system, int channelIndex, AudioSound* sound, bool paused, AudioChannel* channel);
// The same on any free channel, at volume (clamped to 0..1) from its first
// sample on.
int AudioPlaySoundAtVolume(AudioSystem* system, AudioSound* sound, float volume, AudioChannel* channel);
int AudioChannelSetCallback(AudioChannel channel, AudioChannelCallback callback);
// volume is clamped to 0..1.
int AudioChannelSetVolume(AudioChannel channel, float volume);
int AudioChannelGetVolume(AudioChannel channel, float* volume);
int AudioChannelIsPlaying(AudioChannel channel, bool* playing);
int AudioChannelStop(AudioChannel channel);
// Delivers the queued channel ends to their callbacks, in the order they ended.
int AudioSystemUpdate(AudioSystem* system);
// Stops every channel, frees every sound of the system and closes the output.
// Queued channel ends are dropped undelivered.
int AudioSystemRelease(AudioSystem* system);

// Number of channels playing now.
int AudioChannelsPlaying();
// Number of streamed plays whose decoders are open now.
int AudioOpenStreams();
// The SDL output driver in use ("dummy" for the silent output), or "" when no
// system is initialised.
const char* AudioOutputDriverName();

void AudioGetOutputStats(AudioOutputStats* stats);
void AudioResetOutputStats();

// Tests and tools: when set, AudioSystemInit opens the dummy output directly.
void AudioForceDummyOutput(bool force);
