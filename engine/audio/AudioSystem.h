#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace tw {

class Engine;
class NullAudioMixer;

// Owns the running engine's audio backend. Sources reach it through AudioSystem::Current().
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioMixer> mixer);

    AudioMixer& mixer() { return *mixer_; }
    // The null backend when that is what runs (tests read its records), otherwise null.
    NullAudioMixer* nullMixer() const { return nullMixer_; }

    void EndFrame() override { mixer_->Update(); }
    void OnApplicationPause(bool paused) override { mixer_->SetPaused(paused); }

    // The running engine's audio system, or null when none is installed.
    static AudioSystem* Current();

private:
    std::unique_ptr<AudioMixer> mixer_;
    NullAudioMixer* nullMixer_ = nullptr;
};

// Installs the audio system: the recording null backend when headless, otherwise SDL2_mixer (and
// the null backend, with a warning, when no audio device opens).
AudioSystem& InstallAudio(Engine& engine, bool headless);

}  // namespace tw
