/*
 * Holds a clip's samples as floats or as 16-bit integers and reads both on the same scale. The
 * factories fill a clip before handing it out as const; a deferred one instead carries a function
 * that Render runs on the first read. The readers here call Render first, so they see finished
 * samples and a settled frame count.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tw {

namespace {
uint64_t NextClipId() {
    // Clips may be made by loaders off the main thread, so the counter is atomic.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

// The channel count is raised to at least 1, because the frame counts are found by dividing by it.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, SampleFormat format)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::max(1, channels)),
      format_(format),
      id_(NextClipId()) {}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                                      int sampleRate, int channels) {
    auto clip =
        std::make_shared<AudioClip>(std::move(name), sampleRate, channels, SampleFormat::Float32);
    clip->frames_ = samples.size() / clip->channels_;
    // Seven samples in stereo make 3 frames, so the seventh is cut and the size is exactly frames
    // times channels.
    samples.resize(clip->frames_ * clip->channels_);  // drop a torn last frame
    clip->floats_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name,
                                                      std::vector<int16_t> samples, int sampleRate,
                                                      int channels) {
    auto clip =
        std::make_shared<AudioClip>(std::move(name), sampleRate, channels, SampleFormat::Int16);
    clip->frames_ = samples.size() / clip->channels_;
    samples.resize(clip->frames_ * clip->channels_);
    clip->pcm16_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, size_t frames,
                                                     int sampleRate, int channels,
                                                     std::function<std::vector<float>()> render) {
    auto clip =
        std::make_shared<AudioClip>(std::move(name), sampleRate, channels, SampleFormat::Float32);
    clip->frames_ = frames;
    clip->render_ = std::move(render);
    // Marks the samples as still to be made; without it Render would return at once and the clip
    // would stay empty.
    clip->pending_.store(true, std::memory_order_release);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate, int channels,
                                                     std::function<std::vector<float>()> render) {
    auto clip = Deferred(std::move(name), 0, sampleRate, channels, std::move(render));
    // The clip was created non-const and nobody else holds it yet, so it can still be changed
    // here. The 0 frames passed above are only a placeholder until Render.
    std::const_pointer_cast<AudioClip>(clip)->lengthUnknown_ = true;
    return clip;
}

void AudioClip::Render() const {
    // The acquire pairs with the release store below: a thread that sees false here also sees the
    // finished samples and length, without touching the once flag.
    if (!pending_.load(std::memory_order_acquire)) return;
    // Once, even if two threads read at the same moment; the length promised stays the length.
    std::call_once(renderOnce_, [this] {
        std::vector<float> samples = render_();
        if (lengthUnknown_) frames_ = samples.size() / channels_;
        // With a promised length of 100 stereo frames, 150 returned samples are padded with 50
        // zeros, and anything beyond 200 is cut.
        samples.resize(frames_ * channels_, 0.f);
        floats_ = std::move(samples);
        // Frees whatever the function had captured, since it is not needed again.
        render_ = nullptr;
        // Must come last, as it lets other threads skip the call_once. If the function throws,
        // this is not reached and the next read tries again.
        pending_.store(false, std::memory_order_release);
    });
}

const std::vector<float>& AudioClip::floatSamples() const {
    Render();
    return floats_;
}

float AudioClip::Sample(size_t frame, int channel) const {
    Render();
    // Reading outside the clip gives silence rather than an error.
    if (frame >= frames_ || channel < 0 || channel >= channels_) return 0.f;
    const size_t i = frame * channels_ + channel;
    // Dividing by 32768 maps -32768 to exactly -1, and 32767 to just under 1.
    if (format_ == SampleFormat::Int16) return pcm16_[i] / 32768.f;
    return floats_[i];
}

double AudioClip::Rms() const {
    Render();
    const size_t n = frames_ * channels_;
    // An empty clip would otherwise divide by zero below.
    if (n == 0) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s = format_ == SampleFormat::Int16 ? pcm16_[i] / 32768.0 : floats_[i];
        sum += s * s;
    }
    return std::sqrt(sum / n);
}

float AudioClip::Peak() const {
    Render();
    float peak = 0;
    // Only the vector matching the clip's format is filled, so one of these two loops has nothing
    // to do.
    for (float s : floats_)
        peak = std::max(peak, std::fabs(s));
    for (int16_t s : pcm16_)
        peak = std::max(peak, std::fabs(s / 32768.f));
    return peak;
}

}  // namespace tw
