// The sound system: the title music, seven effects and six ambient tracks,
// started by number and never looped or positioned. Sound files are read whole
// into memory and handed to the audio layer (platform/audio.h), which keeps its
// own copy. A missing or broken file leaves its sound silent; the game runs on.
//
// Ended channels are reported by the audio layer from inside its update call,
// on the game thread, and leave the playing-channel table at the next Update
// or Play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

namespace SoundSystem {

// 0 on success, 1 when the audio layer cannot start (or Init ran before).
int Init();
bool LoadSample(const std::string& path, uint32_t id);
void Play(uint32_t id);
void Stop(uint32_t id, float fadeMs);
void StopAll(float fadeMs);
void Update();
void Shutdown();

// Puts the module back to its start values, releasing what it holds (tests).
void Reset();

}  // namespace SoundSystem
