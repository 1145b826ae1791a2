/*
 * Chooses the sound backend and registers it with the engine. InstallAudio tries the SDL mixer
 * unless headless, turns to the null mixer otherwise, and wraps the result in an AudioSystem.
 * Callers then look that system up through Current().
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioMixer.h"
#include "engine/audio/SdlAudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tw {

AudioSystem::AudioSystem(std::unique_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {
    if (!mixer_) mixer_ = std::make_unique<NullAudioMixer>();
    // Borrowed from mixer_, so it lives as long as the system; the cast yields null for another
    // backend.
    nullMixer_ = dynamic_cast<NullAudioMixer*>(mixer_.get());
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem& InstallAudio(Engine& engine, bool headless) {
    std::unique_ptr<AudioMixer> mixer;
    if (!headless) {
        std::string error;
        mixer = SdlAudioMixer::Open({}, &error);
        if (!mixer) Log::Warning("Audio: no audio device (" + error + "), playing silently");
    }
    if (!mixer) mixer = std::make_unique<NullAudioMixer>();
    Log::Info(std::string("Audio: ") + mixer->backendName());
    // One mixer at a time: a new one replaces what was installed before.
    engine.RemoveSystem<AudioSystem>();
    return engine.AddSystem(std::make_unique<AudioSystem>(std::move(mixer)));
}

}  // namespace tw
