#pragma once
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace tw {

// Plays clips on the engine's audio backend. Its own clip (Play/Stop) is the one isPlaying reports
// on; PlayOneShot fires extra overlapping sounds. Playback runs on real time, unaffected by the
// time scale. Deactivating or destroying the object silences everything the source plays.
class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    explicit AudioSource(ClipRef clip) : clip_(std::move(clip)) {}

    const ClipRef& clip() const { return clip_; }
    // Changing the clip stops the old one.
    void SetClip(ClipRef clip);

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    // A muted source keeps playing silently, so unmuting resumes mid-clip.
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    // Seconds over which its own clip fades in on Play, out on Stop, and glides on a volume
    // change (music wants a tenth of a second; 0 leaves only the backend's de-click).
    float fade() const { return fade_; }
    void SetFade(float seconds) { fade_ = seconds > 0 ? seconds : 0.f; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // Plays the clip from its start (restarting it if it plays already). Does nothing on a
    // disabled or inactive source or without a clip.
    void Play();
    void Stop();
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1.f);

    // True from Play until Stop or, for a clip that does not loop, until its length has elapsed.
    bool isPlaying() const;
    // Seconds into the clip (wrapped for loops); 0 when not playing.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return mute_ ? 0.f : volume_; }
    void StopAllVoices();

    ClipRef clip_;
    float volume_ = 1.f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float fade_ = 0.f;

    bool playing_ = false;
    bool playingLoop_ = false;
    double startTime_ = 0;
    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace tw
