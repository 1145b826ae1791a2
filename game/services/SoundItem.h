#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// One pooled sound player: plays a clip, then parks itself in the object pool after `delay`
// seconds of game time and switches off (which also cuts a longer clip).
class SoundItem : public tw::Behaviour {
public:
    static constexpr std::string_view kTemplatePath = "Prefabs/Audio/SoundItem";

    float delay = 3.f;
    tw::Ref<tw::AudioSource> soundSource;

    void PlaySound(const tw::ClipRef& clip);
    // Plays `clip` instead of the one started, keeping the player's time until it returns.
    void SwapClip(const tw::ClipRef& clip);

    // Registers the sound player template (a SoundItem with its own audio source) unless a
    // template is registered under the path already.
    static void RegisterTemplate();

private:
    tw::Routine ReturnToPool();
};
