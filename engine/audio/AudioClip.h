#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw {

enum class SampleFormat { Float32, Int16 };

// Interleaved PCM with its rate and channel count. Clips are shared by the sources that play them
// (std::shared_ptr<const AudioClip>), so a clip never changes once made. A deferred clip knows
// its length from the start and makes its samples the first time anything reads them (a mixer
// playing it, a test measuring it): long synthesized music costs nothing until it is heard.
class AudioClip {
public:
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                      int sampleRate, int channels = 1);
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name,
                                                      std::vector<int16_t> samples, int sampleRate,
                                                      int channels = 1);
    // `render` returns `frames` x `channels` float samples; it runs at most once, on first read.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, size_t frames,
                                                     int sampleRate, int channels,
                                                     std::function<std::vector<float>()> render);
    // The same when the length is known only once the samples are made: asking for the length
    // makes them.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate, int channels,
                                                     std::function<std::vector<float>()> render);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    size_t frameCount() const {
        if (lengthUnknown_) Render();
        return frames_;
    }
    // Seconds of sound.
    double length() const {
        return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
    }
    // One sample in [-1, 1], whatever the storage format.
    float Sample(size_t frame, int channel = 0) const;
    // Root mean square over every sample; 0 for silence.
    double Rms() const;
    float Peak() const;

    const std::vector<float>& floatSamples() const;
    const std::vector<int16_t>& pcm16Samples() const { return pcm16_; }

    // False only for a deferred clip whose samples have not been read yet.
    bool rendered() const { return !pending_.load(std::memory_order_acquire); }

    // Unique for the run: backends key their converted copies by it.
    uint64_t id() const { return id_; }

    AudioClip(std::string name, int sampleRate, int channels, SampleFormat format);

private:
    // Makes a deferred clip's samples; a no-op for every other clip.
    void Render() const;

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    SampleFormat format_ = SampleFormat::Float32;
    mutable size_t frames_ = 0;  // set on first read when the length is unknown
    // Set once at creation: the samples decide the length.
    bool lengthUnknown_ = false;
    mutable std::vector<float> floats_;  // filled on first read when deferred
    std::vector<int16_t> pcm16_;
    mutable std::function<std::vector<float>()> render_;
    mutable std::once_flag renderOnce_;
    mutable std::atomic<bool> pending_{false};
    uint64_t id_ = 0;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace tw
