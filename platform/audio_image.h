// Checks on sound file images before they reach the mixer's decoders, which
// are not made for hostile input. Only plain WAV (PCM or float) and Ogg Vorbis
// of one stream with intact pages pass, and only when their decoded length in
// the output format stays within AUDIO_MAX_DECODED_BYTES.
#pragma once

#include <cstdint>

// A decoded sound may take at most this much memory: a little over twelve
// minutes of 44.1 kHz stereo, far beyond any of the game's sounds, and small
// enough that a hostile file cannot make the decoder exhaust memory.
constexpr uint64_t AUDIO_MAX_DECODED_BYTES = 128u << 20;

// AUDIO_OK when the image may be decoded; AUDIO_ERR_FORMAT for anything else
// or anything damaged, AUDIO_ERR_UNSUPPORTED for MIDI, AUDIO_ERR_MEMORY when it
// would decode too long. The output has outputChannels 16-bit samples per
// frame at outputRate.
int CheckSoundImage(const uint8_t* data, uint32_t length, int outputRate, int outputChannels);

// Where the samples of a WAV image lie and how they are stored, for playing
// the image as it is without decoding it first.
struct WaveLayout {
    uint32_t dataOffset;  // first byte of the data chunk's body
    uint32_t dataBytes;   // whole frames only
    uint16_t tag;         // 1 PCM, 3 IEEE float (an extensible header gives its sub-format)
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint16_t blockAlign;
};

// Fills layout for an image that CheckSoundImage passes as a WAV; false for
// anything else.
bool ReadWaveLayout(const uint8_t* data, uint32_t length, WaveLayout& layout);
