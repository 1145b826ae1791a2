#pragma once
#include <cstddef>
#include <vector>

namespace tw {

// The last stage of the mix: a look-ahead peak limiter followed by a soft knee, so that however
// many sounds add up no output sample goes past `ceiling` and loud moments are turned down
// smoothly instead of being squared off. Stereo-linked: both channels get the same gain, so the
// image does not wander. Interleaved frames, processed in place; it delays the signal by the
// look-ahead.
class Limiter {
public:
    struct Settings {
        float threshold = 0.79f;  // gain reduction starts here (about -2 dBFS)
        float ceiling = 0.891f;   // no sample goes past this (-1 dBFS)
        float lookAheadSeconds = 0.0015f;
        float releaseSeconds = 0.12f;
    };

    Limiter(int sampleRate, int channels) : Limiter(sampleRate, channels, Settings{}) {}
    Limiter(int sampleRate, int channels, const Settings& settings);

    void Process(float* frames, size_t frameCount);
    // Drops what is held in the look-ahead (after a pause, the stale tail is not played again).
    void Reset();
    // The gain the limiter applies now, 1 when it is idle.
    float gain() const { return gain_; }
    int latencyFrames() const { return lookAhead_; }

private:
    float SoftKnee(float x) const;

    Settings settings_;
    int channels_ = 2;
    int lookAhead_ = 1;
    float attack_ = 0;
    float release_ = 0;
    float gain_ = 1.f;
    // Ring buffers over the look-ahead: the delayed frames and the gain each one needs.
    std::vector<float> delay_;
    std::vector<float> needed_;
    size_t at_ = 0;
};

}  // namespace tw
