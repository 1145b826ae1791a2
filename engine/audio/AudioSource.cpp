/*
 * Turns play, stop and volume requests into mixer voices, while judging whether the clip is still
 * playing from the unscaled clock and not from the mixer. A source therefore reports the same
 * playback state when no audio system is installed. The mixer is looked up anew for each
 * operation.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace tw {

namespace {
AudioMixer* Mixer() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->mixer() : nullptr;
}
}  // namespace

void AudioSource::SetClip(ClipRef clip) {
    if (clip == clip_) return;
    if (playing_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (AudioMixer* m = Mixer()) {
        // The clip's voice glides, while one-shots change at once and keep their own scale: volume
        // 0.5 with scale 0.8 gives 0.4.
        if (voice_) m->FadeTo(voice_, EffectiveVolume(), fade_);
        for (const OneShot& s : oneShots_)
            m->SetVolume(s.voice, EffectiveVolume() * s.scale);
    }
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    // The stored volume stays as it was; this sends the new effective volume, 0 when muted, to the
    // sounding voices.
    SetVolume(volume_);
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    AudioMixer* m = Mixer();
    if (m && voice_) m->FadeOut(voice_, fade_);
    voice_ = 0;
    playing_ = true;
    // Remembers how this playback began, so a later SetLoop doesn't alter what isPlaying and time
    // report.
    playingLoop_ = loop_;
    startTime_ = Time::unscaledTime();
    if (m) voice_ = m->Play(clip_, VoiceSettings{EffectiveVolume(), loop_, false, fade_});
}

void AudioSource::Stop() {
    // Its own clip fades; the one-shots only lose their click.
    if (AudioMixer* m = Mixer(); m && voice_) m->FadeOut(voice_, fade_);
    // Forgotten before StopAllVoices, which would otherwise cut the fade short.
    voice_ = 0;
    StopAllVoices();
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioMixer* m = Mixer();
    if (!m) return;
    // Finished one-shots are removed here, so the list doesn't grow with every sound fired.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !m->IsSounding(s.voice); });
    const float scale = std::max(0.f, volumeScale);
    if (VoiceId v = m->Play(clip, VoiceSettings{EffectiveVolume() * scale, false, true}))
        oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    if (playingLoop_) return true;
    return Time::unscaledTime() - startTime_ < clip_->length();
}

double AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double elapsed = Time::unscaledTime() - startTime_;
    const double length = clip_->length();
    // Ten seconds into a 4-second loop gives 2.
    return playingLoop_ && length > 0 ? std::fmod(elapsed, length) : elapsed;
}

void AudioSource::StopAllVoices() {
    if (AudioMixer* m = Mixer()) {
        if (voice_) m->Stop(voice_);
        for (const OneShot& s : oneShots_)
            m->Stop(s.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    playing_ = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    StopAllVoices();
}

void AudioSource::OnDestroy() {
    StopAllVoices();
}

}  // namespace tw
