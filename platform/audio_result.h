// The audio layer's result codes, shared by the mixer (platform/audio.h) and
// the image decoder (platform/audio_image.h).
#pragma once

// Results: 0 is success.
enum AudioResult : int {
    AUDIO_OK = 0,
    AUDIO_ERR_INVALID_PARAM = 1,    // null pointer, bad size or count
    AUDIO_ERR_UNINITIALIZED = 2,    // no system, or the system is not initialised
    AUDIO_ERR_ALREADY_CREATED = 3,  // the mixer is process-wide: one system at a time
    AUDIO_ERR_OUTPUT = 4,           // neither the device nor the dummy output opened
    AUDIO_ERR_FORMAT = 5,           // not a WAV or Ogg Vorbis image, or damaged
    AUDIO_ERR_UNSUPPORTED = 6,      // MIDI, reading by file name, starting paused
    AUDIO_ERR_MEMORY = 7,           // the decoder gave up (out of memory or too long)
    AUDIO_ERR_CHANNEL_ALLOC = 8,    // every channel is busy
    AUDIO_ERR_INVALID_HANDLE = 9,   // the channel's sound has ended, or never was
    AUDIO_ERR_INITIALIZED = 10,     // AudioSystemInit on a running system
};
