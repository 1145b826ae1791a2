#include "engine/audio/NullAudioMixer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace tw {

NullAudioMixer::NullAudioMixer(std::function<double()> now) : now_(std::move(now)) {}

double NullAudioMixer::Now() const {
    if (now_) return now_();
    return Engine::Current() ? Time::unscaledTime() : 0.0;
}

bool NullAudioMixer::Alive(const Voice& v) const {
    return v.loop || Now() < v.start + v.clip->length();
}

VoiceId NullAudioMixer::Play(const ClipRef& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, Now(), settings.volume, settings.loop};
    order_.push_back(id);
    played_.push_back(
        PlayRecord{clip->name(), settings.loop, settings.volume, Now(), settings.oneShot, id});
    return id;
}

void NullAudioMixer::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioMixer::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioMixer::IsSounding(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Alive(it->second);
}

float NullAudioMixer::VolumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.volume : 0.f;
}

void NullAudioMixer::Update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (Alive(it->second))
            ++it;
        else
            it = voices_.erase(it);
    }
    std::erase_if(order_, [&](VoiceId id) { return !voices_.count(id); });
}

int NullAudioMixer::PlayCount(const std::string& clipName) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const PlayRecord& r) { return r.clip == clipName; }));
}

std::vector<std::string> NullAudioMixer::SoundingClips() const {
    std::vector<std::string> out;
    for (VoiceId id : order_) {
        auto it = voices_.find(id);
        if (it != voices_.end() && Alive(it->second)) out.push_back(it->second.clip->name());
    }
    return out;
}

}  // namespace tw
