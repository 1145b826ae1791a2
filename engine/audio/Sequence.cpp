/*
 * Turns songs written as text into audio. The parsers place notes and hits on a grid of steps and
 * repeat short patterns to fill the song; RenderSong synthesizes each distinct sound once, adds it
 * into one mono buffer at its step's time and normalizes the sum. SongClip wraps the same work in
 * a clip that renders later.
 */
#include "engine/audio/Sequence.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"

namespace tw::Synth {

namespace {
// Hit velocities, multiplied by the drum track's gain when mixed: a normal hit on a track of gain
// 0.5 comes in at 0.35.
constexpr float kAccent = 1.f;
constexpr float kNormalHit = 0.7f;

// One token of a melodic pattern: its notes (empty for a rest), its length, whether it holds.
struct Token {
    std::vector<int> notes;
    int steps = 1;
    bool hold = false;
};

// Splits off the length first, so that ":N" works alike on notes, chords, rests and holds.
// "C4+E4:8" becomes two notes lasting 8 steps.
Token ParseToken(std::string_view text) {
    Token t;
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        int n = 1;
        auto tail = text.substr(colon + 1);
        auto [ptr, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), n);
        // A missing, unreadable or non-positive number leaves the length at 1. No token is
        // therefore shorter than a step, which lets ParsePattern count on moving forward.
        if (ec == std::errc() && n > 0) t.steps = n;
        text = text.substr(0, colon);
    }
    if (text == "-") {
        t.hold = true;
        return t;
    }
    if (text == ".") return t;
    size_t start = 0;
    while (start <= text.size()) {
        size_t plus = text.find('+', start);
        if (plus == std::string_view::npos) plus = text.size();
        const std::string_view name = text.substr(start, plus - start);
        const int midi = ParseNote(name);
        // A bad name is dropped with a warning and the rest of the chord stays. If no name is
        // left, the token is a rest of the same length.
        if (midi >= 0)
            t.notes.push_back(midi);
        else
            Log::Warning("Synth: not a note: " + std::string(name));
        start = plus + 1;
    }
    return t;
}
}  // namespace

// Reads the pattern once into `one`, then copies it along the grid. "C4 - . E4:2" is 5 steps long
// with notes at 0 and 3; over 8 steps it yields notes at 0, 3 and 5.
std::vector<NoteEvent> ParsePattern(const std::string& pattern, int stepCount) {
    std::vector<NoteEvent> one;
    int steps = 0;
    std::istringstream in(pattern);
    std::string word;
    while (in >> word) {
        if (word == "|") continue;
        Token t = ParseToken(word);
        if (t.hold) {
            // A hold lengthens the last note only if that note reaches up to this step. After a
            // rest, or at the start of the pattern, it just passes time like a rest.
            if (!one.empty() && one.back().step + one.back().steps == steps)
                one.back().steps += t.steps;
        } else if (!t.notes.empty()) {
            one.push_back(NoteEvent{steps, t.steps, std::move(t.notes)});
        }
        steps += t.steps;
    }
    std::vector<NoteEvent> out;
    // A pattern without tokens would leave the loop below adding 0 forever.
    if (steps == 0) return out;
    for (int base = 0; base < stepCount; base += steps) {
        for (const NoteEvent& e : one) {
            // Events are in step order, so the later ones lie past the end too. A note that starts
            // inside keeps its full length even if it runs over the end.
            if (base + e.step >= stepCount) break;
            NoteEvent copy = e;
            copy.step += base;
            out.push_back(std::move(copy));
        }
    }
    return out;
}

// Unlike the melodic form, each character is a step of its own and there is no length suffix; a
// tab or line break also takes up a step. "x..X" over 6 steps hits at 0, 3 and 4.
std::vector<DrumHit> ParseDrumPattern(const std::string& pattern, int stepCount) {
    std::vector<DrumHit> one;
    int steps = 0;
    for (char c : pattern) {
        if (c == ' ' || c == '|') continue;
        if (c == 'x') one.push_back({steps, kNormalHit});
        if (c == 'X') one.push_back({steps, kAccent});
        ++steps;
    }
    std::vector<DrumHit> out;
    if (steps == 0) return out;
    for (int base = 0; base < stepCount; base += steps)
        for (const DrumHit& h : one)
            if (base + h.step < stepCount) out.push_back({base + h.step, h.velocity});
    return out;
}

Buffer RenderDrum(Drum drum, int sampleRate, float gain) {
    Buffer out;
    switch (drum) {
        case Drum::Kick: {
            // The body's pitch falls from 150 to 42 Hz, and a 12 ms burst of low-passed noise adds
            // the attack. The longer layer is rendered first, so `out` already spans the one mixed
            // into it.
            Tone body{.wave = Wave::Sine,
                      .frequency = 150.f,
                      .endFrequency = 42.f,
                      .duration = 0.22f,
                      .amplitude = 1.f,
                      .envelope = {0.001f, 0.12f, 0.25f, 0.09f}};
            out = Render(body, sampleRate);
            Noise click{.duration = 0.012f,
                        .amplitude = 0.35f,
                        .color = NoiseColor::LowPass,
                        .cutoff = 3000.f,
                        .envelope = {0.0005f, 0.004f, 0.3f, 0.006f},
                        .seed = 11};
            MixInto(out, Render(click, sampleRate), 0);
            break;
        }
        case Drum::Snare: {
            Noise rattle{.duration = 0.16f,
                         .amplitude = 0.7f,
                         .color = NoiseColor::HighPass,
                         .cutoff = 1200.f,
                         .envelope = {0.001f, 0.05f, 0.35f, 0.1f},
                         .seed = 23};
            out = Render(rattle, sampleRate);
            Tone body{.wave = Wave::Triangle,
                      .frequency = 220.f,
                      .endFrequency = 160.f,
                      .duration = 0.08f,
                      .amplitude = 0.6f,
                      .envelope = {0.001f, 0.03f, 0.3f, 0.04f}};
            MixInto(out, Render(body, sampleRate), 0);
            break;
        }
        case Drum::HiHat:
        case Drum::OpenHat: {
            // Both hats share level and filter; the open one differs in its length, two envelope
            // values and the noise seed.
            const bool open = drum == Drum::OpenHat;
            Noise hat{.duration = open ? 0.2f : 0.045f,
                      .amplitude = 0.45f,
                      .color = NoiseColor::HighPass,
                      .cutoff = 6000.f,
                      .envelope = {0.0005f, open ? 0.06f : 0.015f, 0.3f, open ? 0.12f : 0.02f},
                      .seed = open ? 37u : 31u};
            out = Render(hat, sampleRate);
            break;
        }
    }
    // Applied after the layers are joined, so it does not change their balance.
    Gain(out, gain);
    return out;
}

Buffer RenderSong(const Song& song, int sampleRate, float peak) {
    Buffer mix = Silence(song.length(), sampleRate);
    const int stepCount = song.stepCount();
    const double step = song.stepSeconds();

    // Loops repeat the same few notes many times: render each (track, note, length) once.
    std::map<std::tuple<size_t, int, int>, Buffer> cache;
    for (size_t ti = 0; ti < song.tracks.size(); ++ti) {
        const Track& track = song.tracks[ti];
        const Instrument& ins = track.instrument;
        for (const NoteEvent& e : ParsePattern(track.pattern, stepCount)) {
            for (int midi : e.notes) {
                // The track index stands for the instrument, and the step count is included
                // because it sets the duration. Equal notes on two tracks are rendered separately.
                auto key = std::make_tuple(ti, midi, e.steps);
                auto it = cache.find(key);
                if (it == cache.end()) {
                    // An octave is 12 semitones: note 60 with a shift of -1 becomes 48. It is a
                    // float so that a slide may be a fraction of a semitone.
                    const float note = static_cast<float>(midi + 12 * ins.octaveShift);
                    Tone tone{.wave = ins.wave,
                              .frequency = NoteFrequency(note + ins.slideSemitones),
                              .endFrequency = ins.slideSemitones != 0 ? NoteFrequency(note) : 0.f,
                              // Held for the gated length, then released: the release
                              // rings past the note-off instead of eating into the note.
                              .duration = static_cast<float>(e.steps * step * ins.gate +
                                                             ins.envelope.release),
                              .amplitude = ins.amplitude,
                              .duty = ins.duty,
                              .envelope = ins.envelope,
                              .vibratoRate = ins.vibratoRate,
                              .vibratoDepth = ins.vibratoDepth};
                    it = cache.emplace(key, Render(tone, sampleRate)).first;
                }
                // The last argument wraps the tail. In an 8 s song, a 0.51 s note starting at 7.75
                // s puts its final 0.26 s at the beginning.
                MixInto(mix, it->second, e.step * step, 1.f, true);
            }
        }
    }
    std::map<Drum, Buffer> drums;
    for (const DrumTrack& d : song.drums) {
        auto it = drums.find(d.drum);
        // Rendered at gain 1 and kept by drum kind, so tracks with different gains can share it;
        // gain and velocity come in at the mix.
        if (it == drums.end()) it = drums.emplace(d.drum, RenderDrum(d.drum, sampleRate)).first;
        for (const DrumHit& h : ParseDrumPattern(d.pattern, stepCount))
            MixInto(mix, it->second, h.step * step, d.gain * h.velocity, true);
    }
    // Comes last because the sum of all tracks decides the scale. Track amplitudes and gains thus
    // set the balance, not the final level.
    Normalize(mix, peak);
    return mix;
}

ClipRef SongClip(Song song, int sampleRate, float peak, std::string name) {
    // Taken before `song` is moved into the closure below. It uses the same length as RenderSong,
    // so the announced frame count fits the samples delivered later.
    const size_t frames = SampleCount(song.length(), sampleRate);
    return AudioClip::Deferred(std::move(name), frames, sampleRate, 1,
                               [song = std::move(song), sampleRate, peak] {
                                   Buffer mix = RenderSong(song, sampleRate, peak);
                                   for (float& s : mix.samples)
                                       s = std::clamp(s, -1.f, 1.f);  // as ToClip does
                                   // A member is not moved out implicitly on return; without the
                                   // move the whole buffer would be copied.
                                   return std::move(mix.samples);
                               });
}

}  // namespace tw::Synth
