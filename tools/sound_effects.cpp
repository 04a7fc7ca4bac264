// The seven sound effects, mono WAV: plasma bolt, blaster, hit, explosion,
// teleport, main-screen chime and the crew bracelet's chirp.
#include <cmath>

#include "audio_files.h"
#include "content.h"

namespace {

// A hostile plasma bolt: a bright zap falling in pitch, a hiss of plasma.
Sound PlasmaBolt()
{
    // One channel, 0.45 s long. The oscillators, filters and noise source carry state from one
    // sample to the next, so they are made before the loop and stepped once per frame; making them
    // inside it would restart the wave at each sample.
    Sound s(1, 0.45f);
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Filter lp(Filter::LowPass), bp(Filter::BandPass);
    Noise noise(11);
    for (int i = 0; i < s.Frames(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        // The pitch starts at 1680 Hz and sinks towards 180 Hz: at 0.1 s the exponential is about
        // 0.25, giving roughly 550 Hz.
        float hz = 180.0f + 1500.0f * std::exp(-t * 14.0f);
        // The second factor ramps up over the first 2.5 ms, so the zap starts from zero rather
        // than with a click.
        float env = std::exp(-t * 7.5f) * std::min(1.0f, t * 400.0f);
        float zap = lp.Process(saw.Next(hz) * 0.6f + sub.Next(hz * 0.5f) * 0.5f, 600.0f + 5000.0f * std::exp(-t * 9.0f), 0.6f);
        float hiss = bp.Process(noise.White(), 2500.0f + 3000.0f * std::exp(-t * 12.0f), 0.4f) * std::exp(-t * 16.0f);
        s.At(i, 0) = (zap + hiss * 0.8f) * env;
    }
    return s;
}

// The Kalveron's blaster: a buzzing beam with a warble, cut off with a drop.
Sound Blaster()
{
    Sound s(1, 0.7f);
    Oscillator a(Wave::Square), b(Wave::Saw), lfo(Wave::Sine), mod(Wave::Sine);
    Filter lp(Filter::LowPass);
    Noise noise(12);
    for (int i = 0; i < s.Frames(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        float warble = lfo.Next(31.0f);
        // Over the last 0.2 s drop runs from 0 to 1, which pulls the pitch down to 0.55 of its
        // value, from about 220 Hz to 121 Hz.
        float drop = t > 0.5f ? (t - 0.5f) * 5.0f : 0.0f;
        float hz = 220.0f * (1.0f + 0.03f * warble) * (1.0f - 0.45f * drop);
        float fm = mod.Next(hz * 2.01f) * 90.0f;
        float tone = a.Next(hz + fm) * 0.5f + b.Next(hz * 1.5f + fm) * 0.4f;
        // The two branches nearly meet at 0.5 s, 0.875 before and 0.88 after, so no step is heard;
        // a new slope needs a new 0.88 too. The second reaches zero at 0.7 s, where the sound
        // ends.
        float env = std::min(1.0f, t * 150.0f) * (t < 0.5f ? 1.0f - 0.25f * t : std::max(0.0f, 0.88f - drop * 0.88f));
        float body = lp.Process(tone + noise.White() * 0.15f, 1800.0f + 1400.0f * warble * 0.5f + 1200.0f, 0.5f);
        s.At(i, 0) = body * env;
    }
    return s;
}

// A hit on a hull: a thump, a metallic clang and crackle.
Sound Hit()
{
    Sound s(1, 0.5f);
    Oscillator thump(Wave::Sine), ring1(Wave::Sine), ring2(Wave::Sine);
    Filter bp(Filter::BandPass), lp(Filter::LowPass);
    Noise noise(13);
    for (int i = 0; i < s.Frames(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        float body = thump.Next(40.0f + 90.0f * std::exp(-t * 30.0f)) * std::exp(-t * 11.0f);
        // 1093 is about 2.67 times 410, so the two rings do not blend into one musical note and
        // sound like struck metal.
        float clang = (ring1.Next(410.0f) * 0.6f + ring2.Next(1093.0f) * 0.4f) * std::exp(-t * 18.0f) * 0.5f;
        float crackle = bp.Process(noise.White(), 1800.0f, 0.3f) * std::exp(-t * 22.0f);
        float grit = lp.Process(noise.White(), 900.0f, 0.2f) * std::exp(-t * 9.0f) * 0.6f;
        s.At(i, 0) = (body + clang + crackle * 0.9f + grit) * std::min(1.0f, t * 800.0f);
    }
    return s;
}

// A ship breaking apart: a sharp crack, then a long low rumble.
Sound Explosion()
{
    Sound s(1, 2.8f);
    Oscillator boom(Wave::Sine);
    Filter lp(Filter::LowPass), lp2(Filter::LowPass), hp(Filter::HighPass);
    Noise noise(14), debris(15);
    for (int i = 0; i < s.Frames(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        float crack = hp.Process(noise.White(), 1200.0f, 0.1f) * std::exp(-t * 25.0f);
        float rumble = lp.Process(noise.Brown() * 2.0f + noise.White() * 0.3f, 120.0f + 1600.0f * std::exp(-t * 2.6f), 0.35f);
        // The ramp of about 17 ms holds the rumble back so that the crack, which has no ramp,
        // lands first.
        rumble *= std::exp(-t * 1.3f) * std::min(1.0f, t * 60.0f);
        float sub = boom.Next(28.0f + 45.0f * std::exp(-t * 5.0f)) * std::exp(-t * 2.2f) * 0.8f;
        // Rattling debris: sparse clicks in the first second.
        float click = (debris.White() > 0.995f - 0.01f * std::exp(-t * 2.0f)) ? debris.White() : 0.0f;
        // The click threshold climbs from 0.985 towards 0.995, so clicks grow rarer with time. The
        // low-pass rounds each one into a short tick.
        float rattle = lp2.Process(click, 2500.0f, 0.2f) * std::exp(-t * 2.5f) * 2.0f;
        s.At(i, 0) = crack * 0.8f + rumble * 1.2f + sub + rattle;
    }
    return s;
}

// Teleport: a shimmering sweep of partials rising together over a whoosh.
Sound Teleport()
{
    Sound s(1, 1.7f);
    Oscillator partials[6], trem(Wave::Sine);
    Filter bp(Filter::BandPass);
    Noise noise(16);
    const float ratios[6] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};
    for (int i = 0; i < s.Frames(); ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        // Runs from 0 to 1, fastest at the start. The 1.7 is the length of the sound and must
        // change with it, as must the envelope below, whose hold and release add up to 1.2 + 0.5 =
        // 1.7 s.
        float rise = std::pow(t / 1.7f, 0.7f);
        float base = 220.0f * std::pow(2.0f, rise * 2.2f);
        float sum = 0.0f;
        for (int k = 0; k < 6; ++k) {
            // Sine takes cycles, not radians, so the partials pulse 5 to 13.5 times a second, from
            // staggered offsets, and do not swell together.
            float twinkle = 0.5f + 0.5f * Sine(t * (5.0f + k * 1.7f) + k * 0.31f);
            sum += partials[k].Next(base * ratios[k]) * twinkle / (1.0f + k * 0.6f);
        }
        float shimmer = 0.75f + 0.25f * trem.Next(18.0f);
        float whoosh = bp.Process(noise.White(), 500.0f + 4000.0f * rise, 0.55f);
        float env = Adsr(t, 1.2f, 0.25f, 0.3f, 0.8f, 0.5f);
        s.At(i, 0) = (sum * 0.45f * shimmer + whoosh * 0.5f) * env;
    }
    return s;
}

// The main-screen chime: two soft bell notes a fifth apart.
Sound Chime()
{
    Sound s(1, 1.6f);
    struct Bell {
        float start, hz;
    };
    const Bell bells[2] = {{0.0f, NoteHz(76)}, {0.18f, NoteHz(83)}};
    for (const Bell& b : bells) {
        Oscillator carrier(Wave::Sine), modulator(Wave::Sine);
        int first = static_cast<int>(b.start * SAMPLE_RATE);
        for (int i = first; i < s.Frames(); ++i) {
            // Time counts from this bell's own start, so the second one, 0.18 s in, gets the same
            // strike and decay as the first.
            float t = static_cast<float>(i - first) / SAMPLE_RATE;
            float index = 2.2f * std::exp(-t * 6.0f);
            // Frequency modulation: the index dies away faster than the loudness (6.0 against
            // 3.2), so a bright strike mellows into a nearly pure tone.
            float v = carrier.Next(b.hz + modulator.Next(b.hz * 3.5f) * index * b.hz);
            s.At(i, 0) += v * std::exp(-t * 3.2f) * std::min(1.0f, t * 300.0f) * 0.5f;
        }
    }
    return s;
}

// The crew bracelet: two quick electronic blips.
Sound Bracelet()
{
    Sound s(1, 0.3f);
    const float starts[2] = {0.0f, 0.09f}, pitches[2] = {1320.0f, 1760.0f};
    for (int n = 0; n < 2; ++n) {
        Oscillator o(Wave::Square);
        Filter lp(Filter::LowPass);
        int first = static_cast<int>(starts[n] * SAMPLE_RATE);
        for (int i = first; i < s.Frames(); ++i) {
            float t = static_cast<float>(i - first) / SAMPLE_RATE;
            // The first blip lasts 0.06 + 0.05 = 0.11 s but the second starts at 0.09 s, so the
            // samples are added, not assigned.
            float env = Adsr(t, 0.06f, 0.003f, 0.02f, 0.6f, 0.05f);
            s.At(i, 0) += lp.Process(o.Next(pitches[n]), 3500.0f, 0.2f) * env * 0.5f;
        }
    }
    return s;
}

// Works on its own copy of the sound. The fade comes first so that the peak is measured on what
// remains after it, which brings the effects to the same 0.85 peak.
bool Finish(Sound s, const ContentContext& ctx, const char* name)
{
    Fade(s, 0.0f, 0.02f);
    Normalise(s, 0.85f);
    return WriteWav(s, ctx.SoundPath(name));
}

}  // namespace

bool WriteSoundEffects(const ContentContext& ctx)
{
    bool ok = Finish(PlasmaBolt(), ctx, "PlasBolt.wav");
    // Finish stands to the left of && so that an earlier failure does not short-circuit it: the
    // remaining files are still written.
    ok = Finish(Blaster(), ctx, "Blaster.wav") && ok;
    ok = Finish(Hit(), ctx, "Hit.wav") && ok;
    ok = Finish(Explosion(), ctx, "Explode.wav") && ok;
    ok = Finish(Teleport(), ctx, "TeleUp.wav") && ok;
    ok = Finish(Chime(), ctx, "MScreen.wav") && ok;
    ok = Finish(Bracelet(), ctx, "Bracelet.wav") && ok;
    return ok;
}
