#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Limiter.h"

namespace tw {

// The engine's own mix, in floats: every voice is summed with its gain ramps, the sum goes through
// the limiter and comes out as interleaved frames at the output's rate. Nothing starts or stops
// with a jump: a start rises over `fadeIn` (a few milliseconds at least), a stop or a clip's end
// falls to zero, a volume change glides, and pausing the whole output fades it out and back in.
// The device backend calls Render from its audio thread and everything else from the main
// thread; one lock keeps them apart, and a clip is converted before the lock is taken.
class VoiceMixer {
public:
    // Short ramps that only take the click out of a start, a stop or a volume step.
    static constexpr float kDeclickSeconds = 0.005f;
    static constexpr float kPauseFadeSeconds = 0.06f;

    VoiceMixer(int frequency, int channels);

    VoiceId Play(const ClipRef& clip, const VoiceSettings& settings);
    // The voice falls to silence over `fadeSeconds` and is gone; it no longer counts as sounding.
    void Stop(VoiceId voice, float fadeSeconds = kDeclickSeconds);
    void SetVolume(VoiceId voice, float volume, float rampSeconds = kDeclickSeconds);
    bool IsSounding(VoiceId voice) const;
    void SetPaused(bool paused);
    // Main thread, once a frame: forgets converted clips that neither a caller nor a voice holds.
    void Collect();

    // Fills `frameCount` interleaved frames of the output.
    void Render(float* out, size_t frameCount);
    void Render(int16_t* out, size_t frameCount);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    size_t cachedClipCount() const;
    // Voice slots made so far: they grow with the most voices at once and are reused.
    size_t voiceSlots() const;

private:
    // A clip in the output's rate, mono or in the output's channels.
    struct Converted {
        ClipRef clip;
        std::vector<float> samples;  // empty when the clip's own floats serve as they are
        const float* data = nullptr;
        size_t frames = 0;
        int channels = 1;
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Converted> sound;
        size_t position = 0;
        bool loop = false;
        bool stopping = false;
        float gain = 0;    // now
        float target = 0;  // where the ramp goes
        float step = 0;    // per frame, towards target
    };

    std::shared_ptr<const Converted> Convert(const ClipRef& clip);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Ramp(Voice& v, float to, float seconds) const;
    void MixVoice(Voice& v, float* out, size_t frameCount);

    int frequency_ = 44100;
    int channels_ = 2;
    size_t endRamp_ = 1;  // frames over which a clip's last samples fall to zero

    mutable std::mutex mutex_;
    // Main thread only.
    std::unordered_map<uint64_t, std::shared_ptr<const Converted>> cache_;
    // Under the lock.
    std::vector<Voice> voices_;
    size_t slots_ = 0;
    VoiceId next_ = 1;
    bool paused_ = false;
    float master_ = 1.f;
    float masterStep_ = 0;
    Limiter limiter_;
    std::vector<float> scratch_;
};

}  // namespace tw
