// The six ambient tracks (sounds/ambient1.ogg .. ambient6.ogg), each a
// different texture over the chords of data/content/ambient.txt:
//   drift      slow pads, wind and far bells (deep space)
//   engine     a low machine pulse, hum and hiss (the engine room)
//   nebula     warm seventh chords with a shimmer
//   signal     gliding tones and echoing bleeps (an alien signal)
//   starlight  a pentatonic arpeggio in echoes over a soft pad
//   void       a beating minor drone, a heartbeat and metal creaks
// They fade in and out so that starting one at any moment never clicks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>

#include "audio_files.h"
#include "content.h"
#include "instruments.h"

namespace {

// The settings of one track as read from the data file. The chords share the track's length
// equally, so a longer list means faster changes.
struct Track {
    std::string style;
    float seconds = 60.0f;
    int root = 38;
    std::vector<std::string> chords;
};

// Mixes band-passed noise into what the sound already holds. Both channels draw from one generator
// in turn, so left and right get different values, and the right filter sits slightly higher,
// which spreads the wind across the stereo field.
void AddWind(Sound& s, float level, float centre, uint32_t seed)
{
    Noise noise(seed);
    Filter bp[2] = {Filter(Filter::BandPass), Filter(Filter::BandPass)};
    float gust = 0.5f;
    for (int f = 0; f < s.Frames(); ++f) {
        // The gusts change slowly: the filters are retuned every 32 samples.
        if (f % 32 == 0) {
            float t = static_cast<float>(f) / SAMPLE_RATE;
            // With both sines within -1..1 the gust stays in 0..1, so the loudness factor below
            // runs from 0.4 to 1.4 and the wind never dies away completely.
            gust = 0.5f + 0.5f * Sine(t * 0.043f) * Sine(t * 0.11f + 0.3f);
        }
        for (int ch = 0; ch < 2; ++ch)
            s.At(f, ch) += bp[ch].Process(noise.White(), centre * (0.7f + 0.6f * gust + 0.1f * ch), 0.7f) * level * (0.4f + gust);
    }
}

// Gives each chord an equal slice of the track: 60 seconds and four chords start pads at 0, 15, 30
// and 45. Starts come from the index, so a chord without notes leaves its own slice empty and does
// not shift the later ones.
void ChordPads(Sound& s, const Track& tr, float level, const PadTone& tone, int octave, bool addNinth)
{
    float each = tr.seconds / tr.chords.size();
    for (size_t i = 0; i < tr.chords.size(); ++i) {
        std::vector<int> notes = ChordNotes(tr.chords[i], octave);
        if (notes.empty())
            continue;
        // An octave and a whole tone above the first note. This must follow the empty check
        // because it reads notes[0].
        if (addNinth)
            notes.push_back(notes[0] + 14);
        AddPad(s, i * each, each, notes, level, tone);
    }
}

void Drift(Sound& s, const Track& tr)
{
    PadTone tone;
    tone.attack = 4.0f;
    tone.release = 5.0f;
    tone.cutoff = 700.0f;
    tone.motion = 0.5f;
    tone.brightness = 0.5f;
    ChordPads(s, tr, 0.05f, tone, 3, false);
    AddDrone(s, 0, tr.seconds, tr.root, 0.18f, 0.12f, 1);
    AddWind(s, 0.05f, 600.0f, 21);
    Rng rng(22);
    // Semitone steps of a minor pentatonic scale. With root 38 the bells fall between 74 and 96,
    // and none starts in the last six seconds, which leaves them time to ring out.
    const int scale[5] = {0, 3, 5, 7, 10};
    for (float t = 3.0f; t < tr.seconds - 6.0f; t += rng.Range(3.0f, 7.0f))
        AddBell(s, t, tr.root + 36 + scale[rng.Int(0, 4)] + 12 * rng.Int(0, 1), 0.05f, rng.Range(-0.8f, 0.8f), 1.8f);
}

void Engine(Sound& s, const Track& tr)
{
    AddDrone(s, 0, tr.seconds, tr.root, 0.2f, 0.3f, 2);
    AddDrone(s, 0, tr.seconds, tr.root + 19, 0.04f, 0.7f, 3);
    // Machine pulse: a filtered thump twice a second, a softer off-beat hiss.
    Noise noise(31);
    // 70 beats a minute, so a thump about every 0.857 seconds, with the hiss starting half a
    // period, about 0.43 seconds, later.
    float period = 60.0f / 70.0f;
    for (float t = 1.0f; t < tr.seconds - 1.0f; t += period) {
        AddTimpani(s, t, tr.root, 0.22f);
        // A new filter for each hiss, so nothing rings over from the previous one, while the
        // shared noise generator runs on and makes each burst different.
        Filter hp(Filter::HighPass);
        int first = static_cast<int>((t + period * 0.5f) * SAMPLE_RATE);
        for (int f = first; f < std::min(s.Frames(), first + SAMPLE_RATE / 6); ++f) {
            float u = static_cast<float>(f - first) / SAMPLE_RATE;
            // The decay reaches e^-5, below one percent, when the burst is cut after a sixth of a
            // second, so the cut is not heard as a click.
            float v = hp.Process(noise.White(), 5000.0f, 0.1f) * std::exp(-u * 30.0f) * 0.06f;
            s.At(f, 0) += v;
            s.At(f, 1) += v * 0.8f;
        }
    }
    PadTone tone;
    tone.attack = 3.0f;
    tone.release = 3.0f;
    tone.cutoff = 450.0f;
    tone.brightness = 0.8f;
    ChordPads(s, tr, 0.035f, tone, 2, false);
    AddWind(s, 0.03f, 3000.0f, 32);
}

void Nebula(Sound& s, const Track& tr)
{
    PadTone tone;
    tone.attack = 3.0f;
    tone.release = 4.0f;
    tone.cutoff = 1800.0f;
    tone.motion = 0.4f;
    tone.detune = 0.008f;
    ChordPads(s, tr, 0.05f, tone, 3, true);
    // A second, quieter and brighter layer of the same chords two octaves up, without the added
    // ninth. It copies the tone so attack, release, motion and detune stay matched.
    PadTone air = tone;
    air.cutoff = 4000.0f;
    air.brightness = 0.2f;
    ChordPads(s, tr, 0.02f, air, 5, false);
    AddDrone(s, 0, tr.seconds, tr.root, 0.1f, 0.2f, 4);
}

void Signal(Sound& s, const Track& tr)
{
    AddDrone(s, 0, tr.seconds, tr.root, 0.16f, 0.5f, 5);
    // Gliding tones: a sine sliding between chord tones.
    float each = tr.seconds / tr.chords.size();
    Oscillator glide(Wave::Sine), wobble(Wave::Sine);
    // The glide starts two octaves above the root, the same pitch it heads for when a chord yields
    // no notes.
    float hz = NoteHz(static_cast<float>(tr.root + 24));
    for (int f = 0; f < s.Frames(); ++f) {
        float t = static_cast<float>(f) / SAMPLE_RATE;
        // Rounding could push t / each up to the chord count at the very end, so the index is held
        // at the last chord.
        size_t i = std::min(tr.chords.size() - 1, static_cast<size_t>(t / each));
        std::vector<int> notes = ChordNotes(tr.chords[i], 4);
        // Moves to the next of three chord tones every 2.7 seconds. A chord that yields notes must
        // therefore yield at least three.
        int pick = static_cast<int>(t / 2.7f) % 3;
        float target = NoteHz(static_cast<float>(notes.empty() ? tr.root + 24 : notes[pick]));
        // Closes a fixed fraction of the gap per sample, about 63 percent in 8300 samples. That
        // makes the slide, and its speed depends on the sample rate.
        hz += (target - hz) * 0.00012f;
        float v = glide.Next(hz * (1.0f + 0.004f * wobble.Next(4.5f)));
        float swell = 0.5f + 0.5f * Sine(t * 0.09f);
        s.AddPanned(f, v * 0.06f * swell, Sine(t * 0.03f) * 0.6f);
    }
    Rng rng(51);
    for (float t = 2.0f; t < tr.seconds - 4.0f; t += rng.Range(1.5f, 4.5f)) {
        int base = tr.root + 48 + rng.Int(0, 12);
        // The limit is drawn again before each pluck, so two are certain and further ones grow
        // less likely. Each lies five semitones above the last.
        for (int k = 0; k < rng.Int(2, 4); ++k)
            AddPluck(s, t + k * 0.09f, base + k * 5, 0.05f, rng.Range(-0.9f, 0.9f), 0.06f);
    }
    // The echo works on the whole mix, so it comes after all layers have been added.
    AddEcho(s, 0.41f, 0.55f, 0.5f);
}

void Starlight(Sound& s, const Track& tr)
{
    PadTone tone;
    tone.attack = 2.5f;
    tone.release = 3.0f;
    tone.cutoff = 1100.0f;
    tone.brightness = 0.4f;
    ChordPads(s, tr, 0.04f, tone, 3, false);
    float each = tr.seconds / tr.chords.size();
    const float step = 0.3f;
    Rng rng(61);
    for (float t = 2.0f; t < tr.seconds - 4.0f; t += step) {
        size_t i = std::min(tr.chords.size() - 1, static_cast<size_t>(t / each));
        std::vector<int> notes = ChordNotes(tr.chords[i], 5);
        // About three steps in ten are rests. A chord without notes is skipped before the random
        // draw.
        if (notes.empty() || rng.Unit() < 0.3f)
            continue;
        int n = notes[rng.Int(0, static_cast<int>(notes.size()) - 1)] + (rng.Unit() < 0.2f ? 12 : 0);
        AddPluck(s, t, n, 0.06f, rng.Range(-0.6f, 0.6f), 0.35f);
    }
    // Three steps make 0.9 seconds, so the repeats land on the arpeggio's own grid. Change the
    // step and the echo follows.
    AddEcho(s, step * 3.0f, 0.45f, 0.35f);
}

void Void(Sound& s, const Track& tr)
{
    AddDrone(s, 0, tr.seconds, tr.root, 0.2f, 0.9f, 7);
    AddDrone(s, 0, tr.seconds, tr.root + 7, 0.08f, 1.3f, 8);
    // An octave and a semitone above the root, kept quiet: the clash gives the drone its unease.
    AddDrone(s, 0, tr.seconds, tr.root + 13, 0.03f, 0.4f, 9);
    // A slow heartbeat.
    for (float t = 2.0f; t < tr.seconds - 2.0f; t += 1.6f) {
        AddTimpani(s, t, tr.root - 5, 0.2f);
        // The second, softer beat of each pair, 0.28 seconds after the first.
        AddTimpani(s, t + 0.28f, tr.root - 5, 0.12f);
    }
    // Creaks: short resonant noise bursts with a falling pitch.
    Rng rng(71);
    Noise noise(72);
    for (float t = 4.0f; t < tr.seconds - 4.0f; t += rng.Range(4.0f, 9.0f)) {
        Filter bp(Filter::BandPass);
        float hz = rng.Range(300.0f, 900.0f), pan = rng.Range(-0.8f, 0.8f), len = rng.Range(0.4f, 1.2f);
        int first = static_cast<int>(t * SAMPLE_RATE);
        for (int f = first; f < std::min(s.Frames(), first + static_cast<int>(len * SAMPLE_RATE)); ++f) {
            float u = static_cast<float>(f - first) / SAMPLE_RATE;
            // Half a sine wave: zero at both ends and full in the middle, so a creak starts and
            // stops without a click.
            float env = std::sin(3.14159f * u / len);
            // The centre falls by 30 percent over the burst, for instance from 900 to 630 Hz.
            s.AddPanned(f, bp.Process(noise.White(), hz * (1.0f - 0.3f * u / len), 0.93f) * env * 0.025f, pan);
        }
    }
    AddWind(s, 0.025f, 300.0f, 73);
}

// Builds one track in a sound of its own, which lets several run at once. Any style name not
// listed here gets Void.
Sound Render(const Track& tr)
{
    Sound s(2, tr.seconds);
    if (tr.style == "drift")
        Drift(s, tr);
    else if (tr.style == "engine")
        Engine(s, tr);
    else if (tr.style == "nebula")
        Nebula(s, tr);
    else if (tr.style == "signal")
        Signal(s, tr);
    else if (tr.style == "starlight")
        Starlight(s, tr);
    else
        Void(s, tr);
    AddReverb(s, 0.9f, 0.5f, 1.2f);
    SoftLimit(s, 0.7f);
    // Fading after the reverb makes sure its tail is faded too.
    Fade(s, 3.0f, 4.0f);
    // Vorbis may overshoot the original a little: leave headroom.
    Normalise(s, 0.8f);
    return s;
}

}  // namespace

// A track with bad settings is reported and skipped while the others are still written, but the
// result is then false.
bool WriteAmbientTracks(const ContentContext& ctx)
{
    DataFile file;
    if (!file.Load(ctx.dataDir + "/ambient.txt")) {
        std::fprintf(stderr, "ambient: cannot read ambient.txt\n");
        return false;
    }
    // The tracks do not depend on each other: render them side by side.
    std::vector<std::future<bool>> jobs;
    bool ok = true;
    for (int i = 1; i <= 6; ++i) {
        std::string key = "ambient" + std::to_string(i);
        Track tr;
        tr.style = file.Text(key + ".style");
        tr.seconds = static_cast<float>(std::atof(file.Text(key + ".seconds").c_str()));
        tr.root = ParseNote(file.Text(key + ".root").c_str());
        tr.chords = file.Values(key + ".chords");
        // Text that atof cannot read counts as zero seconds and is refused here as too short.
        if (tr.seconds < 45.0f || tr.seconds > 90.0f || tr.root < 0 || tr.chords.empty()) {
            std::fprintf(stderr, "ambient: %s is incomplete or out of range\n", key.c_str());
            ok = false;
            continue;
        }
        std::string path = ctx.SoundPath(key + ".ogg");
        // Captured by copy, because the job may still be running when this pass of the loop ends
        // and its variables are gone.
        jobs.push_back(std::async(std::launch::async, [tr, path, i] {
            return WriteOgg(Render(tr), path, 0.3f, 0x56414E00 + i);
        }));
    }
    for (auto& job : jobs)
        ok = job.get() && ok;
    return ok;
}
