#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

enum class SampleFormat { Float32, Int16 };

// Interleaved PCM with its rate and channel count. Clips are shared by the sources that play them
// (std::shared_ptr<const AudioClip>), so a clip never changes once made.
class AudioClip {
public:
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                      int sampleRate, int channels = 1);
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name,
                                                      std::vector<int16_t> samples, int sampleRate,
                                                      int channels = 1);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    size_t frameCount() const { return frames_; }
    // Seconds of sound.
    double length() const {
        return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0;
    }
    // One sample in [-1, 1], whatever the storage format.
    float Sample(size_t frame, int channel = 0) const;
    // Root mean square over every sample; 0 for silence.
    double Rms() const;
    float Peak() const;

    const std::vector<float>& floatSamples() const { return floats_; }
    const std::vector<int16_t>& pcm16Samples() const { return pcm16_; }

    // Unique for the run: backends key their converted copies by it.
    uint64_t id() const { return id_; }

    AudioClip(std::string name, int sampleRate, int channels, SampleFormat format);

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    SampleFormat format_ = SampleFormat::Float32;
    size_t frames_ = 0;
    std::vector<float> floats_;
    std::vector<int16_t> pcm16_;
    uint64_t id_ = 0;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace tw
