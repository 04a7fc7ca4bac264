// The sound system: the title music, seven effects and six ambient tracks,
// started by number and never looped or positioned. Sound files are read whole
// into memory and handed to the audio layer (platform/audio.h), which keeps
// the music's file images as they are and decodes the effects. The effects are decoded at once; the music (the title and the
// ambient tracks, minutes long) is decoded as it plays, so it costs neither
// start-up time nor the memory of its decoded samples. A missing or broken
// file leaves its sound silent; the game runs on.
//
// Two volumes, music and effects (0 to 10), and a mute over both scale every
// channel as it plays; a change is heard at once.
//
// Ended channels are reported by the audio layer from inside its update call,
// on the game thread, and leave the playing-channel table at the next Update
// or Play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/audio.h"

enum SoundId : uint32_t {
    SOUND_TITLE = 0,
    SOUND_PLASMA_BOLT = 1,
    SOUND_BLASTER = 2,
    SOUND_HIT = 3,
    SOUND_EXPLODE = 4,
    SOUND_TELEPORT = 5,
    SOUND_MAIN_SCREEN = 6,
    SOUND_BRACELET = 7,
    SOUND_AMBIENT_1 = 8,
    SOUND_AMBIENT_6 = 13,
};

constexpr int SOUND_COUNT = 14;

// The file each sound id is loaded from at startup, by id.
extern const char* const SoundFilePaths[SOUND_COUNT];

// A sound file's format, decided by its first bytes.
enum SoundFormat : int32_t {
    SOUND_FORMAT_NONE = 0,
    SOUND_FORMAT_RIFF = 1,
    SOUND_FORMAT_OGG = 6,
    SOUND_FORMAT_MIDI = 7,
};

// Modes handed to the audio layer: MIDI as a plain 2-D sound, WAV and Ogg
// with 3-D settings (accepted by the layer and without effect).
constexpr uint32_t SOUND_MODE_MIDI = AUDIO_MODE_OPENMEMORY | AUDIO_MODE_2D;                           // 0x808
constexpr uint32_t SOUND_MODE_SAMPLE = AUDIO_MODE_OPENMEMORY | AUDIO_MODE_SOFTWARE | AUDIO_MODE_3D;  // 0x850
constexpr uint32_t SOUND_MODE_MUSIC = SOUND_MODE_SAMPLE | AUDIO_MODE_CREATESTREAM;

// The title music and the ambient tracks; every other sound is an effect.
bool IsMusic(uint32_t id);

constexpr int SOUND_VOLUME_MAX = 10;

// Lengths of 4 or less, unknown signatures and "OggS" images of 48 bytes or
// less are SOUND_FORMAT_NONE.
int32_t DetectSoundFormat(const uint8_t* data, uint32_t length);

// One loaded sound. An empty sample (state 0) stays in the bank and plays
// nothing.
struct SoundSample {
    uint32_t id = 0;
    AudioSound* sound = nullptr;  // null while not loaded
    int32_t format = SOUND_FORMAT_NONE;
    int32_t state = 0;  // 0 empty, 1 loaded

    // Decodes a file image; the caller keeps (and frees) data. Always true: a
    // refused image leaves the sample empty and writes "FMOD Error: <n>
    // encountered in SoundSample::Create" to standard output.
    bool Create(const uint8_t* data, uint32_t length);
    // The same for an image the caller hands over: music keeps it as it is
    // rather than a copy (image is then null); anything else leaves it to the
    // caller.
    bool CreateFromImage(std::unique_ptr<uint8_t[]>& image, uint32_t length);
    // Stops this sound's channels at once, frees the decoded sound and takes
    // the sample out of the current bank; the fields become 0.
    void Release();
};

// Sound id -> sample, ascending; the bank owns its samples.
using SoundBank = std::map<uint32_t, SoundSample*>;

enum FadeState : int32_t {
    FADE_PLAYING = 0,
    FADE_FADING_OUT = 1,
    FADE_STOPPED = 2,
};

struct PlayingChannel {
    AudioChannel channel;
    uint32_t soundId;
    int32_t format;     // copied from the sample
    int32_t fadeState;  // FadeState
    float fade = 1.0f;  // the fade-out's level; the music or effects volume scales it
};

// A fade-out in progress: the volume falls linearly from 1 at start to 0 at
// end (milliseconds of GameClock.now); then the channel is stopped.
struct FadeEntry {
    AudioChannel channel;
    double start;
    double end;
};

namespace SoundSystem {

// When the ambient tracks are read: with the other sounds, or only when
// LoadAmbientTracks is called (the game does that once the title is up, as
// they first play in the game proper). TitleMusicFirst leaves the effects for
// LoadAmbientTracks too: Init reads only the title music, which plays with
// the title picture.
enum class AmbientLoading { WithInit, Later, TitleMusicFirst };

// 0 on success, 1 when the audio layer cannot start (or Init ran before).
int Init(AmbientLoading ambient = AmbientLoading::WithInit);
// Reads the sounds Init left for later (the ambient tracks, and the effects
// after TitleMusicFirst); nothing otherwise. A sound whose turn comes before
// it is read is skipped that time (Play finds no sample).
void LoadAmbientTracks();
bool LoadSample(const std::string& path, uint32_t id);
void Play(uint32_t id);
void Stop(uint32_t id, float fadeMs);
void StopAll(float fadeMs);
void Update();
void Shutdown();

// Levels 0..SOUND_VOLUME_MAX (clamped); 10, 10 and not muted at start, which
// is every sound at its full level. Each applies at once to what is playing.
void SetMusicVolume(int level);
void SetEffectsVolume(int level);
void SetMuted(bool muted);
int MusicVolume();
int EffectsVolume();
bool IsMuted();

// Puts the module back to its start values, releasing what it holds (tests).
void Reset();

// --- read access for tests ---------------------------------------------------
bool IsInitialised();
AudioSystem* AudioHandle();  // null while the audio layer is not up
SoundBank* CurrentBank();    // null before Init
const std::map<AudioChannel, PlayingChannel>& PlayingChannels();
const std::list<FadeEntry>& FadeList();
size_t EndedQueueLength();

}  // namespace SoundSystem
