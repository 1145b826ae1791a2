#pragma once
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace tw::Synth {

// How a melodic track sounds.
struct Instrument {
    Wave wave = Wave::Square;
    Envelope envelope{0.005f, 0.08f, 0.6f, 0.06f};
    float amplitude = 0.3f;
    float duty = 0.5f;
    float gate = 0.9f;           // share of the written length the note is held
    float slideSemitones = 0.f;  // starts this far above (or below) and glides onto the note
    float vibratoRate = 0.f;
    float vibratoDepth = 0.f;
    int octaveShift = 0;
};

enum class Drum { Kick, Snare, HiHat, OpenHat };

// A melodic line written one token per grid step, separated by spaces ("|" is ignored):
//   C4 (a note), C4+E4+G4 (a chord), "." (rest), "-" (holds the previous note one step longer),
//   and a ":N" suffix on any of them meaning "for N steps" (C4+E4+G4:16, .:4).
// A pattern shorter than the song repeats.
struct Track {
    Instrument instrument;
    std::string pattern;
};

// One character per grid step: 'x' hit, 'X' accented hit, anything else but spaces and '|' a
// rest. Repeats like a track's pattern.
struct DrumTrack {
    Drum drum = Drum::Kick;
    std::string pattern;
    float gain = 1.f;
};

struct Song {
    float bpm = 120.f;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;  // 4: sixteenth notes
    int bars = 4;
    std::vector<Track> tracks;
    std::vector<DrumTrack> drums;

    double length() const { return bars * beatsPerBar * 60.0 / bpm; }
    double stepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
    int stepCount() const { return bars * beatsPerBar * stepsPerBeat; }
};

struct NoteEvent {
    int step = 0;
    int steps = 1;           // length on the grid
    std::vector<int> notes;  // MIDI numbers; several for a chord
};

// The events of one pattern over `stepCount` steps (repeating it as needed). Unknown tokens are
// read as rests.
std::vector<NoteEvent> ParsePattern(const std::string& pattern, int stepCount);
struct DrumHit {
    int step = 0;
    float velocity = 1.f;
};
std::vector<DrumHit> ParseDrumPattern(const std::string& pattern, int stepCount);

Buffer RenderDrum(Drum drum, int sampleRate, float gain = 1.f);

// Renders the song to exactly its length; sound ringing past the end wraps to the start so the
// result loops without a seam. Normalised to `peak`.
Buffer RenderSong(const Song& song, int sampleRate, float peak = 0.8f);
// The same song as a deferred clip: its length is known at once, its samples are rendered the
// first time it is played or read.
ClipRef SongClip(Song song, int sampleRate, float peak, std::string name);

}  // namespace tw::Synth
