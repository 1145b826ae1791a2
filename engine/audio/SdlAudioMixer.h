#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

namespace tw {

// The device format asked for when opening; the device may grant another (see frequency()).
struct SdlAudioFormat {
    int frequency = 44100;
    int channels = 2;
    int chunkSize = 1024;  // device buffer in frames: ~23 ms at 44.1 kHz
};

// Plays through the audio device that SDL2_mixer opens. The mix itself is the engine's
// VoiceMixer (fades, limiter), handed to SDL_mixer as its music hook, so SDL's own channels never
// add up and saturate.
class SdlAudioMixer final : public AudioMixer {
public:
    // Opens the audio device (SDL_AUDIODRIVER picks the driver; "dummy" works without hardware).
    // Null, with the reason in `error`, when the device cannot be opened.
    static std::unique_ptr<SdlAudioMixer> Open(const SdlAudioFormat& format = {},
                                               std::string* error = nullptr);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    VoiceId Play(const ClipRef& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void FadeOut(VoiceId voice, float seconds) override;
    void SetVolume(VoiceId voice, float volume) override;
    void FadeTo(VoiceId voice, float volume, float seconds) override;
    bool IsSounding(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Update() override;
    const char* backendName() const override { return "sdl_mixer"; }

    // The device's actual format after opening.
    int frequency() const { return mix_->frequency(); }
    int outputChannels() const { return mix_->channels(); }
    // Voice slots: they grow with the most voices at once rather than drop a sound.
    int mixerChannels() const { return static_cast<int>(mix_->voiceSlots()); }
    size_t cachedClipCount() const { return mix_->cachedClipCount(); }

private:
    SdlAudioMixer() = default;
    static void Fill(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<VoiceMixer> mix_;
};

}  // namespace tw
