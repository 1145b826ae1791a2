#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace tw {

// One start of a clip, as the null mixer saw it.
struct PlayRecord {
    std::string clip;
    bool loop = false;
    float volume = 1.f;
    double time = 0;  // unscaled engine time of the start
    bool oneShot = false;
    VoiceId voice = 0;
};

// The headless backend: makes no sound, records what would have played and keeps each voice
// "sounding" for its clip's length on the engine's real-time clock.
class NullAudioMixer final : public AudioMixer {
public:
    // `now` gives the time in seconds; by default the running engine's unscaled time.
    explicit NullAudioMixer(std::function<double()> now = {});

    VoiceId Play(const ClipRef& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsSounding(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Update() override;
    const char* backendName() const override { return "null"; }

    const std::vector<PlayRecord>& played() const { return played_; }
    // Starts of one clip by name.
    int PlayCount(const std::string& clipName) const;
    // Names of the clips sounding now (loops, and clips whose length has not yet elapsed).
    std::vector<std::string> SoundingClips() const;
    float VolumeOf(VoiceId voice) const;
    bool paused() const { return paused_; }

private:
    struct Voice {
        ClipRef clip;
        double start = 0;
        float volume = 1;
        bool loop = false;
    };
    double Now() const;
    bool Alive(const Voice& v) const;

    std::function<double()> now_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> order_;  // start order, for readable listings
    std::vector<PlayRecord> played_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

}  // namespace tw
