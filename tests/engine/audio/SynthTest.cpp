/*
 * Checks sound synthesis from the bottom up: tones, envelopes and noise are rendered into buffers,
 * buffers are mixed and joined, note names and patterns are parsed, songs are rendered from them,
 * and clips wrap the result. Rendered sound is judged mainly by its length, RMS, peak and rate of
 * sign changes within tolerances, while parsing and buffer arithmetic are compared with worked
 * values. Clips are checked both when filled at once and when rendered on first read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Sequence.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace tw;
using namespace tw::Synth;

namespace {
// One sample lasts 1 / kRate seconds, which is the tolerance the length checks below allow.
constexpr int kRate = 22050;

// Sign changes per second over [begin, end): twice the frequency of a periodic wave.
double CrossingsPerSecond(const Buffer& b, size_t begin, size_t end) {
    int crossings = 0;
    // Starts one past begin because each step compares a sample with the one before it. The range
    // must not be empty, since the count is divided by its size.
    for (size_t i = begin + 1; i < end; ++i)
        if ((b.samples[i - 1] < 0) != (b.samples[i] < 0)) ++crossings;
    // For example, a 440 Hz sine over 0.5 s changes sign about 440 times, which gives 880 per
    // second.
    return crossings * static_cast<double>(b.sampleRate) / (end - begin);
}
}  // namespace

TEST(SynthTone, EveryWaveHasItsLengthPitchAndLoudness) {
    struct Case {
        Wave wave;
        float freq;
        float duration;
    };
    for (Case c : {Case{Wave::Sine, 440, 0.5f}, Case{Wave::Square, 220, 0.25f},
                   Case{Wave::Triangle, 660, 0.3f}, Case{Wave::Saw, 330, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        Tone tone{.wave = c.wave,
                  .frequency = c.freq,
                  .duration = c.duration,
                  .amplitude = 0.5f,
                  .envelope = {0.01f, 0.f, 1.f, 0.01f}};
        Buffer b = Render(tone, kRate);
        EXPECT_NEAR(b.length(), c.duration, 1.0 / kRate);
        EXPECT_GT(Rms(b), 0.15);
        // The peak may pass the amplitude by a tenth, up to 0.55.
        EXPECT_LE(Peak(b), 0.5f * 1.1f);
        const double crossings = CrossingsPerSecond(b, 0, b.samples.size());
        // Each cycle crosses zero twice, so half the rate is the pitch. The margin is 5 percent,
        // 22 Hz at 440.
        EXPECT_NEAR(crossings / 2, c.freq, c.freq * 0.05);
    }
}

TEST(SynthTone, PitchSlideGlidesFromStartToEndFrequency) {
    Tone tone{.wave = Wave::Sine,
              .frequency = 800,
              .endFrequency = 200,
              .duration = 1.f,
              .amplitude = 0.8f,
              .envelope = {0.f, 0.f, 1.f, 0.f}};
    Buffer b = Render(tone, kRate);
    const size_t n = b.samples.size();
    // A twentieth is 1102 samples, about 0.05 s, so a single crossing more or less shifts the
    // result by 10 Hz. The tolerances below leave room for that.
    const double start = CrossingsPerSecond(b, 0, n / 20) / 2;
    const double end = CrossingsPerSecond(b, n - n / 20, n) / 2;
    EXPECT_NEAR(start, 800 * 0.97, 60);  // the first twentieth averages a little below 800
    EXPECT_NEAR(end, 200 * 1.03, 20);
}

TEST(SynthEnvelope, ShapesStartAndEnd) {
    Tone tone{.wave = Wave::Sine,
              .frequency = 440,
              .duration = 0.5f,
              .amplitude = 1.f,
              .envelope = {0.05f, 0.05f, 0.5f, 0.1f}};
    Buffer b = Render(tone, kRate);
    // n is 11025. The sustain check below reads 2000 samples either side of the middle, about 0.16
    // s to 0.34 s, which lies between the end of the decay at 0.1 s and the start of the release
    // at 0.4 s.
    const size_t n = b.samples.size();
    // 110 samples, about 5 ms: a tenth of the 50 ms attack.
    const size_t ms5 = kRate / 200;
    EXPECT_LT(Rms(b, 0, ms5), 0.1);       // still rising
    EXPECT_LT(Rms(b, n - ms5, n), 0.05);  // released
    EXPECT_NEAR(b.samples.back(), 0.f, 1e-3f);
    // Sustain: a sine at half level has an RMS of 0.5 / sqrt(2).
    EXPECT_NEAR(Rms(b, n / 2 - 2000, n / 2 + 2000), 0.5 / std::sqrt(2.0), 0.02);
    // The peak of the attack reaches full level.
    EXPECT_GT(Rms(b, kRate * 45 / 1000, kRate * 55 / 1000), 0.6);
}

TEST(SynthEnvelope, PhasesLongerThanTheSoundShrinkToFit) {
    const Envelope e{0.5f, 0.5f, 0.5f, 0.5f};
    const size_t n = 1000;  // far shorter than 2 s of phases
    float maxLevel = 0;
    for (size_t i = 0; i < n; ++i)
        maxLevel = std::max(maxLevel, EnvelopeLevel(e, i, n, kRate));
    // The phases are scaled down, not cut off. 1000 samples last about 45 ms, and a 0.5 s attack
    // cut there would have climbed only to about a tenth of full level.
    EXPECT_NEAR(maxLevel, 1.f, 0.01f);
    EXPECT_FLOAT_EQ(EnvelopeLevel(e, 0, n, kRate), 0.f);
    EXPECT_NEAR(EnvelopeLevel(e, n - 1, n, kRate), 0.f, 1e-6f);
}

TEST(SynthNoise, ColoursDifferInBrightnessAndSeedsRepeat) {
    // The envelope is flat, so colour and seed alone make the difference between the buffers.
    auto make = [](NoiseColor color, uint32_t seed) {
        return Render(Noise{.duration = 0.3f,
                            .amplitude = 0.6f,
                            .color = color,
                            .cutoff = 1500,
                            .envelope = {0.f, 0.f, 1.f, 0.f},
                            .seed = seed},
                      kRate);
    };
    Buffer white = make(NoiseColor::White, 1), low = make(NoiseColor::LowPass, 1),
           high = make(NoiseColor::HighPass, 1);
    for (const Buffer* b : {&white, &low, &high}) {
        EXPECT_NEAR(b->length(), 0.3, 1.0 / kRate);
        EXPECT_GT(Rms(*b), 0.1);
        // Each colour peaks at the requested amplitude, so filtering does not lower the peak.
        EXPECT_NEAR(Peak(*b), 0.6f, 1e-4f);
    }
    const size_t n = white.samples.size();
    // More sign changes mean a brighter sound: low-pass noise must have less than half of white's,
    // and high-pass at least nine tenths.
    EXPECT_LT(CrossingsPerSecond(low, 0, n), CrossingsPerSecond(white, 0, n) * 0.5);
    EXPECT_GT(CrossingsPerSecond(high, 0, n), CrossingsPerSecond(white, 0, n) * 0.9);
    // Equal seeds must repeat sample for sample, not just sound alike.
    EXPECT_EQ(make(NoiseColor::White, 1).samples, white.samples);
    EXPECT_NE(make(NoiseColor::White, 2).samples, white.samples);
}

TEST(SynthBuffer, MixAppendNormalize) {
    // At 100 samples per second, times turn directly into indices: 0.9 s is index 90, and the 30
    // samples of src last 0.3 s.
    Buffer dst = Silence(1.0, 100);
    Buffer src(100, 30);
    std::fill(src.samples.begin(), src.samples.end(), 0.5f);

    MixInto(dst, src, 0.9, 1.f, /*wrap=*/true);  // 10 samples at the end, 20 at the start
    EXPECT_EQ(dst.samples.size(), 100u);
    EXPECT_FLOAT_EQ(dst.samples[95], 0.5f);
    // Index 19 is the last wrapped sample and 20 the first one left untouched.
    EXPECT_FLOAT_EQ(dst.samples[19], 0.5f);
    EXPECT_FLOAT_EQ(dst.samples[20], 0.f);

    MixInto(dst, src, 0.9, 2.f, /*wrap=*/false);  // grows instead
    // 90 + 30 samples end at 120, past the old end of 100.
    EXPECT_EQ(dst.samples.size(), 120u);
    // Mixing adds: 0.5 from the first pass plus 0.5 * 2 makes 1.5, and the buffer does not clip
    // it. Index 119 lies in the new part and holds only the 1.0.
    EXPECT_FLOAT_EQ(dst.samples[95], 1.5f);
    EXPECT_FLOAT_EQ(dst.samples[119], 1.f);

    Append(dst, src, 0.1);
    // The 0.1 s gap is 10 silent samples, 120 to 129, followed by the 30 of src: 160 in all.
    EXPECT_EQ(dst.samples.size(), 160u);
    EXPECT_FLOAT_EQ(dst.samples[125], 0.f);
    EXPECT_FLOAT_EQ(dst.samples[130], 0.5f);

    Normalize(dst, 0.9f);
    EXPECT_FLOAT_EQ(Peak(dst), 0.9f);
    Buffer silent = Silence(0.1, 100);
    // A silent buffer has no peak to scale up from and must stay at zero.
    Normalize(silent);
    EXPECT_EQ(Peak(silent), 0.f);
}

TEST(SynthNotes, NamesAndFrequencies) {
    struct Case {
        const char* name;
        int midi;
    };
    // Octave -1 starts at 0 and each octave adds 12, so F#3 is 4 * 12 + 6 = 54. Letters may be
    // lower case. -1 stands for anything unreadable: an unknown letter, a missing octave, a note
    // out of range or an empty name.
    for (Case c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb5", 82}, Case{"c2", 36},
                   Case{"C-1", 0}, Case{"H4", -1}, Case{"C", -1}, Case{"C44", -1}, Case{"", -1}}) {
        EXPECT_EQ(ParseNote(c.name), c.midi) << c.name;
    }
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.f);
    EXPECT_NEAR(NoteFrequency(60), 261.63f, 0.01f);
    // Twelve semitones above 69 doubles the frequency.
    EXPECT_NEAR(NoteFrequency(81), 880.f, 0.01f);
}

TEST(SynthSequence, PatternTokensHoldsChordsAndRepeats) {
    auto events = ParsePattern("C4 - E4+G4 . | A4:3 -", 16);  // 8 steps, repeated
    // The bar line takes no step. One pass gives three events, C4, the E4 and G4 chord, and A4,
    // and 16 steps hold two passes.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].step, 0);
    EXPECT_EQ(events[0].steps, 2);
    EXPECT_EQ(events[0].notes, std::vector<int>{60});
    EXPECT_EQ(events[1].step, 2);
    EXPECT_EQ(events[1].notes, (std::vector<int>{64, 67}));
    EXPECT_EQ(events[2].step, 4);
    // A4:3 lasts three steps and the dash after it adds a fourth.
    EXPECT_EQ(events[2].steps, 4);
    EXPECT_EQ(events[3].step, 8);

    auto hits = ParseDrumPattern("x..X x...", 12);
    // The pattern has hits on 0, 3 and 4 of its 8 steps. The repeat adds 8 and 11, and 12 is
    // already past the end.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[1].step, 3);
    // A capital X is an accent and hits harder than a small one.
    EXPECT_GT(hits[1].velocity, hits[0].velocity);
    EXPECT_EQ(hits[3].step, 8);
    EXPECT_EQ(hits[4].step, 11);
    EXPECT_TRUE(ParsePattern("", 16).empty());

    // A typo is a rest, and says so.
    LogCapture log;
    auto typo = ParsePattern("C4 Q4 E4", 3);
    ASSERT_EQ(typo.size(), 2u);
    // The unreadable token still takes up its step, so E4 stays on step 2 and the rest of the
    // pattern keeps its timing.
    EXPECT_EQ(typo[1].step, 2);
    EXPECT_TRUE(log.Contains("Synth: not a note: Q4"));
}

TEST(SynthSequence, SongLengthIsBarsTimesBeatsAtTheTempo) {
    struct Case {
        float bpm;
        int bars;
        int beats;
    };
    for (Case c : {Case{120, 4, 4}, Case{140, 2, 4}, Case{96, 8, 3}}) {
        Song song;
        song.bpm = c.bpm;
        song.bars = c.bars;
        song.beatsPerBar = c.beats;
        song.tracks.push_back({Instrument{}, "C3 . G3 . C4 . G3 ."});
        song.drums.push_back({Drum::Kick, "x...", 1});
        Buffer b = RenderSong(song, kRate);
        // For example, 8 bars of 3 beats at 96 bpm are 24 * 60 / 96 = 15 s.
        const double expected = c.bars * c.beats * 60.0 / c.bpm;
        EXPECT_NEAR(b.length(), expected, 1.0 / kRate) << c.bpm;
        EXPECT_GT(Rms(b), 0.05);
        // No level is passed to RenderSong here, and its default brings the peak to 0.8.
        EXPECT_NEAR(Peak(b), 0.8f, 1e-4f);
    }
}

TEST(SynthSequence, ANoteRingingPastTheEndWrapsToTheStart) {
    Song song;
    song.bpm = 120;
    song.bars = 1;
    Instrument ins;
    // The full gate keeps the note sounding for all its steps, and the 0.01 s release keeps it
    // from smearing into the silence measured below.
    ins.gate = 1.f;
    ins.envelope = {0.001f, 0.f, 1.f, 0.01f};
    // Only the last step plays, and it is held for four steps: three of them wrap around.
    song.tracks.push_back({ins, ".:15 C5:4"});
    Buffer b = RenderSong(song, kRate);
    // At 120 bpm a step lasts 0.125 s, 2756 samples. The note starts on step 15 of 16 and goes on
    // through steps 0, 1 and 2, so the range from step 5 up to 14 keeps clear of both its ends.
    const size_t step = static_cast<size_t>(song.stepSeconds() * kRate);
    EXPECT_GT(Rms(b, 0, step), 0.3);               // the wrapped tail
    EXPECT_LT(Rms(b, 5 * step, 14 * step), 1e-6);  // silence in between
}

TEST(SynthSequence, EveryDrumSounds) {
    // The list is written out by hand, so a new drum is covered only once it is added here.
    for (Drum d : {Drum::Kick, Drum::Snare, Drum::HiHat, Drum::OpenHat}) {
        Buffer b = RenderDrum(d, kRate);
        EXPECT_GT(b.length(), 0.03) << static_cast<int>(d);
        EXPECT_GT(Rms(b), 0.03) << static_cast<int>(d);
    }
}

TEST(SynthClip, ToClipKeepsSamplesNameAndLength) {
    Buffer b = Render(Tone{.duration = 0.25f}, kRate);
    b.samples[10] = 3.f;  // out of range values are clipped
    ClipRef clip = ToClip(b, "beep");
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->sampleRate(), kRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.25, 1.0 / kRate);
    EXPECT_FLOAT_EQ(clip->Sample(10), 1.f);
    EXPECT_GT(clip->Rms(), 0.1);

    auto pcm = AudioClip::FromPcm16("pcm", {0, 16384, -32768, 32767, 5}, 8000, 2);
    // Two channels need two samples for each frame, so five samples make two whole frames.
    EXPECT_EQ(pcm->frameCount(), 2u);  // the torn fifth sample is dropped
    // Sample takes the frame, then the channel. 16-bit values are divided by 32768: 16384 becomes
    // 0.5 and -32768 becomes -1.
    EXPECT_FLOAT_EQ(pcm->Sample(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(pcm->Sample(1, 0), -1.f);
    EXPECT_NEAR(pcm->length(), 2.0 / 8000, 1e-12);
    EXPECT_NE(pcm->id(), clip->id());
}

TEST(SynthClip, ADeferredClipKnowsItsLengthAndRendersOnceOnFirstRead) {
    int renders = 0;
    auto render = [&renders] {
        ++renders;
        // Five samples, one short of the 3 frames * 2 channels = 6 that the first clip below
        // promises.
        return std::vector<float>{0.5f, -0.5f, 1.f, -1.f, 0.25f};
    };
    ClipRef clip = AudioClip::Deferred("later", 3, 8000, 2, render);
    EXPECT_EQ(clip->frameCount(), 3u);
    EXPECT_NEAR(clip->length(), 3.0 / 8000, 1e-12);
    EXPECT_FALSE(clip->rendered());
    // Frame count and length come from the promised numbers, so asking for them must not render
    // anything.
    EXPECT_EQ(renders, 0);

    // Frame 1, channel 1 is index 3 of the interleaved samples, -1. This read is the one that
    // triggers the render.
    EXPECT_FLOAT_EQ(clip->Sample(1, 1), -1.f);
    EXPECT_TRUE(clip->rendered());
    // Held to the promised length: the missing sample is silence.
    EXPECT_EQ(clip->floatSamples().size(), 6u);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), 0.25f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 1), 0.f);
    EXPECT_FLOAT_EQ(clip->Peak(), 1.f);
    EXPECT_GT(clip->Rms(), 0.3);
    // The sample, peak and RMS reads above all share the one render.
    EXPECT_EQ(renders, 1);

    // Samples beyond the promised length are dropped.
    ClipRef shorter = AudioClip::Deferred("shorter", 1, 8000, 2, render);
    EXPECT_EQ(shorter->floatSamples(), (std::vector<float>{0.5f, -0.5f}));
    // Each clip renders for itself, so the shared counter goes up once more.
    EXPECT_EQ(renders, 2);
}

TEST(SynthClip, ASongClipIsTheRenderedSongMadeOnFirstPlay) {
    Song song;
    song.bpm = 140;
    song.bars = 2;
    song.tracks.push_back({Instrument{}, "C3 E3 G3 C4 G3 E3 C3 ."});
    song.drums.push_back({Drum::Snare, "..x...x.", 0.7f});
    ClipRef clip = SongClip(song, kRate, 0.7f, "loop");
    EXPECT_FALSE(clip->rendered());
    EXPECT_EQ(clip->name(), "loop");
    // The length is worked out from the song while the clip is still unrendered.
    EXPECT_NEAR(clip->length(), song.length(), 1.0 / kRate);

    ClipRef now = ToClip(RenderSong(song, kRate, 0.7f), "now");
    ASSERT_EQ(clip->frameCount(), now->frameCount());
    // Reading the samples here renders the clip. They must equal the direct render exactly, snare
    // included, so rendering a song twice has to give the same result; both use the level 0.7.
    EXPECT_EQ(clip->floatSamples(), now->floatSamples());
}
