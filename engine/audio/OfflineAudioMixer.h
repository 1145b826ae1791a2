#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

namespace tw {

// The device's mix without a device: the same VoiceMixer, rendered on request into memory, so a
// tool or a test can measure exactly what a player would hear. Its caller says how much time
// passes (Advance, usually once a frame); voices end as their clips are rendered through.
class OfflineAudioMixer final : public AudioMixer {
public:
    explicit OfflineAudioMixer(int frequency = 44100, int channels = 2);

    VoiceId Play(const ClipRef& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void FadeOut(VoiceId voice, float seconds) override;
    void SetVolume(VoiceId voice, float volume) override;
    void FadeTo(VoiceId voice, float volume, float seconds) override;
    bool IsSounding(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Update() override;
    const char* backendName() const override { return "offline"; }

    // Renders `seconds` more of the output (fractions of a frame carry over to the next call)
    // and keeps it, unless recording is off.
    void Advance(double seconds);
    void SetRecording(bool recording) { recording_ = recording; }
    // Everything rendered since the start or the last Take, interleaved; Take hands it over.
    const std::vector<float>& output() const { return output_; }
    std::vector<float> Take();

    int frequency() const { return mix_.frequency(); }
    int channels() const { return mix_.channels(); }

private:
    VoiceMixer mix_;
    double owed_ = 0;  // frames not rendered yet
    bool recording_ = true;
    std::vector<float> block_;
    std::vector<float> output_;
};

}  // namespace tw
