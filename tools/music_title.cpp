// The title music (sounds/VantrellTitle.wav): the score in
// data/content/title_theme.txt played by a string pad, a brass lead, bass,
// timpani and, in its second half, an arpeggio; stereo, with a hall reverb.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio_files.h"
#include "content.h"
#include "instruments.h"

namespace {

// Note times are kept in beats and become seconds only in Perform, while rolls, swells and
// arpeggioFrom hold bar numbers counted from 1. The default 999 keeps the arpeggio out of a score
// with fewer bars than that.
struct Score {
    float beat = 0.7f;  // seconds
    int beatsPerBar = 4;
    std::vector<std::string> chords;
    struct Note {
        float startBeat, beats;
        int note;
    };
    std::vector<Note> melody;
    std::vector<int> rolls, swells;
    int arpeggioFrom = 999;
};

// A word that is no number becomes 0 through atoi, which matches no bar, as bars are counted from
// 1.
std::vector<int> Numbers(const std::vector<std::string>& words)
{
    std::vector<int> out;
    for (const std::string& w : words)
        out.push_back(std::atoi(w.c_str()));
    return out;
}

bool ReadScore(const std::string& path, Score& score)
{
    DataFile file;
    if (!file.Load(path)) {
        std::fprintf(stderr, "music: cannot read %s\n", path.c_str());
        return false;
    }
    // The tempo is in beats per minute, so 120 gives a beat of 0.5 seconds.
    score.beat = 60.0f / std::atof(file.Text("tempo").c_str());
    score.beatsPerBar = std::atoi(file.Text("beats").c_str());
    score.chords = file.Values("chords");
    score.rolls = Numbers(file.Values("rolls"));
    score.swells = Numbers(file.Values("swells"));
    if (file.Has("arpeggio.from"))
        score.arpeggioFrom = std::atoi(file.Text("arpeggio.from").c_str());
    // Both run on across the melody keys, so the lines join into one tune in the order Keys gives,
    // and a bar may begin in one and end in the next.
    float at = 0.0f, barStart = 0.0f;
    for (const std::string& key : file.Keys()) {
        if (key.rfind("melody", 0) != 0)
            continue;
        for (const std::string& token : file.Values(key)) {
            if (token == "|") {
                // A bar is checked when its closing bar line is met; a bar line put before the
                // first note would close a bar of 0 beats and fail. The tolerance absorbs rounding
                // from summed fractions of a beat.
                if (std::fabs(at - barStart - score.beatsPerBar) > 1e-3f) {
                    std::fprintf(stderr, "music: a bar of %s holds %.2f beats\n", key.c_str(), at - barStart);
                    return false;
                }
                barStart = at;
                continue;
            }
            int note;
            float beats;
            if (!ParseNoteToken(token, note, beats)) {
                std::fprintf(stderr, "music: bad note '%s'\n", token.c_str());
                return false;
            }
            // A negative note is a rest: it adds nothing to the melody but still moves the time
            // on.
            if (note >= 0)
                score.melody.push_back({at, beats, note});
            at += beats;
        }
    }
    return !score.chords.empty();
}

bool Contains(const std::vector<int>& v, int x)
{
    for (int i : v)
        if (i == x)
            return true;
    return false;
}

Sound Perform(const Score& score)
{
    float bar = score.beat * score.beatsPerBar;
    int bars = static_cast<int>(score.chords.size());
    Sound mix(2, bars * bar + 4.0f);
    PadTone strings;
    strings.attack = 1.2f;
    strings.release = 2.0f;
    strings.cutoff = 1500.0f;
    for (int b = 0; b < bars; ++b) {
        float t = b * bar;
        // Elements up to [2] are read below, so each chord must yield at least three notes.
        std::vector<int> low = ChordNotes(score.chords[b], 3), high = ChordNotes(score.chords[b], 4);
        std::vector<int> voicing{low[0], low[2], high[1], high[0] + 12};
        bool last = b == bars - 1;
        // Pads swell in over the intro and stay on the last chord.
        float level = b < 2 ? 0.05f + 0.03f * b : 0.09f;
        AddPad(mix, t, last ? bar + 1.0f : bar, voicing, level, strings);
        int root = low[0] - 12;
        if (b >= 2 && !last) {
            AddBass(mix, t, score.beat * 1.4f, root, 0.32f);
            AddBass(mix, t + score.beat * 1.5f, score.beat * 0.4f, root, 0.22f);
            AddBass(mix, t + score.beat * 2.0f, score.beat * 0.9f, low[2] - 12, 0.26f);
            AddBass(mix, t + score.beat * 3.0f, score.beat * 0.9f, root + 12, 0.22f);
        } else if (last) {
            AddBass(mix, t, bar, root, 0.3f);
        }
        if (b >= 2)
            AddTimpani(mix, t, root + 12, b == bars - 2 ? 0.7f : 0.45f);
        // Eight strokes fill the last beat of the bar, from 0.12 up to 0.40, the last one an
        // eighth of a beat before the next bar.
        if (Contains(score.rolls, b + 1))
            for (int k = 0; k < 8; ++k)
                AddTimpani(mix, t + bar - score.beat * (1.0f - k / 8.0f), root + 12, 0.12f + 0.04f * k);
        if (Contains(score.swells, b + 1))
            AddSwell(mix, t + bar - score.beat * 2.0f, score.beat * 2.0f, 0.12f, 900 + b);
        if (b + 1 >= score.arpeggioFrom && !last) {
            std::vector<int> tones{high[0], high[1], high[2], high[0] + 12};
            for (int k = 0; k < score.beatsPerBar * 2; ++k) {
                // Even steps climb the four tones while odd steps descend, so the eight steps of a
                // 4-beat bar take tones 0, 3, 1, 2, 2, 1, 3, 0.
                int note = tones[(k % 2 == 0) ? (k / 2) % 4 : (3 - k / 2 % 4)];
                AddPluck(mix, t + k * score.beat * 0.5f, note + 12, 0.07f, k % 2 ? 0.5f : -0.5f, 0.25f);
            }
        }
    }
    for (const Score::Note& n : score.melody) {
        float start = n.startBeat * score.beat, hold = n.beats * score.beat * 0.92f;
        AddLead(mix, start, hold, n.note, 0.16f, 0.1f);
        AddLead(mix, start + 0.012f, hold, n.note - 12, 0.07f, -0.25f);
    }
    // The echo goes in first so that the reverb also works on its repeats.
    AddEcho(mix, score.beat * 0.75f, 0.25f, 0.12f);
    AddReverb(mix, 0.82f, 0.4f, 0.9f);
    return mix;
}

}  // namespace

bool WriteTitleMusic(const ContentContext& ctx)
{
    Score score;
    if (!ReadScore(ctx.dataDir + "/title_theme.txt", score))
        return false;
    Sound music = Perform(score);
    // The level is set on the limited signal, since limiting changes the peak, and the fade then
    // shapes the ends of the finished sound.
    SoftLimit(music, 0.7f);
    Normalise(music, 0.89f);
    Fade(music, 0.01f, 1.5f);
    return WriteWav(music, ctx.SoundPath("VantrellTitle.wav"));
}
