#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace tw {

Limiter::Limiter(int sampleRate, int channels, const Settings& settings)
    : settings_(settings), channels_(std::max(1, channels)) {
    const double rate = std::max(1, sampleRate);
    lookAhead_ = std::max(1, static_cast<int>(std::lround(settings.lookAheadSeconds * rate)));
    // The gain must be down by the time a peak leaves the look-ahead: a time constant of a
    // quarter of it gets within 2 % there, and the soft knee takes the rest.
    attack_ = static_cast<float>(1.0 - std::exp(-4.0 / lookAhead_));
    release_ = static_cast<float>(1.0 - std::exp(-1.0 / (settings.releaseSeconds * rate)));
    Reset();
}

void Limiter::Reset() {
    delay_.assign(static_cast<size_t>(lookAhead_) * channels_, 0.f);
    needed_.assign(lookAhead_, 1.f);
    at_ = 0;
    gain_ = 1.f;
}

float Limiter::SoftKnee(float x) const {
    // Straight up to the threshold, then bending towards the ceiling without reaching it.
    const float t = settings_.threshold, c = settings_.ceiling;
    const float a = std::fabs(x);
    if (a <= t) return x;
    const float bent = t + (c - t) * std::tanh((a - t) / (c - t));
    return std::copysign(bent, x);
}

void Limiter::Process(float* frames, size_t frameCount) {
    const float threshold = settings_.threshold;
    for (size_t f = 0; f < frameCount; ++f) {
        float* frame = frames + f * channels_;
        float peak = 0;
        for (int c = 0; c < channels_; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        const float incoming = peak > threshold ? threshold / peak : 1.f;
        // The lowest gain anything in the look-ahead needs, the frame leaving it included; a few
        // dozen entries, a plain scan.
        float target = incoming;
        for (float n : needed_)
            target = std::min(target, n);
        needed_[at_] = incoming;
        gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
        float* delayed = delay_.data() + at_ * channels_;
        for (int c = 0; c < channels_; ++c) {
            const float out = SoftKnee(delayed[c] * gain_);
            delayed[c] = frame[c];
            frame[c] = out;
        }
        at_ = (at_ + 1) % lookAhead_;
    }
}

}  // namespace tw
