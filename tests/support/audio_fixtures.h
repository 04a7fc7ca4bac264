// Sound file images built in memory for tests and tools: a sine tone as a
// canonical PCM WAV or as Ogg Vorbis. And a bounded wait for the audio thread,
// which mixes in real time even on the silent dummy output.
#pragma once

#include <functional>
#include <string>

#include "platform/audio.h"

struct ToneShape {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;  // WAV only: 8, 16, 24 or 32
    int milliseconds = 100;
    double amplitude = 0.5;  // of full scale; 0 gives silence
    double frequency = 440.0;
};

// RIFF/WAVE with a 16-byte fmt chunk and one data chunk.
std::string MakeToneWav(const ToneShape& tone);

// One Ogg Vorbis stream (libvorbisenc, fixed quality); bitsPerSample unused.
std::string MakeToneOgg(const ToneShape& tone);

// Offsets into an image from MakeToneWav.
constexpr size_t WAV_RIFF_SIZE_OFFSET = 4;
constexpr size_t WAV_FMT_OFFSET = 12;          // "fmt " chunk id
constexpr size_t WAV_CHANNELS_OFFSET = 22;
constexpr size_t WAV_BLOCK_ALIGN_OFFSET = 32;
constexpr size_t WAV_BITS_OFFSET = 34;
constexpr size_t WAV_DATA_OFFSET = 36;         // "data" chunk id
constexpr size_t WAV_DATA_SIZE_OFFSET = 40;
constexpr size_t WAV_HEADER_BYTES = 44;

void PutLE16(std::string& bytes, size_t offset, unsigned value);
void PutLE32(std::string& bytes, size_t offset, unsigned long value);

// Polls done() every 2 ms of real time until it holds or limitMs have passed;
// returns its last answer.
bool WaitRealTime(const std::function<bool()>& done, int limitMs = 3000);

// What reaches the output from now on: waits until the mix in progress is
// done (a change of volume is then heard), resets the post-mix tap, waits
// until the tap has counted at least `samples` more output samples and
// returns what it saw. samplesMixed stays 0 when the audio thread stalls.
AudioOutputStats OutputStatsOver(unsigned long samples);
