#include "game/sound/SoundBlocks.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MixMeter.h"

using namespace tw::Synth;

namespace SoundBlocks {

Buffer Note(Wave wave, float midi, float seconds, float amplitude, Envelope env, float duty) {
    return Render(Tone{.wave = wave,
                       .frequency = NoteFrequency(midi),
                       .duration = seconds,
                       .amplitude = amplitude,
                       .duty = duty,
                       .envelope = env},
                  R);
}

Buffer Slide(Wave wave, float fromHz, float toHz, float seconds, float amplitude, Envelope env,
             float duty) {
    return Render(Tone{.wave = wave,
                       .frequency = fromHz,
                       .endFrequency = toHz,
                       .duration = seconds,
                       .amplitude = amplitude,
                       .duty = duty,
                       .envelope = env},
                  R);
}

Buffer Burst(NoiseColor color, float cutoff, float seconds, float amplitude, Envelope env,
             uint32_t seed, float endCutoff) {
    return Render(Noise{.duration = seconds,
                        .amplitude = amplitude,
                        .color = color,
                        .cutoff = cutoff,
                        .endCutoff = endCutoff,
                        .envelope = env,
                        .seed = seed},
                  R);
}

// Notes one after another, each `step` seconds after the last, ringing for `ring` seconds.
Buffer Arpeggio(Wave wave, std::initializer_list<float> notes, float step, float ring,
                float amplitude, Envelope env, float duty) {
    Buffer out = Silence(0, R);
    int i = 0;
    for (float n : notes)
        MixInto(out, Note(wave, n, ring, amplitude, env, duty), step * i++);
    return out;
}

// Fading repeats, for jingles that should ring a little.
void Echo(Buffer& b, double delay, float feedback, int repeats) {
    const Buffer dry = b;
    float gain = feedback;
    for (int i = 1; i <= repeats; ++i, gain *= feedback)
        MixInto(b, dry, delay * i, gain);
}

// How loud a mono clip is when it plays on both speakers at full volume: over its whole length
// (music), or in its loudest tenth of a second (an effect).
double StereoLoudness(const Buffer& b) {
    return tw::MeanLoudness(b.samples.data(), b.samples.size(), 1, b.sampleRate) + 3.0103;
}
double EffectLoudness(const Buffer& b) {
    return tw::LoudestWindow(b.samples.data(), b.samples.size(), 1, b.sampleRate) + 3.0103;
}

// Every effect: no DC or rumble, no click at its ends, its peak at `peak` (about -6 dBFS). A
// thin sound that would then sit too close to the music is raised until it is loud enough, as
// far as a peak of -3 dBFS allows.
tw::ClipRef Finish(Buffer b, std::string name, float peak) {
    // Room for the filter's own tail: cut off, a short clip would keep part of its offset.
    b.samples.resize(b.samples.size() + SampleCount(0.04, b.sampleRate), 0.f);
    HighPass(b, 20.f);
    FadeOut(b, 0.004);
    Normalize(b, peak);
    const double short_ = GameSounds::kEffectLoudness - EffectLoudness(b);
    if (short_ > 0) {
        const float most = 0.708f / std::max(1e-6f, Peak(b));
        Gain(b, std::min(most, static_cast<float>(std::pow(10.0, short_ / 20.0))));
    }
    return ToClip(b, std::move(name));
}

}  // namespace SoundBlocks
