// Writing finished sounds: 16-bit PCM WAV, and Ogg Vorbis through libvorbis.
#pragma once

#include <cstdint>
#include <string>

#include "synth.h"

// The sound must already lie within -1..1 (it is clamped, never wrapped).
bool WriteWav(const Sound& sound, const std::string& path);
// Variable bit rate at the given quality (-0.1..1). The stream's serial
// number is fixed so the file's bytes depend only on the sound.
bool WriteOgg(const Sound& sound, const std::string& path, float quality, int serial);
