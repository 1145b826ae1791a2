#pragma once
#include <cstddef>
#include <vector>

namespace tw {

// What a mastering engineer reads off a mix: peaks, clipping, DC, loudness (EBU R128 / ITU-R
// BS.1770: K-weighted, 400 ms blocks, absolute and relative gates) and clicks into silence.
struct MixReading {
    double seconds = 0;
    float peak = 0;               // largest |sample|, full scale 1
    size_t clippedSamples = 0;    // samples at or past full scale
    double dc[2] = {0, 0};        // mean of the first two channels
    double integratedLufs = -70;  // -70 when everything is gated away
    double maxMomentaryLufs = -70;
    // The largest |sample| just before 10 ms or more of silence: a sound cut off dead leaves a
    // big one there, a fade leaves next to nothing.
    float edgeIntoSilence = 0;
    // Stretches of 20 ms or more under -60 dBFS inside the signal (not at its ends).
    int dropOuts = 0;
};

// `samples` interleaved with `channels` per frame at `sampleRate`.
MixReading MeasureMix(const float* samples, size_t frames, int channels, int sampleRate);
inline MixReading MeasureMix(const std::vector<float>& samples, int channels, int sampleRate) {
    return MeasureMix(samples.data(), samples.size() / channels, channels, sampleRate);
}

// K-weighted loudness over the whole signal, ungated. LUFS; -200 for silence.
double MeanLoudness(const float* samples, size_t frames, int channels, int sampleRate);
// K-weighted loudness of the loudest `window` seconds (the whole sound, without the silence before
// and after it, when it is shorter): how
// loud a short sound is at its loudest, where the 400 ms blocks of the integrated figure would
// average it with the silence around it. Windows step by 10 ms.
double LoudestWindow(const float* samples, size_t frames, int channels, int sampleRate,
                     double window = 0.1);

// Decibels relative to full scale of a linear level (-200 for 0).
double ToDbfs(double level);

}  // namespace tw
