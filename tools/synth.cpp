/*
 * Generates and shapes sound one sample at a time, then finishes whole buffers in place.
 * Oscillators, filters, reverb and brown noise keep state between calls, so each voice needs its
 * own instance, called once per frame in time order. Sine and Adsr depend only on their arguments,
 * with phase counted in cycles and time in seconds. Levelling, fading and limiting run over a
 * finished Sound, and their order matters because each changes the peaks the next one sees.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

void Sound::AddPanned(int frame, float v, float pan)
{
    // Frames outside the buffer are dropped, so a note may run past the end without the caller
    // trimming it.
    if (frame < 0 || frame >= Frames())
        return;
    if (channels == 1) {
        At(frame, 0) += v;
        return;
    }
    // Constant-power pan.
    float a = (pan + 1.0f) * 0.25f;  // 0..0.5 cycles of a quarter turn
    // Pan -1 gives gains 1 and 0, pan 0 gives 0.707 on both sides, pan 1 gives 0 and 1; the
    // squares add up to 1.
    At(frame, 0) += v * Sine(a * 0.5f + 0.25f);
    At(frame, 1) += v * Sine(a * 0.5f);
}

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Returns a MIDI number, or -1 for a rest or an unreadable name. "C4" gives 12 * 5 + 0 = 60 and
// "Bb3" gives 48 + 10 = 58. One octave digit is read and anything after it is ignored.
int ParseNote(const char* name)
{
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (!name || name[0] == '-' || name[0] == '\0')
        return -1;
    char letter = name[0];
    if (letter < 'A' || letter > 'G')
        return -1;
    int n = steps[letter - 'A'];
    const char* p = name + 1;
    if (*p == '#') {
        ++n;
        ++p;
    } else if (*p == 'b') {
        --n;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return -1;
    int octave = *p - '0';
    return 12 * (octave + 1) + n;
}

namespace {

constexpr int SINE_SIZE = 4096;

// Built on first use. The extra last entry repeats the start of the cycle, so interpolation from
// index 4095 can read its right-hand neighbour.
const std::array<float, SINE_SIZE + 1>& SineTable()
{
    static const std::array<float, SINE_SIZE + 1> table = [] {
        std::array<float, SINE_SIZE + 1> t{};
        for (int i = 0; i <= SINE_SIZE; ++i)
            t[i] = static_cast<float>(std::sin(i * 6.283185307179586 / SINE_SIZE));
        return t;
    }();
    return table;
}

// Smooths the jump of a wave within one step of the phase wrap: -1 just after it, +1 just before,
// fading to 0 a step away. This reduces the aliasing a bare jump would cause.
float PolyBlep(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float Sine(float phase)
{
    float p = phase - std::floor(phase);
    float x = p * SINE_SIZE;
    int i = static_cast<int>(x);
    float f = x - i;
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

float Oscillator::Next(float hz)
{
    // Staying under half a cycle per sample keeps the two PolyBlep ranges apart and lets a single
    // subtraction wrap the phase. A negative frequency, which deep modulation can ask for, holds
    // the phase still.
    float dt = std::min(0.49f, std::max(0.0f, hz / SAMPLE_RATE));
    float v = 0.0f;
    switch (wave) {
    case Wave::Sine:
        v = Sine(phase);
        break;
    case Wave::Triangle:
        v = 1.0f - 4.0f * std::fabs(phase - 0.5f);
        break;
    case Wave::Saw:
        v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        break;
    case Wave::Square: {
        v = phase < 0.5f ? 1.0f : -1.0f;
        v += PolyBlep(phase, dt);
        float shifted = phase + 0.5f;
        v -= PolyBlep(shifted - std::floor(shifted), dt);
        break;
    }
    }
    phase += dt;
    if (phase >= 1.0f)
        phase -= 1.0f;
    return v;
}

// hold is the moment of release, with attack and decay inside it. Zero attack or decay skips that
// stage, but release is a divisor and must be above zero.
float Adsr(float t, float hold, float attack, float decay, float sustain, float release)
{
    if (t < 0.0f)
        return 0.0f;
    auto held = [&](float u) {
        if (u < attack)
            return u / attack;
        u -= attack;
        if (u < decay)
            return 1.0f + (sustain - 1.0f) * (u / decay);
        return sustain;
    };
    if (t < hold)
        return held(t);
    // Release starts from the level actually reached, so a note let go during its attack does not
    // jump. From 0.6, half-way through the release gives 0.6 * 0.25 = 0.15.
    float level = held(hold);
    float r = (t - hold) / release;
    return r >= 1.0f ? 0.0f : level * (1.0f - r) * (1.0f - r);
}

float Filter::Process(float x, float cutoffHz, float resonance)
{
    // The tangent is costly, so coefficients are recomputed only on a change. The state in ic1 and
    // ic2 is kept, which lets the cutoff sweep on each sample.
    if (cutoffHz != lastCutoff || resonance != lastResonance) {
        lastCutoff = cutoffHz;
        lastResonance = resonance;
        // The cap stays below half the sample rate, where the tangent would shoot to infinity.
        float fc = std::max(10.0f, std::min(cutoffHz, SAMPLE_RATE * 0.45f));
        float g = std::tan(3.14159265f * fc / SAMPLE_RATE);
        // k is the damping, from 2 at no resonance down to 0.04; at zero the filter would ring
        // without dying away.
        k = 2.0f - 2.0f * std::min(resonance, 0.98f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
    case LowPass:
        return v2;
    case BandPass:
        return v1;
    case HighPass:
        return x - k * v1 - v2;
    }
    return v2;
}

float OnePole::Process(float x, float cutoffHz)
{
    float a = 1.0f - std::exp(-TWO_PI * cutoffHz / SAMPLE_RATE);
    z += a * (x - z);
    return z;
}

float Reverb::Comb::Process(float x, float fb, float d)
{
    float out = line.Read();
    // A low-pass inside the feedback loop: each pass loses more treble, so the tail darkens as it
    // decays.
    store = out * (1.0f - d) + store * d;
    line.Write(x + store * fb);
    return out;
}

float Reverb::AllPass::Process(float x)
{
    float delayed = line.Read();
    float out = -x + delayed;
    line.Write(x + delayed * 0.5f);
    return out;
}

// A roomSize of 0 to 1 gives feedback of 0.7 to 0.98; at 1 or more the echoes would no longer die
// out.
Reverb::Reverb(float roomSize, float damping) : feedback(0.7f + 0.28f * roomSize), damp(damping)
{
    // Delay lengths (at 44.1 kHz in the classic design) halved for 22.05 kHz;
    // the right side is spread by a few samples for width.
    const int combLengths[8] = {558, 594, 638, 678, 711, 745, 777, 808};
    const int allPassLengths[4] = {278, 220, 170, 113};
    for (int side = 0; side < 2; ++side) {
        for (int len : combLengths)
            combs[side].push_back(Comb{Delay(len + side * 12), 0.0f});
        for (int len : allPassLengths)
            allPasses[side].push_back(AllPass{Delay(len + side * 12)});
    }
}

void Reverb::Process(float inL, float inR, float wet, float& outL, float& outR)
{
    // The small factor makes up for the gain of eight combs in parallel, each able to build up to
    // 1 / (1 - 0.98) = 50 times its input.
    float input = (inL + inR) * 0.015f;
    float result[2];
    for (int side = 0; side < 2; ++side) {
        float acc = 0.0f;
        for (Comb& c : combs[side])
            acc += c.Process(input, feedback, damp);
        for (AllPass& a : allPasses[side])
            acc = a.Process(acc);
        result[side] = acc;
    }
    outL = inL + result[0] * wet;
    outR = inR + result[1] * wet;
}

float Noise::Brown()
{
    // The 0.996 leak pulls the running sum back towards zero, so it cannot drift off for good.
    brown = (brown + White() * 0.04f) * 0.996f;
    return std::max(-1.0f, std::min(1.0f, brown * 3.5f));
}

float Peak(const Sound& s)
{
    float p = 0.0f;
    for (float v : s.data)
        p = std::max(p, std::fabs(v));
    return p;
}

void Normalise(Sound& s, float peak)
{
    float p = Peak(s);
    // A silent or empty sound is left alone, which avoids dividing by zero.
    if (p <= 0.0f)
        return;
    float k = peak / p;
    for (float& v : s.data)
        v *= k;
}

void Fade(Sound& s, float inSeconds, float outSeconds)
{
    int frames = s.Frames();
    int fin = static_cast<int>(inSeconds * SAMPLE_RATE), fout = static_cast<int>(outSeconds * SAMPLE_RATE);
    for (int f = 0; f < frames; ++f) {
        float k = 1.0f;
        if (f < fin)
            k = static_cast<float>(f) / fin;
        // The last frame gets gain 0. Where the two fades overlap the lower gain wins, and a zero
        // length skips its division.
        if (f >= frames - fout)
            k = std::min(k, static_cast<float>(frames - 1 - f) / fout);
        for (int ch = 0; ch < s.channels; ++ch)
            s.At(f, ch) *= k;
    }
}

void SoftLimit(Sound& s, float knee)
{
    for (float& v : s.data) {
        float a = std::fabs(v);
        if (a > knee) {
            // With a knee of 0.8, a sample of 1.0 becomes 0.8 + 0.2 * tanh(1) = 0.95. The curve
            // leaves the knee without a corner and levels off at 1; knee must be below 1.
            float over = (a - knee) / (1.0f - knee);
            a = knee + (1.0f - knee) * std::tanh(over);
            v = v < 0 ? -a : a;
        }
    }
}
