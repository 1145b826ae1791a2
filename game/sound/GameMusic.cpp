/*
 * Writes the menu loop and two match loops as note text, and turns a song into a finished clip.
 * MenuSong and MatchSongs build the chord and bass parts bar by bar with the string helpers, pair
 * them with instruments, and add a melody and drum patterns. MusicClip wraps such a song in a
 * deferred clip that owns it; when the clip is rendered, MasterSong renders, filters and levels
 * the mix. The parts line up because the notes of a bar add up to 16 steps, so a changed note
 * length has to be made up within its bar.
 */
#include "game/sound/GameMusic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundBlocks.h"

// The music: the menu's loop and the match's, and how every loop is mastered.
using namespace tw::Synth;
using namespace SoundBlocks;

namespace {

// --- music ------------------------------------------------------------------------------------

std::string Repeat(const std::string& s, int n) {
    // Each copy ends in a space, so results can be joined with += and the notes stay separate
    // words.
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s + " ";
    return out;
}

// One bar of off-beat chord stabs.
std::string Stabs(const std::string& chord) {
    // A rest of 2 and a chord of 2 make 4 steps, and four of these fill the bar, with the chord
    // starting on steps 2, 6, 10 and 14, counted from 0.
    return Repeat(".:2 " + chord + ":2", 4);
}

// One bar of bass bouncing between the root and its octave, in eighths.
std::string OctaveBass(const std::string& low, const std::string& high) {
    return Repeat(low + ":2 " + high + ":2", 4);
}

// Amplitudes set the balance between a song's parts, not its final level: MasterSong scales the
// whole mix to one loudness afterwards.
Instrument Lead(float duty, float amplitude) {
    return Instrument{.wave = Wave::Square,
                      .envelope = {0.004f, 0.06f, 0.65f, 0.05f},
                      .amplitude = amplitude,
                      .duty = duty,
                      .gate = 0.92f,
                      .vibratoRate = 5.5f,
                      .vibratoDepth = 0.06f};
}

Instrument Bass(Wave wave, float amplitude) {
    return Instrument{.wave = wave,
                      .envelope = {0.003f, 0.05f, 0.7f, 0.03f},
                      .amplitude = amplitude,
                      .duty = 0.5f,
                      .gate = 0.9f,  // with its release it reaches the next note
                      .slideSemitones = 0.3f};
}

// The gate is shorter than the lead's 0.92 and the bass's 0.9, so the stabs stay more detached
// than the other parts.
Instrument Pad(Wave wave, float amplitude, float duty = 0.5f) {
    return Instrument{.wave = wave,
                      .envelope = {0.003f, 0.04f, 0.5f, 0.03f},
                      .amplitude = amplitude,
                      .duty = duty,
                      .gate = 0.7f};
}

}  // namespace

namespace GameSounds {

Song MenuSong() {
    // Easy-going C major: I V vi IV, I V IV V.
    Song s;
    s.bpm = 104;
    s.bars = 8;
    // Entry i here and in roots is the same bar. The chords are inverted to stay between A3 and
    // G4, so the stabs move little from bar to bar.
    const char* chords[] = {"C4+E4+G4", "B3+D4+G4", "A3+C4+E4", "A3+C4+F4",
                            "C4+E4+G4", "B3+D4+G4", "A3+C4+F4", "B3+D4+G4"};
    const char* roots[][2] = {{"C2", "C3"}, {"G1", "G2"}, {"A1", "A2"}, {"F1", "F2"},
                              {"C2", "C3"}, {"G1", "G2"}, {"F1", "F2"}, {"G1", "G2"}};
    std::string stab, bass;
    for (int i = 0; i < 8; ++i) {
        stab += Stabs(chords[i]);
        bass += OctaveBass(roots[i][0], roots[i][1]);
    }
    s.tracks.push_back({Lead(0.25f, 0.2f),
                        "E5:4 G5:2 E5:2 D5:4 C5:4 | D5:4 B4:2 D5:2 G5:6 .:2 | "
                        "C5:4 E5:2 A5:2 G5:4 E5:4 | F5:4 E5:2 D5:2 C5:6 .:2 | "
                        "E5:2 E5:2 G5:2 C6:2 B5:4 G5:4 | A5:4 G5:2 D5:2 G5:8 | "
                        "A5:2 G5:2 F5:2 E5:2 D5:4 C5:4 | D5:4 E5:2 D5:2 B4:4 .:4"});
    s.tracks.push_back({Pad(Wave::Triangle, 0.12f), stab});
    s.tracks.push_back({Bass(Wave::Triangle, 0.4f), bass});
    // A drum pattern is one bar, one character a step, while the tracks above spell out all eight
    // bars.
    s.drums.push_back({Drum::Kick, "x.......x.......", 0.55f});
    s.drums.push_back({Drum::Snare, "....x.......x...", 0.3f});
    s.drums.push_back({Drum::HiHat, "..x...x...x...x.", 0.3f});
    return s;
}

std::vector<Song> MatchSongs() {
    std::vector<Song> songs;
    {
        // Driving A minor: i VI III VII, i VI VII V.
        Song s;
        s.bpm = 132;
        s.bars = 8;
        // The closing E major chord has a G#, the leading note that pulls back to the A minor of
        // bar 1 when the loop starts again.
        const char* chords[] = {"A3+C4+E4", "A3+C4+F4", "G3+C4+E4", "G3+B3+D4",
                                "A3+C4+E4", "A3+C4+F4", "G3+B3+D4", "G#3+B3+E4"};
        const char* roots[][2] = {{"A1", "A2"}, {"F1", "F2"}, {"C2", "C3"}, {"G1", "G2"},
                                  {"A1", "A2"}, {"F1", "F2"}, {"G1", "G2"}, {"E1", "E2"}};
        std::string stab, bass;
        for (int i = 0; i < 8; ++i) {
            stab += Stabs(chords[i]);
            bass += OctaveBass(roots[i][0], roots[i][1]);
        }
        s.tracks.push_back(
            {Lead(0.5f, 0.16f),
             "A4:2 C5:2 E5:2 A5:2 G5:3 E5:1 .:2 E5:2 | F5:2 E5:2 C5:2 A4:2 C5:4 .:4 | "
             "G4:2 C5:2 E5:2 G5:2 F5:3 E5:1 .:2 C5:2 | D5:2 B4:2 G4:2 B4:2 D5:8 | "
             "E5:2 A5:2 E5:2 C5:2 A4:2 C5:2 E5:4 | F5:2 A5:2 F5:2 C5:2 A4:4 C5:4 | "
             "B4:2 D5:2 G5:2 D5:2 B4:2 D5:2 G5:4 | G#5:4 E5:4 B4:4 G#4:4"});
        s.tracks.push_back({Pad(Wave::Square, 0.07f, 0.125f), stab});
        // At equal peaks a square wave is stronger than a triangle (RMS a against a / 1.73), so
        // 0.22 here sits near the menu's triangle bass at 0.4, which gives 0.23.
        s.tracks.push_back({Bass(Wave::Square, 0.22f), bass});
        s.drums.push_back({Drum::Kick, "X.......x.x.....", 0.8f});
        s.drums.push_back({Drum::Snare, "....X.......X...", 0.5f});
        s.drums.push_back({Drum::HiHat, "x.x.x.x.x.x.x.x.", 0.3f});
        songs.push_back(std::move(s));
    }
    {
        // Bouncy E minor with a syncopated bass: i VI III VII, i VI VII VII.
        Song s;
        s.bpm = 144;
        s.bars = 8;
        const char* roots[][2] = {{"E2", "E3"}, {"C2", "C3"}, {"G1", "G2"}, {"D2", "D3"},
                                  {"E2", "E3"}, {"C2", "C3"}, {"D2", "D3"}, {"D2", "D3"}};
        const char* chords[] = {"E4+G4+B4", "E4+G4+C5", "D4+G4+B4",  "D4+F#4+A4",
                                "E4+G4+B4", "E4+G4+C5", "D4+F#4+A4", "D4+F#4+A4"};
        std::string bass, stab;
        for (int i = 0; i < 8; ++i) {
            const std::string lo = roots[i][0], hi = roots[i][1];
            // The lengths 3+3+2 twice make 16 steps: low notes start on 0, 3, 8 and 11, high ones
            // on 6 and 14. The kick below lands on 0, 6 and 8, with the bass.
            bass += lo + ":3 " + lo + ":3 " + hi + ":2 " + lo + ":3 " + lo + ":3 " + hi + ":2 ";
            // Chords start on steps 4 and 12, together with the snare. The first piece must be a
            // std::string, as two char pointers can't be added.
            stab += std::string(".:4 ") + chords[i] + ":2 .:6 " + chords[i] + ":2 .:2 ";
        }
        s.tracks.push_back({Lead(0.25f, 0.17f),
                            "B4:3 B4:3 G4:2 E5:4 D5:4 | C5:3 C5:3 E5:2 G5:4 E5:4 | "
                            "D5:3 D5:3 B4:2 G4:4 B4:4 | A4:3 A4:3 F#4:2 D5:8 | "
                            "E5:2 G5:2 B5:2 G5:2 E5:2 G5:2 B5:4 | C6:2 B5:2 G5:2 E5:2 C5:4 E5:4 | "
                            "D5:2 F#5:2 A5:2 F#5:2 D5:2 F#5:2 A5:4 | B5:4 A5:4 F#5:4 D5:4"});
        s.tracks.push_back({Pad(Wave::Triangle, 0.14f), stab});
        s.tracks.push_back({Bass(Wave::Square, 0.2f), bass});
        s.drums.push_back({Drum::Kick, "X.....x.x.......", 0.8f});
        s.drums.push_back({Drum::Snare, "....X.......X..x", 0.5f});
        s.drums.push_back({Drum::HiHat, "XxxxXxxxXxxxXxxx", 0.2f});
        songs.push_back(std::move(s));
    }
    return songs;
}

Buffer MasterSong(const Song& song) {
    Buffer mix = RenderSong(song, R, 0.7f);
    // Filtered before measuring, so what the filter removes doesn't count towards loudness or
    // peak. A loop can't be padded with silence for the filter's tail, as Finish does for effects,
    // without a gap at the seam.
    HighPass(mix, 20.f, /*loop=*/true);
    // Every loop at the same loudness, its peaks kept a little under full scale.
    const double gainDb = kMusicLoudness - StereoLoudness(mix);
    // Decibels to a factor: a mix measured at -19.4 needs +6 dB, which is 10^(6/20), about 2.
    Gain(mix, static_cast<float>(std::pow(10.0, gainDb / 20.0)));
    // The peak limit wins over the loudness target: a loop with high peaks ends up quieter than
    // kMusicLoudness.
    if (Peak(mix) > 0.95f) Normalize(mix, 0.95f);
    return mix;
}

tw::ClipRef MusicClip(Song song, std::string name) {
    // The loops are long: each is rendered when it is first played, not at start-up.
    const size_t frames = SampleCount(song.length(), R);
    // The song moves into the lambda, which keeps it until the render. That is why the length is
    // read in its own statement: the order in which arguments are evaluated is not fixed.
    return tw::AudioClip::Deferred(std::move(name), frames, R, 1, [song = std::move(song)] {
        Buffer mix = GameSounds::MasterSong(song);
        for (float& v : mix.samples)
            v = std::clamp(v, -1.f, 1.f);
        return std::move(mix.samples);
    });
}

}  // namespace GameSounds
