// Instruments and effects shared by the title music and the ambient tracks,
// and the small notation the hand-written scores use.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

// A chord name ("Dm", "Bb", "Fmaj7", "Em7", "C#", "Gsus4") as MIDI notes
// from a root in the given octave; empty for a name that cannot be read.
std::vector<int> ChordNotes(const std::string& name, int octave);

// "A4/1.5" -> note (-1 for a rest) and length in beats; false when bad.
bool ParseNoteToken(const std::string& token, int& note, float& beats);

// Voices: each adds one note (or chord) into a stereo sound, starting at
// start seconds and held for hold seconds, then released.
struct PadTone {
    float attack = 0.8f, release = 1.5f;
    float cutoff = 1400.0f;    // low-pass cutoff in Hz
    float motion = 0.3f;       // depth of the slow cutoff sweep (0..1)
    float detune = 0.006f;     // ratio between the two saws of a voice
    float brightness = 1.0f;   // saw (1) .. triangle (0) blend
    uint32_t seed = 1;
};
void AddPad(Sound& out, float start, float hold, const std::vector<int>& notes, float level, const PadTone& tone);
void AddLead(Sound& out, float start, float hold, int note, float level, float pan);
void AddBass(Sound& out, float start, float hold, int note, float level);
void AddPluck(Sound& out, float start, int note, float level, float pan, float decay);
void AddBell(Sound& out, float start, int note, float level, float pan, float decay);
void AddTimpani(Sound& out, float start, int note, float level);
void AddSwell(Sound& out, float start, float length, float level, uint32_t seed);
void AddDrone(Sound& out, float start, float length, int note, float level, float beat, uint32_t seed);

// Effects over a whole stereo sound.
void AddReverb(Sound& s, float room, float damping, float wet);
void AddEcho(Sound& s, float seconds, float feedback, float mix);
