/*
 * Reads the chord and note text of a score and renders it as sound. Each voice turns its start
 * time into a frame range, clamps the end to the length of the Sound, then steps its oscillators,
 * filters and envelope one frame at a time and adds the result to what is already there, so voices
 * can be laid over one another in any order. A note that runs past the end is cut off, as the
 * buffer is not grown here. The reverb and echo rewrite the whole Sound in place, so they affect
 * just what was added before them.
 */
#include "instruments.h"

#include <cmath>
#include <cstdlib>

#include "canvas.h"

// The notes rise from the root, which comes first: with a root of 62, "Dm" gives 62, 65, 69.
std::vector<int> ChordNotes(const std::string& name, int octave)
{
    // A sharp or flat belongs to the root, so "Bbm7" splits into "Bb" and "m7", not "B" and "bm7".
    std::string root = name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    int base = ParseNote((root + std::to_string(octave)).c_str());
    if (base < 0)
        return {};
    std::string quality = name.substr(root.size());
    std::vector<int> steps;
    if (quality.empty())
        steps = {0, 4, 7};
    else if (quality == "m")
        steps = {0, 3, 7};
    else if (quality == "7")
        steps = {0, 4, 7, 10};
    else if (quality == "m7")
        steps = {0, 3, 7, 10};
    else if (quality == "maj7")
        steps = {0, 4, 7, 11};
    else if (quality == "sus4")
        steps = {0, 5, 7};
    else
        return {};
    std::vector<int> notes;
    for (int s : steps)
        notes.push_back(base + s);
    return notes;
}

// On false the outputs may already have been overwritten, so callers must go by the result; a note
// of -1 means a rest only when the result is true.
bool ParseNoteToken(const std::string& token, int& note, float& beats)
{
    size_t slash = token.find('/');
    if (slash == std::string::npos)
        return false;
    std::string name = token.substr(0, slash);
    char* end = nullptr;
    beats = std::strtof(token.c_str() + slash + 1, &end);
    // The number must reach the end of the token. "A4/" parses nothing and leaves zero beats,
    // which the last test rejects.
    if (!end || *end != '\0' || beats <= 0.0f)
        return false;
    if (name == "-") {
        note = -1;
        return true;
    }
    note = ParseNote(name.c_str());
    return note >= 0;
}

namespace {

int Frame(float seconds) { return static_cast<int>(seconds * SAMPLE_RATE); }

// A filter whose coefficient is recomputed only every few samples, which is
// plenty for slow sweeps and keeps long drones cheap.
class SweptFilter {
public:
    explicit SweptFilter(Filter::Mode m) : filter(m) {}
    float Process(float x, float cutoff, float res)
    {
        // The count starts at zero, so the first sample already takes the caller's cutoff and the
        // initial value of held is not heard.
        if (count++ % 16 == 0)
            held = cutoff;
        return filter.Process(x, held, res);
    }

private:
    Filter filter;
    float held = 1000.0f;
    unsigned count = 0;
};

}  // namespace

// The level applies to each note and is not divided by their number, so a larger chord sums to a
// louder one.
void AddPad(Sound& out, float start, float hold, const std::vector<int>& notes, float level, const PadTone& tone)
{
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + hold + tone.release));
    for (size_t n = 0; n < notes.size(); ++n) {
        float hz = NoteHz(static_cast<float>(notes[n]));
        // Spreads the chord from left to right: three notes sit at -0.6, 0 and 0.6. A single note
        // stays in the centre, which also avoids dividing by zero.
        float pan = notes.size() > 1 ? -0.6f + 1.2f * n / (notes.size() - 1) : 0.0f;
        Oscillator saws[2][2] = {{Oscillator(Wave::Saw, 0.13f * n), Oscillator(Wave::Saw, 0.57f)},
                                 {Oscillator(Wave::Saw, 0.71f), Oscillator(Wave::Saw, 0.29f * n)}};
        Oscillator tris[2] = {Oscillator(Wave::Triangle), Oscillator(Wave::Triangle, 0.5f)};
        SweptFilter lp[2] = {SweptFilter(Filter::LowPass), SweptFilter(Filter::LowPass)};
        float lfoRate = 0.07f + 0.013f * ((tone.seed + n) % 7);
        for (int f = first; f < last; ++f) {
            float t = static_cast<float>(f - first) / SAMPLE_RATE;
            float env = Adsr(t, hold, tone.attack, 0.5f, 0.85f, tone.release);
            // Adding the start time keeps the sweep running on the clock of the whole piece, so it
            // does not restart with each chord; n sets the notes of a chord apart.
            float sweep = 1.0f + tone.motion * Sine(start * lfoRate + t * lfoRate + n * 0.23f);
            for (int side = 0; side < out.channels && side < 2; ++side) {
                // Both sides get one saw below and one above the pitch, with the roles swapped. At
                // 440 Hz and a detune of 0.006 the left plays about 437.4 and 442.7 Hz.
                float d = side == 0 ? 1.0f - tone.detune : 1.0f + tone.detune;
                float saw = saws[side][0].Next(hz * d) + saws[side][1].Next(hz / d);
                float tri = tris[side].Next(hz);
                float v = lp[side].Process(saw * 0.5f * tone.brightness + tri * (1.0f - tone.brightness), tone.cutoff * sweep, 0.15f);
                float gain = out.channels == 2 ? (side == 0 ? 1.0f - 0.4f * pan : 1.0f + 0.4f * pan) : 1.0f;
                out.At(f, side) += v * env * level * gain;
            }
        }
    }
}

void AddLead(Sound& out, float start, float hold, int note, float level, float pan)
{
    float hz = NoteHz(static_cast<float>(note));
    Oscillator saw(Wave::Saw), square(Wave::Square, 0.25f), low(Wave::Saw, 0.5f), vibrato(Wave::Sine);
    SweptFilter lp(Filter::LowPass);
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + hold + 0.35f));
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        // Vibrato fades in between 0.25 and 0.6 seconds, so short notes stay straight. Its full
        // depth is half a percent, about 2.2 Hz at 440 Hz.
        float vib = 1.0f + 0.005f * SmoothStep(0.25f, 0.6f, t) * vibrato.Next(5.3f);
        float env = Adsr(t, hold, 0.045f, 0.25f, 0.8f, 0.3f);
        float bite = 900.0f + 2600.0f * std::exp(-t * 5.0f) + 600.0f * env;
        float v = saw.Next(hz * vib) * 0.55f + square.Next(hz * vib * 1.002f) * 0.3f + low.Next(hz * vib * 0.5f) * 0.3f;
        out.AddPanned(f, lp.Process(v, bite, 0.25f) * env * level, pan);
    }
}

void AddBass(Sound& out, float start, float hold, int note, float level)
{
    float hz = NoteHz(static_cast<float>(note));
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Filter lp(Filter::LowPass);
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + hold + 0.2f));
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        float env = Adsr(t, hold, 0.01f, 0.3f, 0.6f, 0.15f);
        // The sine bypasses the filter, so the fundamental keeps its weight while the saw's cutoff
        // falls from 1150 towards 250 Hz.
        float v = lp.Process(saw.Next(hz), 250.0f + 900.0f * std::exp(-t * 9.0f), 0.3f) * 0.7f + sub.Next(hz) * 0.6f;
        out.AddPanned(f, v * env * level, 0.0f);
    }
}

void AddPluck(Sound& out, float start, int note, float level, float pan, float decay)
{
    float hz = NoteHz(static_cast<float>(note));
    Oscillator a(Wave::Triangle), b(Wave::Square);
    Filter lp(Filter::LowPass);
    // After five decay times the level is down to about 0.7 percent, low enough to stop. The decay
    // must be above zero.
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + decay * 5.0f));
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        // The second factor is a two-millisecond fade-in that prevents a click at the start.
        float env = std::exp(-t / decay) * std::min(1.0f, t * 500.0f);
        float v = lp.Process(a.Next(hz) * 0.7f + b.Next(hz) * 0.25f, 600.0f + 4000.0f * std::exp(-t * 12.0f), 0.2f);
        out.AddPanned(f, v * env * level, pan);
    }
}

void AddBell(Sound& out, float start, int note, float level, float pan, float decay)
{
    float hz = NoteHz(static_cast<float>(note));
    Oscillator carrier(Wave::Sine), modulator(Wave::Sine), shimmer(Wave::Sine);
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + decay * 5.0f));
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        float index = 1.6f * std::exp(-t * 3.0f / decay);
        // Frequency modulation at a ratio that is not whole gives the clangy partials of metal.
        // The swing scales with the pitch and starts at 1.6 times it, so the frequency given to
        // the carrier can dip below zero. It fades three times as fast as the note, leaving a
        // purer tone.
        float v = carrier.Next(hz + modulator.Next(hz * 2.76f) * index * hz) + 0.25f * shimmer.Next(hz * 4.07f) * std::exp(-t * 4.0f);
        out.AddPanned(f, v * std::exp(-t / decay) * std::min(1.0f, t * 400.0f) * level, pan);
    }
}

void AddTimpani(Sound& out, float start, int note, float level)
{
    float hz = NoteHz(static_cast<float>(note));
    Oscillator body(Wave::Sine), over(Wave::Sine);
    Filter lp(Filter::LowPass);
    // Seeding from note and start makes a repeated render identical while separate strikes differ.
    Noise noise(static_cast<uint64_t>(note * 7919 + Frame(start)));
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + 2.0f));
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        // The pitch starts 8 percent sharp and settles quickly, like a struck skin: 110 Hz begins
        // near 119.
        float bend = 1.0f + 0.08f * std::exp(-t * 25.0f);
        float v = body.Next(hz * bend) * std::exp(-t * 2.2f) + over.Next(hz * 1.5f * bend) * 0.35f * std::exp(-t * 4.0f);
        v += lp.Process(noise.White(), 700.0f, 0.2f) * std::exp(-t * 30.0f) * 0.8f;
        out.AddPanned(f, v * level * std::min(1.0f, t * 800.0f), -0.1f);
    }
}

// The peak falls at start + length, so to land on a beat the swell must start that much earlier.
void AddSwell(Sound& out, float start, float length, float level, uint32_t seed)
{
    Noise noise(seed);
    Filter bp(Filter::BandPass);
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + length + 0.4f));
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        float rise = t < length ? std::pow(t / length, 2.5f) : std::exp(-(t - length) * 9.0f);
        float v = bp.Process(noise.White(), 3000.0f + 5000.0f * rise, 0.2f);
        for (int ch = 0; ch < out.channels; ++ch)
            out.At(f, ch) += v * rise * level * (ch == 0 ? 1.0f : 0.9f);
    }
}

void AddDrone(Sound& out, float start, float length, int note, float level, float beat, uint32_t seed)
{
    float hz = NoteHz(static_cast<float>(note));
    Oscillator o[4] = {Oscillator(Wave::Sine), Oscillator(Wave::Sine, 0.3f), Oscillator(Wave::Triangle, 0.6f),
                       Oscillator(Wave::Sine, 0.1f)};
    int first = Frame(start), last = std::min(out.Frames(), Frame(start + length));
    // Each fade takes at most 30 percent of the length, so the two cannot overlap: 10 seconds
    // gives 3-second fades. Both lie inside the length, with no tail after it.
    float fade = std::min(4.0f, length * 0.3f);
    for (int f = first; f < last; ++f) {
        float t = static_cast<float>(f - first) / SAMPLE_RATE;
        float env = std::min(1.0f, t / fade) * std::min(1.0f, (length - t) / fade);
        float slow = 0.8f + 0.2f * Sine(t * 0.05f + seed * 0.1f);
        float l = o[0].Next(hz) * 0.6f + o[2].Next(hz * 2.0f) * 0.15f;
        // The right side runs beat Hz above the left. With 55 Hz and a beat of 0.5, the two drift
        // in and out of step every two seconds.
        float r = o[1].Next(hz + beat) * 0.6f + o[3].Next(hz * 3.0f + beat) * 0.08f;
        if (out.channels == 2) {
            out.At(f, 0) += l * env * level * slow;
            out.At(f, 1) += r * env * level * slow;
        } else {
            out.At(f, 0) += (l + r) * 0.5f * env * level * slow;
        }
    }
}

// The tail rings only within the existing frames, so the Sound needs spare time at its end.
void AddReverb(Sound& s, float room, float damping, float wet)
{
    Reverb reverb(room, damping);
    for (int f = 0; f < s.Frames(); ++f) {
        float l = s.At(f, 0), r = s.channels == 2 ? s.At(f, 1) : l;
        float ol, orr;
        reverb.Process(l, r, wet, ol, orr);
        s.At(f, 0) = ol;
        if (s.channels == 2)
            s.At(f, 1) = orr;
    }
}

void AddEcho(Sound& s, float seconds, float feedback, float mix)
{
    int len = Frame(seconds);
    Delay left(len), right(len + Frame(0.013f));
    OnePole toneL, toneR;
    for (int f = 0; f < s.Frames(); ++f) {
        float l = s.At(f, 0), r = s.channels == 2 ? s.At(f, 1) : l;
        // Both delays are read before either is written, because each write feeds on the other
        // side's echo. With 0.3 seconds, a left sound returns on the left at 0.3 and on the right
        // at 0.613. Feedback must stay below 1 for the echoes to die away.
        float dl = left.Read(), dr = right.Read();
        // The echoes cross sides and darken as they repeat.
        left.Write(l + toneL.Process(dr, 3000.0f) * feedback);
        right.Write(r + toneR.Process(dl, 3000.0f) * feedback);
        s.At(f, 0) = l + dl * mix;
        if (s.channels == 2)
            s.At(f, 1) = r + dr * mix;
    }
}
