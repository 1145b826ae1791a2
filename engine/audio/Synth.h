#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tw::Synth {

// Mono float samples being composed; turned into a clip with ToClip.
struct Buffer {
    int sampleRate = 22050;
    std::vector<float> samples;

    Buffer() = default;
    Buffer(int rate, size_t count) : sampleRate(rate), samples(count, 0.f) {}
    double length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
    }
};

enum class Wave { Sine, Square, Triangle, Saw };

// Attack rises from 0 to 1, decay falls to the sustain level, and the release falls to 0 at the
// very end of the sound (the release is part of the sound's duration). Seconds; when the phases
// do not fit they shrink in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

struct Tone {
    Wave wave = Wave::Square;
    float frequency = 440.f;
    float endFrequency = 0.f;  // > 0: glides exponentially to it over the duration
    float duration = 0.2f;     // seconds
    float amplitude = 0.5f;
    float duty = 0.5f;  // pulse width of Square
    Envelope envelope;
    float vibratoRate = 0.f;   // Hz
    float vibratoDepth = 0.f;  // semitones
};

enum class NoiseColor { White, LowPass, HighPass };

struct Noise {
    float duration = 0.1f;
    float amplitude = 0.5f;
    NoiseColor color = NoiseColor::White;
    float cutoff = 2000.f;  // Hz, for the filtered colours
    float endCutoff = 0.f;  // > 0: the cutoff sweeps to it over the duration
    Envelope envelope{0.001f, 0.05f, 0.3f, 0.04f};
    uint32_t seed = 1;  // same seed, same burst
};

// Samples in `seconds` at `sampleRate`, rounded to the nearest: every buffer's length.
size_t SampleCount(double seconds, int sampleRate);
Buffer Silence(double seconds, int sampleRate);
Buffer Render(const Tone& tone, int sampleRate);
Buffer Render(const Noise& noise, int sampleRate);

// Shapes samples in place by the envelope over their whole length.
void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope, int sampleRate);
// Level of the envelope at sample i of n.
float EnvelopeLevel(const Envelope& envelope, size_t i, size_t n, int sampleRate);

// Adds src into dst starting at `atSeconds`. dst grows to hold it unless `wrap`, in which case the
// part past the end is added at the start (seamless loops).
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1.f, bool wrap = false);
// src appended after dst (and `gap` seconds of silence).
void Append(Buffer& dst, const Buffer& src, double gap = 0);
void Gain(Buffer& buffer, float gain);
// Scales so the loudest sample reaches `peak` (silence is left alone).
void Normalize(Buffer& buffer, float peak = 0.9f);
// One-pole filter; gentle, cheap and stable.
void LowPass(Buffer& buffer, float cutoffHz);
// Second-order Butterworth high pass: takes out DC and the rumble under `cutoffHz` (pulse waves
// of unequal duty carry a DC offset). A `loop` is filtered as if it had played once already, so
// its seam stays seamless.
void HighPass(Buffer& buffer, float cutoffHz = 20.f, bool loop = false);
// Fades the last `seconds` to zero (avoids clicks at cut ends).
void FadeOut(Buffer& buffer, double seconds);
float Peak(const Buffer& buffer);
double Rms(const Buffer& buffer, size_t begin = 0, size_t end = SIZE_MAX);

ClipRef ToClip(const Buffer& buffer, std::string name);

// Equal temperament with A4 (MIDI 69) = 440 Hz.
float NoteFrequency(float midiNote);
// "C4", "F#3", "Bb5" -> MIDI number (C4 = 60); -1 when not a note.
int ParseNote(std::string_view name);

}  // namespace tw::Synth
