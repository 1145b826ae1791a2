/*
 * Builds sounds as mono float buffers, from raw waveform to finished clip. Each Render sizes a
 * buffer from the duration, fills it sample by sample, then has ApplyEnvelope shape it, so
 * amplitude is settled before the envelope. The other functions edit, join or measure buffers, and
 * ToClip turns the result into a playable clip. Seconds become sample counts through Samples,
 * which keeps lengths and offsets consistent. Oscillator phase, noise and filter state live in
 * locals, so nothing carries over from one call to the next.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace tw::Synth {

namespace {
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// Rounds to the nearest sample: 0.2 s at 22050 gives 4410. A zero or negative duration gives 0,
// which keeps a negative value out of the unsigned cast.
size_t Samples(double seconds, int rate) {
    return seconds > 0 ? static_cast<size_t>(std::llround(seconds * rate)) : 0;
}

// Smooths the jump of a square or saw at a phase wrap so high notes do not alias harshly.
float PolyBlep(float t, float dt) {
    // t is the phase in 0..1 and dt the phase step per sample. The correction runs from -1 to 0 in
    // the step after the wrap and from 0 to +1 in the step before it. With dt of 0 neither branch
    // is entered, so neither division sees a zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

float Oscillator(Wave wave, float phase, float dt, float duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square: {
            float v = phase < duty ? 1.f : -1.f;
            // The rising edge sits at phase 0 and the falling edge at duty, so the second
            // correction is subtracted, using a phase measured from duty and wrapped back into
            // 0..1. At phase 0 the sum is 1 - 1 = 0, the middle of the jump.
            v += PolyBlep(phase, dt);
            float p2 = phase - duty;
            if (p2 < 0) p2 += 1.f;
            v -= PolyBlep(p2, dt);
            return v;
        }
        case Wave::Triangle:
            // Goes from -1 at phase 0 to 1 at 0.5 and back. It has no jump, only corners, so it
            // needs no PolyBlep.
            return 1.f - 4.f * std::fabs(phase - 0.5f);
        case Wave::Saw:
            return 2.f * phase - 1.f - PolyBlep(phase, dt);
    }
    return 0.f;
}

struct XorShift {
    uint32_t s;
    // Shifts and xors can never leave a state of zero, so a zero seed is swapped for a fixed
    // non-zero one.
    explicit XorShift(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on zero.
        return static_cast<float>(s) / 2147483648.f - 1.f;
    }
};

// Share of the distance to the input that a one-pole filter covers per sample. 2000 Hz at 22050
// gives 1 - exp(-0.57), about 0.43. The clamp holds the cutoff just under half the rate and the
// result between 0 and 1.
float OnePoleCoefficient(float cutoff, int rate) {
    const float c = std::clamp(cutoff, 1.f, rate * 0.49f);
    return 1.f - std::exp(-kTwoPi * c / rate);
}

struct Spans {
    double attack, decay, release;  // in samples
};
// The envelope's attack, decay and release in samples, squeezed in proportion when together they
// are longer than the sound.
Spans EnvelopeSpans(const Envelope& e, size_t n, int rate) {
    Spans s{std::max(0.f, e.attack) * rate, std::max(0.f, e.decay) * rate,
            std::max(0.f, e.release) * rate};
    const double total = s.attack + s.decay + s.release;
    // For example, attack 0.1, decay 0.1 and release 0.2 s on a 0.1 s sound at 22050 total 8820
    // samples against 2205. k is 0.25 and the spans become 551.25, 551.25 and 1102.5, which fill
    // the sound exactly.
    if (total > n) {
        const double k = n / total;
        s.attack *= k;
        s.decay *= k;
        s.release *= k;
    }
    return s;
}
}  // namespace

size_t SampleCount(double seconds, int sampleRate) {
    return Samples(seconds, sampleRate);
}

Buffer Silence(double seconds, int sampleRate) {
    return Buffer(sampleRate, Samples(seconds, sampleRate));
}

float EnvelopeLevel(const Envelope& e, size_t i, size_t n, int rate) {
    if (n == 0) return 0.f;
    // Plain names rather than a structured binding: the lambda below captures them.
    const Spans spans = EnvelopeSpans(e, n, rate);
    const double a = spans.attack, d = spans.decay, r = spans.release;
    const float s = std::clamp(e.sustain, 0.f, 1.f);
    // Level before the release. A phase of zero length fails its comparison, so its division is
    // never reached.
    auto ads = [&](double x) -> float {
        if (x < a) return static_cast<float>(x / a);
        if (x < a + d) return static_cast<float>(1.0 - (1.0 - s) * (x - a) / d);
        return s;
    };
    const double x = static_cast<double>(i);
    const double releaseStart = n - r;
    // The release scales down from the level held where it begins. Counting from n - 1 makes the
    // last sample exactly 0: with n = 1000 and r = 100, sample 900 gets 99/99 and sample 999 gets
    // 0/99. The floor of 1 on the divisor covers releases of a sample or less.
    if (r > 0 && x >= releaseStart) {
        const float from = ads(releaseStart);
        return from * static_cast<float>(std::max(0.0, (n - 1 - x)) / std::max(1.0, r - 1));
    }
    return ads(x);
}

void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope, int sampleRate) {
    // Piecewise linear: evaluate the corners once and step between them.
    const size_t n = samples.size();
    if (n == 0) return;
    const auto [a, d, r] = EnvelopeSpans(envelope, n, sampleRate);
    // Rounding up gives the first whole index past each boundary, matching the strict comparisons
    // in EnvelopeLevel. The default envelope on 4410 samples at 22050 yields the runs 0-110,
    // 111-1212, 1213-3307 and 3308-4409.
    const size_t corners[] = {static_cast<size_t>(std::ceil(a)),
                              static_cast<size_t>(std::ceil(a + d)),
                              static_cast<size_t>(std::ceil(n - r))};
    size_t begin = 0;
    for (size_t end : {corners[0], std::max(corners[0], corners[1]),
                       std::max(corners[1], std::min(n, corners[2])), n}) {
        end = std::min(end, n);
        if (end <= begin) continue;
        const float from = EnvelopeLevel(envelope, begin, n, sampleRate);
        const float to = EnvelopeLevel(envelope, end - 1, n, sampleRate);
        // The step spans the first to the last sample of the run, both inclusive, so a run of one
        // sample has no step to take.
        const float stepLevel = end - begin > 1 ? (to - from) / (end - 1 - begin) : 0.f;
        float level = from;
        for (size_t i = begin; i < end; ++i, level += stepLevel)
            samples[i] *= level;
        begin = end;
    }
}

Buffer Render(const Tone& tone, int sampleRate) {
    Buffer out(sampleRate, Samples(tone.duration, sampleRate));
    const size_t n = out.samples.size();
    if (n == 0) return out;
    double freq = tone.frequency;
    // The n-th root of the whole ratio, multiplied in once per sample, gives equal musical
    // intervals in equal times: 440 to 880 Hz passes about 622 Hz halfway.
    const double ratio = tone.endFrequency > 0 && tone.frequency > 0
                             ? std::pow(tone.endFrequency / tone.frequency, 1.0 / n)
                             : 1.0;
    const float duty = std::clamp(tone.duty, 0.05f, 0.95f);
    const bool vibrato = tone.vibratoRate > 0 && tone.vibratoDepth != 0;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double f = freq;
        // Bends only this sample's f. Were freq itself changed, the vibrato would pile up in the
        // glide.
        if (vibrato)
            f *= std::exp2(tone.vibratoDepth / 12.0 *
                           std::sin(kTwoPi * tone.vibratoRate * i / sampleRate));
        // Capped at half a cycle so that PolyBlep's two regions cannot overlap. The phase below
        // still advances by the uncapped f.
        const float dt = static_cast<float>(std::min(0.5, f / sampleRate));
        out.samples[i] =
            tone.amplitude * Oscillator(tone.wave, static_cast<float>(phase), dt, duty);
        phase += f / sampleRate;
        phase -= std::floor(phase);
        freq *= ratio;
    }
    ApplyEnvelope(out.samples, tone.envelope, sampleRate);
    return out;
}

Buffer Render(const Noise& noise, int sampleRate) {
    Buffer out(sampleRate, Samples(noise.duration, sampleRate));
    const size_t n = out.samples.size();
    XorShift rng(noise.seed);
    const bool sweep = noise.endCutoff > 0;
    float low1 = 0, low = 0;
    float k = OnePoleCoefficient(noise.cutoff, sampleRate);
    for (size_t i = 0; i < n; ++i) {
        // The cutoff moves along an exponential curve, 2000 to 500 Hz passing 1000 halfway.
        // Updating every 32 samples spares a pow and an exp on the others.
        if (sweep && (i & 31) == 0) {
            const float t = static_cast<float>(i) / n;
            k = OnePoleCoefficient(noise.cutoff * std::pow(noise.endCutoff / noise.cutoff, t),
                                   sampleRate);
        }
        const float w = rng.Next();
        // Two one-pole stages: 12 dB per octave is enough to hear the colour clearly.
        low1 += k * (w - low1);
        low += k * (low1 - low);
        float v = w;
        if (noise.color == NoiseColor::LowPass) v = low;
        // What the low pass removed is the high part, so subtracting it from the white input
        // leaves a high pass.
        if (noise.color == NoiseColor::HighPass) v = w - low;
        out.samples[i] = v;
    }
    // Filtering changes loudness a lot; bring every colour to the requested amplitude.
    Normalize(out, 1.f);
    Gain(out, noise.amplitude);
    ApplyEnvelope(out.samples, noise.envelope, sampleRate);
    return out;
}

// The offset is counted at dst's rate and src is added sample for sample, so both buffers need the
// same rate.
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain, bool wrap) {
    if (src.samples.empty()) return;
    const size_t offset = Samples(atSeconds, dst.sampleRate);
    if (!wrap && dst.samples.size() < offset + src.samples.size())
        dst.samples.resize(offset + src.samples.size(), 0.f);
    const size_t size = dst.samples.size();
    if (size == 0) return;
    // Without wrap dst has already grown past the offset and the modulo changes nothing. With
    // wrap, 300 samples placed at 900 in a buffer of 1000 go in as 100 at the end and 200 from the
    // start; a longer src goes round again.
    size_t at = offset % size;
    size_t i = 0;
    while (i < src.samples.size()) {
        const size_t run = std::min(src.samples.size() - i, size - at);
        float* out = dst.samples.data() + at;
        const float* in = src.samples.data() + i;
        for (size_t k = 0; k < run; ++k)
            out[k] += gain * in[k];
        i += run;
        at = 0;  // wrapped
    }
}

void Append(Buffer& dst, const Buffer& src, double gap) {
    const size_t at = dst.samples.size() + Samples(gap, dst.sampleRate);
    dst.samples.resize(at, 0.f);
    dst.samples.insert(dst.samples.end(), src.samples.begin(), src.samples.end());
}

void Gain(Buffer& buffer, float gain) {
    for (float& s : buffer.samples)
        s *= gain;
}

float Peak(const Buffer& buffer) {
    float peak = 0;
    for (float s : buffer.samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(Buffer& buffer, float peak) {
    const float current = Peak(buffer);
    // The threshold keeps near-silence from being divided by almost zero and blown up.
    if (current > 1e-9f) Gain(buffer, peak / current);
}

void LowPass(Buffer& buffer, float cutoffHz) {
    const float k = OnePoleCoefficient(cutoffHz, buffer.sampleRate);
    float y = 0;
    for (float& s : buffer.samples) {
        y += k * (s - y);
        s = y;
    }
}

void HighPass(Buffer& buffer, float cutoffHz, bool loop) {
    const size_t n = buffer.samples.size();
    if (n == 0 || buffer.sampleRate <= 0) return;
    // Bilinear-transform coefficients, all divided by a0 so that the output needs no scaling. b0 +
    // b1 + b2 is 0, which is what removes a constant offset. The clamp at 0.45 of the rate keeps
    // tan away from its pole.
    const double k =
        std::tan(std::numbers::pi * std::clamp<double>(cutoffHz, 1.0, buffer.sampleRate * 0.45) /
                 buffer.sampleRate);
    const double q = std::numbers::sqrt2 / 2;
    const double a0 = 1 + k / q + k * k;
    const double b0 = 1 / a0, b1 = -2 / a0, b2 = 1 / a0;
    const double a1 = 2 * (k * k - 1) / a0, a2 = (1 - k / q + k * k) / a0;
    double z1 = 0, z2 = 0;
    auto run = [&](float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    };
    if (loop) {
        // Settle the filter on the loop's last second before filtering the loop itself.
        const size_t prime = std::min(n, static_cast<size_t>(buffer.sampleRate));
        for (size_t i = n - prime; i < n; ++i)
            run(buffer.samples[i]);
    }
    for (float& s : buffer.samples)
        s = run(s);
}

void FadeOut(Buffer& buffer, double seconds) {
    const size_t n = buffer.samples.size();
    const size_t fade = std::min(n, Samples(seconds, buffer.sampleRate));
    // Counts back from the end: with fade = 4 the last sample gets 0, then 0.25, 0.5 and 0.75
    // before it.
    for (size_t i = 0; i < fade; ++i)
        buffer.samples[n - 1 - i] *= static_cast<float>(i) / fade;
}

double Rms(const Buffer& buffer, size_t begin, size_t end) {
    end = std::min(end, buffer.samples.size());
    if (begin >= end) return 0;
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(buffer.samples[i]) * buffer.samples[i];
    return std::sqrt(sum / (end - begin));
}

ClipRef ToClip(const Buffer& buffer, std::string name) {
    // Clamps a copy, so the buffer keeps any peaks above 1 for further mixing.
    std::vector<float> samples = buffer.samples;
    for (float& s : samples)
        s = std::clamp(s, -1.f, 1.f);
    return AudioClip::FromFloat(std::move(name), std::move(samples), buffer.sampleRate, 1);
}

float NoteFrequency(float midiNote) {
    return 440.f * std::exp2((midiNote - 69.f) / 12.f);
}

int ParseNote(std::string_view name) {
    if (name.empty()) return -1;
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
    // Both '#' and 's' mean sharp. A 'b' is a flat only in second place, so "bb5" reads as B flat.
    if (i < name.size() && (name[i] == '#' || name[i] == 's')) {
        ++semitone;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return -1;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain. The length test comes first, so a name ending in '-' is
    // refused before name[i] is read.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    // The accidental may cross the octave: "Cb4" is 60 - 1 = 59. "Bb5" is 72 + 10 = 82.
    return (octave + 1) * 12 + semitone;
}

}  // namespace tw::Synth
