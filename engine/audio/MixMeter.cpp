/*
 * Turns interleaved float samples into loudness and fault figures. Samples of the first two
 * channels run through a shelf and then a high pass, the squared output is gathered as power, and
 * Lufs turns a mean of that power into a figure. The three measuring functions differ in what they
 * average: the whole signal, the loudest sliding window, or gated 400 ms blocks. Filters are built
 * afresh inside a call, so no state passes from one measurement to the next.
 */
#include "engine/audio/MixMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

// A second-order filter with its own memory in z1 and z2, so one instance serves one channel of
// one signal; sharing it would mix their histories.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        // z1 takes the old z2, so it must be updated before z2 is overwritten.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of BS.1770's K-weighting, for any sample rate: a high shelf of about +4 dB
// above 1.5 kHz (the head) and a high pass near 38 Hz.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent maps the analogue corner frequency onto the digital one for this rate, which
    // keeps the curve in place at 44.1 and 48 kHz alike.
    const double k = std::tan(std::numbers::pi * f0 / rate);
    // The linear gain at the top of the band: 4 dB gives about 1.585, while the coefficients leave
    // very low frequencies at gain 1.
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // These three sum to 0, so a constant offset is filtered out and adds nothing to the loudness
    // once the filter has settled.
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

double Lufs(double meanSquare) {
    // The offset cancels the gain K-weighting has near 1 kHz. Zero power has no logarithm, so it
    // gets the floor of -200.
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

double ToDbfs(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -200.0;
}

double MeanLoudness(const float* samples, size_t frames, int channels, int sampleRate) {
    if (frames == 0 || channels <= 0 || sampleRate <= 0) return -200.0;
    const int weighted = std::min(channels, 2);
    // The coefficients are computed once and copied, giving each weighted channel separate filter
    // memory.
    std::vector<Biquad> shelf(weighted, Shelf(sampleRate)), high(weighted, HighPass(sampleRate));
    double power = 0;
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < weighted; ++c) {
            const double y = high[c].Run(shelf[c].Run(samples[f * channels + c]));
            power += y * y;
        }
    // Channel powers are added, not averaged: the same signal in both channels reads about 3 dB
    // louder than in one.
    return Lufs(power / frames);
}

double LoudestWindow(const float* samples, size_t frames, int channels, int sampleRate,
                     double window) {
    if (frames == 0 || channels <= 0 || sampleRate <= 0) return -200.0;
    // Silence before and after the sound (under -60 dBFS) is not part of it.
    auto quiet = [&](size_t f) {
        // A frame is quiet when all its channels are, including those past the second that the
        // loudness leaves out.
        for (int c = 0; c < channels; ++c)
            if (std::fabs(samples[f * channels + c]) >= 0.001f) return false;
        return true;
    };
    size_t first = 0, end = frames;
    while (first < end && quiet(first))
        ++first;
    while (end > first && quiet(end - 1))
        --end;
    // Nothing reached -60 dBFS. Past this point at least one frame remains, so `steps` cannot be
    // empty when it bounds the clamp below.
    if (first == end) return -200.0;
    samples += first * channels;
    frames = end - first;
    const int weighted = std::min(channels, 2);
    std::vector<Biquad> shelf(weighted, Shelf(sampleRate)), high(weighted, HighPass(sampleRate));
    // Power per 10 ms step, then the loudest run of steps that fills the window.
    const size_t step = std::max<size_t>(1, static_cast<size_t>(sampleRate / 100));
    std::vector<double> steps;
    double power = 0;
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < weighted; ++c) {
            const double y = high[c].Run(shelf[c].Run(samples[f * channels + c]));
            power += y * y;
        }
        // The last step may be shorter than the others; it is kept so that the tail of the sound
        // counts.
        if ((f + 1) % step == 0 || f + 1 == frames) {
            steps.push_back(power);
            power = 0;
        }
    }
    const size_t span =
        std::clamp<size_t>(static_cast<size_t>(std::lround(window * 100)), 1, steps.size());
    // A sound shorter than the window is averaged over its own length. At 44.1 kHz, 2000 frames
    // make five steps, and the divisor is 2000 rather than 5 * 441 = 2205.
    const size_t spanFrames = std::min(frames, span * step);
    double sum = 0, best = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        sum += steps[i];
        // Dropping the step that leaves the window keeps `sum` at `span` steps without adding them
        // all up again.
        if (i >= span) sum -= steps[i - span];
        if (i + 1 >= span) best = std::max(best, sum);
    }
    return Lufs(best / spanFrames);
}

MixReading MeasureMix(const float* samples, size_t frames, int channels, int sampleRate) {
    MixReading r;
    if (frames == 0 || channels <= 0 || sampleRate <= 0) return r;
    r.seconds = static_cast<double>(frames) / sampleRate;
    const int weighted = std::min(channels, 2);  // left and right count; others are not used

    // K-weighted power per 100 ms step, summed over the channels.
    const size_t step = static_cast<size_t>(sampleRate / 10);
    std::vector<double> stepPower;
    std::vector<Biquad> shelf(weighted, Shelf(sampleRate)), high(weighted, HighPass(sampleRate));
    double power = 0;
    size_t inStep = 0;
    double sum[2] = {0, 0};

    const float silent = 1.f / 32768.f;
    const size_t edgeFrames = static_cast<size_t>(sampleRate / 100);
    const size_t dropFrames = static_cast<size_t>(sampleRate / 50);
    const float hushed = 0.001f;  // -60 dBFS: under it a stretch counts as a drop-out
    size_t quietRun = 0, hushedRun = 0;
    bool heardSound = false, heardLoud = false;
    float lastLoud = 0;

    for (size_t f = 0; f < frames; ++f) {
        const float* frame = samples + f * channels;
        float loudest = 0;
        for (int c = 0; c < channels; ++c) {
            const float a = std::fabs(frame[c]);
            r.peak = std::max(r.peak, a);
            // The limit sits half a 16-bit step under 1. Samples are counted per channel, so a
            // frame clipped on both sides adds two.
            if (a >= 1.f - 0.5f / 32768.f) ++r.clippedSamples;
            loudest = std::max(loudest, a);
            if (c < 2) sum[c] += frame[c];
        }
        for (int c = 0; c < weighted; ++c) {
            const double y = high[c].Run(shelf[c].Run(frame[c]));
            power += y * y;
        }
        // A step left unfinished at the end is dropped, as its power would not cover a full 100
        // ms.
        if (++inStep == step) {
            stepPower.push_back(power / step);
            power = 0;
            inStep = 0;
        }
        if (loudest < silent) {
            ++quietRun;
            // Equality makes this fire once per silent run, at its 441st frame for 44.1 kHz.
            // Silence before the first sound is skipped because it has no edge.
            if (quietRun == edgeFrames && heardSound)
                r.edgeIntoSilence = std::max(r.edgeIntoSilence, lastLoud);
        } else {
            quietRun = 0;
            heardSound = true;
            lastLoud = loudest;
        }
        if (loudest < hushed) {
            ++hushedRun;
        } else {
            // The gap is counted when sound comes back, which leaves out hushed stretches at the
            // start and the end.
            if (heardLoud && hushedRun >= dropFrames) ++r.dropOuts;
            hushedRun = 0;
            heardLoud = true;
        }
    }
    for (int c = 0; c < std::min(channels, 2); ++c)
        r.dc[c] = sum[c] / frames;
    if (channels == 1) r.dc[1] = r.dc[0];

    // 400 ms blocks overlapping by 75 %: four steps each.
    std::vector<double> blocks;
    // Ten steps, one second, give seven blocks. With fewer than four steps there are none, and
    // both loudness figures stay at -70.
    for (size_t i = 0; i + 4 <= stepPower.size(); ++i)
        blocks.push_back((stepPower[i] + stepPower[i + 1] + stepPower[i + 2] + stepPower[i + 3]) /
                         4.0);
    for (double b : blocks)
        r.maxMomentaryLufs = std::max(r.maxMomentaryLufs, Lufs(b));
    // Averages the power of the blocks above the gate, not their LUFS values. 0 means that no
    // block passed.
    auto gatedMean = [&](double gate) {
        double total = 0;
        size_t n = 0;
        for (double b : blocks)
            if (Lufs(b) > gate) {
                total += b;
                ++n;
            }
        return n ? total / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute > 0) {
        // The second gate lies 10 LU under the mean of the blocks that passed the first: a mean of
        // -20 LUFS puts it at -30.
        const double relative = gatedMean(Lufs(absolute) - 10.0);
        if (relative > 0) r.integratedLufs = Lufs(relative);
    }
    return r;
}

}  // namespace tw
