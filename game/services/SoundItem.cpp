/*
 * Plays a clip on the item's own audio source while a timed routine hands the item to ObjectPool
 * and then switches its object off. The template registered here supplies that source.
 */
#include "game/services/SoundItem.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/ObjectPool.h"

void SoundItem::PlaySound(const tw::ClipRef& clip) {
    if (clip && soundSource) {
        soundSource->SetClip(clip);
        soundSource->Play();
    }
    // Started even when nothing could be played, so the item still goes back to the pool.
    StartRoutine(ReturnToPool());
}

void SoundItem::SwapClip(const tw::ClipRef& clip) {
    if (!clip || !soundSource) return;
    soundSource->SetClip(clip);
    soundSource->Play();
}

tw::Routine SoundItem::ReturnToPool() {
    co_await tw::WaitForSeconds{delay};
    ObjectPool::Set(std::type_index(typeid(SoundItem)), *this);
    gameObject().SetActive(false);
}

void SoundItem::RegisterTemplate() {
    if (tw::Resources::Load(kTemplatePath)) return;
    tw::Resources::Register(std::string(kTemplatePath), [](tw::GameObject& root) {
        auto& source = root.AddComponent<tw::AudioSource>();
        auto& item = root.AddComponent<SoundItem>();
        item.soundSource = tw::Ref<tw::AudioSource>(source);
    });
}
