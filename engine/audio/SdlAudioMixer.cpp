/*
 * Maps voices onto SDL_mixer channels and feeds them clips converted to the device's rate and
 * channel count. Play fetches or builds a chunk through ChunkFor, starts it on a free channel and
 * writes a fresh voice id into channelVoice_, which the other voice calls scan to get back to the
 * channel. Update has to run regularly: it clears the slots of finished voices and then drops
 * cached conversions that are no longer needed. Open pairs SDL's audio startup with the shutdown
 * in the destructor.
 */
#include "engine/audio/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace tw {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int ToMixVolume(float volume) {
    // Out-of-range volumes are clamped first; 0.5 becomes 64 on SDL_mixer's scale of 0 to 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// Linear resampling and channel mapping into the device's interleaved 16-bit format.
std::vector<int16_t> Convert(const AudioClip& clip, int frequency, int channels) {
    const size_t inFrames = clip.frameCount();
    if (inFrames == 0) return {};
    const int inChannels = clip.channels();
    std::vector<float> widened;
    const float* in = clip.floatSamples().data();
    if (clip.format() == SampleFormat::Int16) {
        widened.reserve(clip.pcm16Samples().size());
        for (int16_t v : clip.pcm16Samples())
            widened.push_back(v / 32768.f);
        in = widened.data();
    }
    // Input frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so 100 input frames become
    // 200.
    const double ratio = static_cast<double>(clip.sampleRate()) / frequency;
    const size_t outFrames =
        std::max<size_t>(1, static_cast<size_t>(std::llround(inFrames / ratio)));
    std::vector<int16_t> out(outFrames * channels);
    auto at = [&](size_t frame, int c) {
        // Stereo into mono averages both sides. Otherwise the modulo reuses input channels, so a
        // mono clip lands equally on left and right.
        if (inChannels == 2 && channels == 1) return 0.5f * (in[frame * 2] + in[frame * 2 + 1]);
        return in[frame * inChannels + c % inChannels];
    };
    for (size_t f = 0; f < outFrames; ++f) {
        const double pos = f * ratio;
        const size_t i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
        // Past the last input frame both neighbours are that frame, so the tail holds its value
        // instead of reading beyond the samples.
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float s = std::clamp(at(i0, c) * (1 - t) + at(i1, c) * t, -1.f, 1.f);
            out[f * channels + c] = static_cast<int16_t>(s * 32767.f);
        }
    }
    return out;
}
}  // namespace

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open(const SdlAudioFormat& format,
                                                   std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(format.frequency, AUDIO_S16SYS, format.channels, format.chunkSize) != 0) {
        if (error) *error = Mix_GetError();
        // Undoes the successful SDL_InitSubSystem above. No mixer object exists yet, so its
        // destructor cannot do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    Uint16 granted = 0;
    // Reads back what the device really runs at, because Convert must target that and not the
    // requested format.
    Mix_QuerySpec(&mixer->frequency_, &granted, &mixer->outputChannels_);
    mixer->mixerChannels_ = Mix_AllocateChannels(kInitialChannels);
    mixer->channelVoice_.assign(mixer->mixerChannels_, 0);
    return mixer;
}

SdlAudioMixer::~SdlAudioMixer() {
    // Teardown order matters: playback stops first, then the chunk headers go, then clear()
    // releases the PCM they borrowed, and the device closes last.
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioMixer::ChunkFor(const ClipRef& clip) {
    auto it = chunks_.find(clip->id());
    if (it != chunks_.end()) return it->second.chunk;
    Converted c;
    c.clip = clip;
    c.pcm = Convert(*clip, frequency_, outputChannels_);
    // A clip without frames is not cached, and Play reports it as voice 0.
    if (c.pcm.empty()) return nullptr;
    // The chunk borrows the buffer; the vector's storage does not move when the entry is moved.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip->id(), std::move(c));
    return chunk;
}

VoiceId SdlAudioMixer::Play(const ClipRef& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // The first -1 asks for any free channel; the loop count is -1 for endless repetition and 0
    // for a single pass.
    int channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    if (channel < 0 && mixerChannels_ < kMaxChannels) {
        // Every channel busy: grow rather than drop the sound.
        mixerChannels_ = Mix_AllocateChannels(std::min(kMaxChannels, mixerChannels_ * 2));
        channelVoice_.resize(mixerChannels_, 0);
        channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning(std::string("Audio: no free channel for ") + clip->name());
        return 0;
    }
    Mix_Volume(channel, ToMixVolume(settings.volume));
    const VoiceId id = next_++;
    // Overwrites the id of any finished voice that used this channel, so that old id stops
    // resolving and cannot affect the new sound.
    channelVoice_[channel] = id;
    return id;
}

int SdlAudioMixer::ChannelOf(VoiceId voice) const {
    // Zero marks an idle slot, so searching for it would match a channel without a voice.
    if (voice == 0) return -1;
    for (int ch = 0; ch < mixerChannels_; ++ch)
        if (channelVoice_[ch] == voice) return ch;
    return -1;
}

void SdlAudioMixer::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[channel] = 0;
}

void SdlAudioMixer::SetVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

bool SdlAudioMixer::IsSounding(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioMixer::SetPaused(bool paused) {
    // SDL_mixer still reports paused channels as playing, so Update does not forget their voices
    // during a pause.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioMixer::Update() {
    // Forget finished voices, then converted clips nobody else holds and no channel plays.
    for (int ch = 0; ch < mixerChannels_; ++ch) {
        if (channelVoice_[ch] && !Mix_Playing(ch)) channelVoice_[ch] = 0;
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // A count of one is the cache's own hold. Even then the chunk must outlive a voice still
        // playing it. Mix_GetChunk also returns the last chunk of a stopped channel, hence the
        // test of channelVoice_ as well.
        bool inUse = it->second.clip.use_count() > 1;
        for (int ch = 0; !inUse && ch < mixerChannels_; ++ch)
            inUse = channelVoice_[ch] && Mix_GetChunk(ch) == it->second.chunk;
        if (inUse) {
            ++it;
        } else {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        }
    }
}

}  // namespace tw
