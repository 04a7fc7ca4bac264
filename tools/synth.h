// The content generator's sound synthesis: oscillators, envelopes, filters,
// delay and reverb over plain float buffers at one sample rate. Everything is
// computed sample by sample from fixed seeds, so renders repeat exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "noise.h"

constexpr int SAMPLE_RATE = 22050;
constexpr float TWO_PI = 6.28318531f;

// Interleaved float samples, nominally -1..1.
struct Sound {
    int channels = 1;
    std::vector<float> data;

    Sound() = default;
    Sound(int ch, float seconds) : channels(ch), data(static_cast<size_t>(seconds * SAMPLE_RATE) * ch, 0.0f) {}
    int Frames() const { return static_cast<int>(data.size()) / channels; }
    float& At(int frame, int ch) { return data[static_cast<size_t>(frame) * channels + ch]; }
    float At(int frame, int ch) const { return data[static_cast<size_t>(frame) * channels + ch]; }
    // Adds a mono sample at frame, placed by pan (-1 left .. 1 right).
    void AddPanned(int frame, float v, float pan);
};

// Equal-temperament frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);
// "A4", "C#3", "Bb2" -> MIDI number; -1 for a rest ("-") or a bad name.
int ParseNote(const char* name);

// Table sine of a phase in cycles (any real value).
float Sine(float phase);

enum class Wave { Sine, Triangle, Saw, Square };

// A band-limited oscillator (polyBLEP edges for saw and square).
class Oscillator {
public:
    explicit Oscillator(Wave w = Wave::Sine, float startPhase = 0.0f) : wave(w), phase(startPhase) {}
    float Next(float hz);
    float Phase() const { return phase; }

private:
    Wave wave;
    float phase;
};

// Attack-decay-sustain-release level at time t of a note held for hold
// seconds (release starts at hold).
float Adsr(float t, float hold, float attack, float decay, float sustain, float release);

// Topology-preserving state-variable filter (stable under fast cutoff change).
class Filter {
public:
    enum Mode { LowPass, BandPass, HighPass };
    explicit Filter(Mode m = LowPass) : mode(m) {}
    float Process(float x, float cutoffHz, float resonance);  // resonance 0..~0.95
    void Reset() { ic1 = ic2 = 0.0f; }

private:
    Mode mode;
    float ic1 = 0.0f, ic2 = 0.0f;
    float lastCutoff = -1.0f, lastResonance = -1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 0.0f;
};

// A one-pole smoother / low-pass.
class OnePole {
public:
    float Process(float x, float cutoffHz);

private:
    float z = 0.0f;
};

// Feedback delay line of a fixed length.
class Delay {
public:
    explicit Delay(int samples) : line(static_cast<size_t>(samples), 0.0f) {}
    float Read() const { return line[pos]; }
    void Write(float v)
    {
        line[pos] = v;
        pos = (pos + 1) % line.size();
    }

private:
    std::vector<float> line;
    size_t pos = 0;
};

// A stereo room: parallel damped combs into series all-passes per side.
class Reverb {
public:
    Reverb(float roomSize, float damping);
    // Processes one frame in place: adds wet signal at the given level.
    void Process(float inL, float inR, float wet, float& outL, float& outR);

private:
    struct Comb {
        Delay line;
        float store = 0.0f;
        float Process(float x, float feedback, float damp);
    };
    struct AllPass {
        Delay line;
        float Process(float x);
    };
    std::vector<Comb> combs[2];
    std::vector<AllPass> allPasses[2];
    float feedback, damp;
};

// White noise in -1..1 from a seeded generator.
class Noise {
public:
    explicit Noise(uint64_t seed) : rng(seed) {}
    float White() { return rng.Unit() * 2.0f - 1.0f; }
    // Brown (integrated) noise, roughly -1..1.
    float Brown();

private:
    Rng rng;
    float brown = 0.0f;
};

// Post-processing.
float Peak(const Sound& s);
// Scales so that the loudest sample is exactly peak.
void Normalise(Sound& s, float peak);
// Linear fades at both ends.
void Fade(Sound& s, float inSeconds, float outSeconds);
// Gentle saturation above the knee; keeps the sound below 1.
void SoftLimit(Sound& s, float knee);
