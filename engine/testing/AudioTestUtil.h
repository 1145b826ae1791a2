#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioMixer.h"
#include "engine/core/Engine.h"

namespace tw {

// The recording null mixer of the engine, installing the headless audio system first if the
// engine has none.
inline NullAudioMixer& UseNullAudio(Engine& engine) {
    AudioSystem* system = engine.GetSystem<AudioSystem>();
    if (!system) system = &InstallAudio(engine, /*headless=*/true);
    return *system->nullMixer();
}

}  // namespace tw
