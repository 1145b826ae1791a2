/*
 * Forwards voice control to a VoiceMixer and pulls its output into memory when the caller advances
 * time. No thread or clock drives it: without Advance nothing is rendered.
 */
#include "engine/audio/OfflineAudioMixer.h"

#include <cmath>

namespace tw {

OfflineAudioMixer::OfflineAudioMixer(int frequency, int channels) : mix_(frequency, channels) {}

VoiceId OfflineAudioMixer::Play(const ClipRef& clip, const VoiceSettings& settings) {
    return mix_.Play(clip, settings);
}
void OfflineAudioMixer::Stop(VoiceId voice) {
    mix_.Stop(voice);
}
void OfflineAudioMixer::FadeOut(VoiceId voice, float seconds) {
    mix_.Stop(voice, seconds);
}
void OfflineAudioMixer::SetVolume(VoiceId voice, float volume) {
    mix_.SetVolume(voice, volume);
}
void OfflineAudioMixer::FadeTo(VoiceId voice, float volume, float seconds) {
    mix_.SetVolume(voice, volume, seconds);
}
bool OfflineAudioMixer::IsSounding(VoiceId voice) const {
    return mix_.IsSounding(voice);
}
void OfflineAudioMixer::SetPaused(bool paused) {
    mix_.SetPaused(paused);
}
void OfflineAudioMixer::Update() {
    mix_.Collect();
}

void OfflineAudioMixer::Advance(double seconds) {
    if (seconds <= 0) return;
    // The fraction of a frame stays in `owed_`, so short calls do not drift. Calls of 1/64 s at
    // 44.1 kHz owe 689.0625 frames: fifteen render 689 and the sixteenth 690.
    owed_ += seconds * mix_.frequency();
    const size_t frames = static_cast<size_t>(std::floor(owed_));
    owed_ -= static_cast<double>(frames);
    if (frames == 0) return;
    block_.resize(frames * mix_.channels());
    mix_.Render(block_.data(), frames);
    // Rendering happens even with recording off, so that voices still move on.
    if (recording_) output_.insert(output_.end(), block_.begin(), block_.end());
}

std::vector<float> OfflineAudioMixer::Take() {
    std::vector<float> out;
    out.swap(output_);
    return out;
}

}  // namespace tw
