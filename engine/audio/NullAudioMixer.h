#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace tw {

// One start of a clip, as the null mixer saw it. The name is the clip's own, kept alive by the
// record's hold on the clip: recording a start copies no text.
struct PlayRecord {
    std::string_view clip;
    ClipRef clipRef;
    bool loop = false;
    float volume = 1.f;
    double time = 0;  // unscaled engine time of the start
    bool oneShot = false;
    VoiceId voice = 0;
};

// The headless backend: makes no sound, records what would have played and keeps each voice
// "sounding" for its clip's length on the engine's real-time clock. Headless runs and benchmarks
// play through it for hours, so it keeps a bounded record (the latest starts) and allocates
// nothing per start once its voice list has seen the most voices at once.
class NullAudioMixer final : public AudioMixer {
public:
    // The record holds at most this many starts; when full, the older half is dropped.
    static constexpr size_t kRecordCapacity = 8192;

    // `now` gives the time in seconds; by default the running engine's unscaled time.
    explicit NullAudioMixer(std::function<double()> now = {});

    VoiceId Play(const ClipRef& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsSounding(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Update() override;
    const char* backendName() const override { return "null"; }

    // The latest starts (at most kRecordCapacity), oldest first.
    const std::vector<PlayRecord>& played() const { return played_; }
    // Starts of one clip by name, among the recorded ones.
    int PlayCount(const std::string& clipName) const;
    // Names of the clips sounding now (loops, and clips whose length has not yet elapsed).
    std::vector<std::string> SoundingClips() const;
    float VolumeOf(VoiceId voice) const;
    bool paused() const { return paused_; }

private:
    struct Voice {
        VoiceId id = 0;
        ClipRef clip;
        double start = 0;
        float volume = 1;
        bool loop = false;
    };
    double Now() const;
    bool Alive(const Voice& v) const;
    const Voice* Find(VoiceId voice) const;

    std::function<double()> now_;
    // In start order; a handful at a time, so a scan beats a map (and allocates nothing).
    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

}  // namespace tw
