#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"

struct Mix_Chunk;

namespace tw {

// The device format asked for when opening; the device may grant another (see frequency()).
struct SdlAudioFormat {
    int frequency = 44100;
    int channels = 2;
    int chunkSize = 1024;  // device buffer in frames: ~23 ms at 44.1 kHz
};

// Plays through SDL2_mixer: one mixer channel per voice, clips converted once to the device's
// format and kept while anything holds the clip.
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
    void SetVolume(VoiceId voice, float volume) override;
    bool IsSounding(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Update() override;
    const char* backendName() const override { return "sdl_mixer"; }

    // The device's actual format after opening.
    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    int mixerChannels() const { return mixerChannels_; }
    size_t cachedClipCount() const { return chunks_.size(); }

private:
    SdlAudioMixer() = default;
    struct Converted {
        ClipRef clip;
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const ClipRef& clip);
    int ChannelOf(VoiceId voice) const;

    int frequency_ = 0;
    int outputChannels_ = 0;
    int mixerChannels_ = 0;
    std::unordered_map<uint64_t, Converted> chunks_;
    // The voice sounding on each mixer channel, 0 if none. A voice is found by scanning this
    // (a few dozen channels at most), so a start allocates nothing.
    std::vector<VoiceId> channelVoice_;
    VoiceId next_ = 1;
};

}  // namespace tw
