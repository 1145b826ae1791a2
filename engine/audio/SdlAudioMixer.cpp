/*
 * Opens the SDL audio device and feeds it from a VoiceMixer. Voice calls go straight to the mix
 * from the caller's thread, while SDL's audio thread pulls finished samples through Fill, so
 * `mix_` is reached from two threads. It has to exist before the hook is set and outlive it.
 */
#include "engine/audio/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace tw {

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open(const SdlAudioFormat& format,
                                                   std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // From here on, a failure must undo what has been opened so far, in reverse order.
    if (Mix_OpenAudio(format.frequency, AUDIO_S16SYS, format.channels, format.chunkSize) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 granted = 0;
    Mix_QuerySpec(&frequency, &granted, &channels);
    // Fill writes the device buffer as int16_t, so another sample format would turn into noise.
    if (granted != AUDIO_S16SYS) {
        if (error) *error = "the device did not grant 16-bit samples";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    // Built from the format the device reports, not the one requested; otherwise pitch or channel
    // layout could be off.
    mixer->mix_ = std::make_unique<VoiceMixer>(frequency, channels);
    // SDL keeps this raw pointer. Handing on the unique_ptr leaves the object where it is, so the
    // pointer holds until the destructor unhooks it.
    Mix_HookMusic(&SdlAudioMixer::Fill, mixer.get());
    return mixer;
}

SdlAudioMixer::~SdlAudioMixer() {
    // After this no callback runs any more, so the mix can go.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL's audio thread: the whole output comes from the engine's mix.
void SdlAudioMixer::Fill(void* self, unsigned char* stream, int bytes) {
    auto* mixer = static_cast<SdlAudioMixer*>(self);
    const int channels = mixer->mix_->channels();
    // A frame is one sample for each channel: 4096 bytes of stereo are 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * channels);
    mixer->mix_->Render(reinterpret_cast<int16_t*>(stream), frames);
    const size_t used = frames * sizeof(int16_t) * channels;
    // Bytes that do not make up a whole frame are zeroed, which is silence in signed 16-bit.
    if (used < static_cast<size_t>(bytes)) std::memset(stream + used, 0, bytes - used);
}

VoiceId SdlAudioMixer::Play(const ClipRef& clip, const VoiceSettings& settings) {
    return mix_->Play(clip, settings);
}

void SdlAudioMixer::Stop(VoiceId voice) {
    mix_->Stop(voice);
}

void SdlAudioMixer::FadeOut(VoiceId voice, float seconds) {
    mix_->Stop(voice, seconds);
}

void SdlAudioMixer::SetVolume(VoiceId voice, float volume) {
    mix_->SetVolume(voice, volume);
}

void SdlAudioMixer::FadeTo(VoiceId voice, float volume, float seconds) {
    mix_->SetVolume(voice, volume, seconds);
}

bool SdlAudioMixer::IsSounding(VoiceId voice) const {
    return mix_->IsSounding(voice);
}

void SdlAudioMixer::SetPaused(bool paused) {
    mix_->SetPaused(paused);
}

void SdlAudioMixer::Update() {
    mix_->Collect();
}

}  // namespace tw
