/*
 * Simulates playback by clock arithmetic instead of sound. Play appends a voice with its start
 * time and a matching record; whether that voice still sounds is worked out on demand from the
 * clock and the clip's length. Update prunes voices that have run out, while the records stay for
 * later queries.
 */
#include "engine/audio/NullAudioMixer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace tw {

NullAudioMixer::NullAudioMixer(std::function<double()> now) : now_(std::move(now)) {
    voices_.reserve(64);
    played_.reserve(kRecordCapacity);
}

double NullAudioMixer::Now() const {
    if (now_) return now_();
    return Engine::Current() ? Time::unscaledTime() : 0.0;
}

bool NullAudioMixer::Alive(const Voice& v) const {
    // A 2 s clip started at 10.0 sounds until just before 12.0; a loop ends only through Stop.
    return v.loop || Now() < v.start + v.clip->length();
}

VoiceId NullAudioMixer::Play(const ClipRef& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    const VoiceId id = next_++;
    const double now = Now();
    voices_.push_back(Voice{id, clip, now, settings.volume, settings.loop});
    // Dropping 4096 records in one go means the shift of the survivors is paid once per 4096
    // starts, not on every start at capacity.
    if (played_.size() == kRecordCapacity)
        played_.erase(played_.begin(), played_.begin() + kRecordCapacity / 2);
    played_.push_back(
        PlayRecord{clip->name(), clip, settings.loop, settings.volume, now, settings.oneShot, id});
    return id;
}

const NullAudioMixer::Voice* NullAudioMixer::Find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void NullAudioMixer::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioMixer::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

bool NullAudioMixer::IsSounding(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Alive(*v);
}

float NullAudioMixer::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.f;
}

void NullAudioMixer::Update() {
    // Queries test Alive themselves, so pruning changes no answer about sounding; it releases the
    // voices' holds on their clips.
    std::erase_if(voices_, [this](const Voice& v) { return !Alive(v); });
}

int NullAudioMixer::PlayCount(const std::string& clipName) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const PlayRecord& r) { return r.clip == clipName; }));
}

std::vector<std::string> NullAudioMixer::SoundingClips() const {
    std::vector<std::string> out;
    for (const Voice& v : voices_)
        if (Alive(v)) out.push_back(v.clip->name());
    return out;
}

}  // namespace tw
