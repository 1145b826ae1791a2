#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace tw {

// A sounding clip inside a mixer. 0 is never issued.
using VoiceId = uint64_t;

struct VoiceSettings {
    float volume = 1.f;  // 0..1, already including mute
    bool loop = false;
    bool oneShot = false;  // fire-and-forget sound of a source (PlayOneShot)
    float fadeIn = 0.f;    // seconds over which the start rises to `volume`
};

// Where sound goes: the device (through SDL), a recorder in headless runs, or a buffer in
// memory for measuring the mix.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    // Starts the clip from its beginning. Returns 0 when it could not be started.
    virtual VoiceId Play(const ClipRef& clip, const VoiceSettings& settings) = 0;
    // Stops at once (a backend that can still takes the click out of it).
    virtual void Stop(VoiceId voice) = 0;
    // Falls to silence over `seconds`, then stops; it stops counting as sounding at once.
    virtual void FadeOut(VoiceId voice, float seconds) {
        (void)seconds;
        Stop(voice);
    }
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Glides to `volume` over `seconds`.
    virtual void FadeTo(VoiceId voice, float volume, float seconds) {
        (void)seconds;
        SetVolume(voice, volume);
    }
    // Whether the backend still sounds this voice.
    virtual bool IsSounding(VoiceId voice) const = 0;
    // The whole output, for the app going to the background.
    virtual void SetPaused(bool paused) = 0;
    // Once per frame: housekeeping (finished voices, unused converted clips).
    virtual void Update() {}
    virtual const char* backendName() const = 0;
};

}  // namespace tw
