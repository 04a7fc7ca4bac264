// Arbitrary bytes as a sound file: format detection, the audio layer's checks
// and the mixer's decoders, through SoundSample::Create. A sample that loads
// is played and stopped once. Nothing may crash, hang or leak.
//
// The first byte picks a file head to put in front of the rest, so that the
// WAV and Ogg checks see structured input from the start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "platform/audio.h"

namespace {

bool StartSoundOnce()
{
    LogEnabled = false;
    // "FMOD Error" lines for refused inputs would flood the fuzzer's output.
    std::freopen("/dev/null", "w", stdout);
    // A cache that holds anything answers every lookup, so the missing game
    // sounds do not set off a walk of the working directory.
    PathCache.emplace("-", "-");
    AudioForceDummyOutput(true);
    return SoundSystem::Init() == 0;
}

std::string WithHead(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string riffSize(4, '\0');
    uint32_t n = static_cast<uint32_t>(bytes.size() + 4);
    for (int i = 0; i < 4; ++i)
        riffSize[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    switch (data[0] % 4) {
    case 1:
        return "RIFF" + riffSize + "WAVE" + bytes;
    case 2:
        return "OggS" + bytes;
    case 3:
        return "MThd" + bytes;
    default:
        return bytes;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = StartSoundOnce();
    if (!started || size == 0)
        return 0;
    const std::string image = WithHead(data, size);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.data());

    SoundSample sample;
    sample.id = SOUND_COUNT;  // not one of the game's ids
    sample.Create(bytes, static_cast<uint32_t>(image.size()));
    if (sample.state == 1) {
        AudioChannel channel = 0;
        if (AudioPlaySound(SoundSystem::AudioHandle(), AUDIO_CHANNEL_FREE, sample.sound, false, &channel) == AUDIO_OK)
            AudioChannelStop(channel);
        AudioSystemUpdate(SoundSystem::AudioHandle());
    }
    sample.Release();
    return 0;
}
