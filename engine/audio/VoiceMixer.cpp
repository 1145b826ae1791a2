/*
 * Mixes playing clips into one output stream. Play has Convert fetch or build a copy of the clip
 * at the output's rate and adds a voice at gain 0; Stop and SetVolume mostly just aim that voice's
 * gain ramp. Render then advances the voices through MixVoice, drops the finished ones, applies
 * the pause fade and runs the limiter. The voice list and pause state are shared under mutex_,
 * while the cache is used without it by Play, so Play and Collect belong on one thread.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
constexpr size_t kFirstSlots = 16;
}

// endRamp_ and limiter_ are computed from the clamped members, so those must stay declared before
// them. At 44100 Hz endRamp_ is 220 frames.
VoiceMixer::VoiceMixer(int frequency, int channels)
    : frequency_(std::max(1, frequency)),
      channels_(std::clamp(channels, 1, 8)),
      endRamp_(std::max<size_t>(1, static_cast<size_t>(kDeclickSeconds * frequency_))),
      limiter_(frequency_, channels_) {
    voices_.reserve(kFirstSlots);
    slots_ = kFirstSlots;
}

std::shared_ptr<const VoiceMixer::Converted> VoiceMixer::Convert(const ClipRef& clip) {
    auto it = cache_.find(clip->id());
    if (it != cache_.end()) return it->second;
    auto c = std::make_shared<Converted>();
    c->clip = clip;
    const size_t inFrames = clip->frameCount();
    const int inChannels = clip->channels();
    // Mono stays mono here and is spread over the outputs in MixVoice, which saves memory.
    const int outChannels = inChannels == 1 ? 1 : channels_;
    c->channels = outChannels;
    if (inFrames == 0) return nullptr;
    const bool sameLayout = inChannels == outChannels;
    // data points into the clip's own floats, which stay valid because c->clip holds the clip.
    if (clip->sampleRate() == frequency_ && clip->format() == SampleFormat::Float32 && sameLayout) {
        // Made at the output's rate already (the game's own sounds are): played as they are.
        c->data = clip->floatSamples().data();
        c->frames = inFrames;
    } else {
        // Linear resampling: only clips from elsewhere take this way.
        const double ratio = static_cast<double>(clip->sampleRate()) / frequency_;
        const size_t outFrames =
            std::max<size_t>(1, static_cast<size_t>(std::llround(inFrames / ratio)));
        c->samples.resize(outFrames * outChannels);
        // A mono output takes only the first channel of a wider clip. With more outputs than
        // source channels, the source channels repeat in turn.
        auto at = [&](size_t frame, int ch) {
            if (outChannels == 1 || inChannels == 1) return clip->Sample(frame, 0);
            return clip->Sample(frame, ch % inChannels);
        };
        for (size_t f = 0; f < outFrames; ++f) {
            const double pos = f * ratio;
            const size_t i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
            // Past the last source frame both indices meet, so the tail repeats that frame instead
            // of reading beyond it.
            const size_t i1 = std::min(i0 + 1, inFrames - 1);
            const float t = static_cast<float>(pos - static_cast<double>(i0));
            for (int ch = 0; ch < outChannels; ++ch)
                c->samples[f * outChannels + ch] = at(i0, ch) * (1 - t) + at(i1, ch) * t;
        }
        c->data = c->samples.data();
        c->frames = outFrames;
    }
    cache_.emplace(clip->id(), c);
    return c;
}

// Starts from the present gain, so a new ramp can interrupt a running one without a jump.
void VoiceMixer::Ramp(Voice& v, float to, float seconds) const {
    v.target = to;
    const float frames = std::max(1.f, seconds * frequency_);
    v.step = (to - v.gain) / frames;
}

VoiceId VoiceMixer::Play(const ClipRef& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    std::shared_ptr<const Converted> sound = Convert(clip);
    if (!sound) return 0;
    std::lock_guard lock(mutex_);
    Voice v;
    // Ids start at 1, leaving 0 to mean that nothing was played.
    v.id = next_++;
    v.sound = std::move(sound);
    v.loop = settings.loop;
    Ramp(v, std::clamp(settings.volume, 0.f, 1.f), std::max(kDeclickSeconds, settings.fadeIn));
    voices_.push_back(std::move(v));
    while (slots_ < voices_.size())
        slots_ *= 2;
    return voices_.back().id;
}

// Call with mutex_ held, and don't keep the pointer: adding or erasing a voice can move the
// others.
VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void VoiceMixer::Stop(VoiceId voice, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    // A second Stop is ignored, so it cannot restart or lengthen a fade under way.
    if (!v || v->stopping) return;
    // A loop's wrap to 0 does not look like this case: MixVoice steps past 0 in the same pass
    // unless the voice is already stopping.
    if (v->position == 0) {
        // Not a sample of it played yet: nothing to fade.
        std::erase_if(voices_, [voice](const Voice& x) { return x.id == voice; });
        return;
    }
    v->stopping = true;
    Ramp(*v, 0.f, std::max(kDeclickSeconds, fadeSeconds));
}

void VoiceMixer::SetVolume(VoiceId voice, float volume, float rampSeconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    // A stopping voice must keep its target of 0; a new one would leave it playing while marked as
    // stopped.
    if (!v || v->stopping) return;
    Ramp(*v, std::clamp(volume, 0.f, 1.f), std::max(kDeclickSeconds, rampSeconds));
}

bool VoiceMixer::IsSounding(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v && !v->stopping;
}

void VoiceMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    // Only the direction is set here; Render moves master_, so reversing mid-fade continues from
    // the current level. The full fade is about 2646 frames at 44100 Hz.
    masterStep_ = (paused ? -1.f : 1.f) / std::max(1.f, kPauseFadeSeconds * frequency_);
}

void VoiceMixer::Collect() {
    // The audio thread drops voices under this lock, so their use counts hold still during the
    // check.
    std::lock_guard lock(mutex_);
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Held by the cache alone, and its clip by the converted copy alone.
        if (it->second.use_count() == 1 && it->second->clip.use_count() == 1)
            it = cache_.erase(it);
        else
            ++it;
    }
}

size_t VoiceMixer::cachedClipCount() const {
    return cache_.size();
}

size_t VoiceMixer::voiceSlots() const {
    std::lock_guard lock(mutex_);
    return slots_;
}

void VoiceMixer::MixVoice(Voice& v, float* out, size_t frameCount) {
    const Converted& s = *v.sound;
    const int inChannels = s.channels;
    for (size_t f = 0; f < frameCount; ++f) {
        if (v.position >= s.frames) {
            if (!v.loop) return;
            v.position = 0;
        }
        // A step that passes the target snaps to it, so rounding cannot leave the gain beside it
        // or past it.
        if (v.gain != v.target) {
            v.gain += v.step;
            if ((v.step > 0 && v.gain > v.target) || (v.step < 0 && v.gain < v.target) ||
                v.step == 0)
                v.gain = v.target;
        }
        // Leaves the voice in just the state that Render's erase looks for.
        if (v.stopping && v.gain <= 0) return;
        float g = v.gain;
        if (!v.loop) {
            const size_t left = s.frames - v.position;
            // left includes the current frame, so it is at least 1 and the final frame is scaled
            // by 0.
            if (left < endRamp_) g *= static_cast<float>(left - 1) / endRamp_;
        }
        const float* in = s.data + v.position * inChannels;
        float* o = out + f * channels_;
        if (inChannels == 1) {
            const float x = in[0] * g;
            for (int c = 0; c < channels_; ++c)
                o[c] += x;
        } else {
            for (int c = 0; c < channels_; ++c)
                o[c] += in[c] * g;
        }
        ++v.position;
    }
}

void VoiceMixer::Render(float* out, size_t frameCount) {
    const size_t samples = frameCount * channels_;
    std::fill(out, out + samples, 0.f);
    std::lock_guard lock(mutex_);
    // Paused, the voices play on only until the output has faded away, then hold their place.
    size_t active = frameCount;
    // Counts the frames until master_ reaches 0, e.g. half a fade left gives about 1323 at 44100
    // Hz. Once it is 0, active is 0 and positions stand still. Frames after active keep the zeros
    // from the fill.
    if (paused_)
        active = masterStep_ < 0 ? std::min(frameCount, static_cast<size_t>(
                                                            std::ceil(master_ / -masterStep_)))
                                 : 0;
    if (active > 0) {
        for (Voice& v : voices_)
            MixVoice(v, out, active);
        // Loops never end by position, so only Stop removes them.
        std::erase_if(voices_, [](const Voice& v) {
            return (v.stopping && v.gain <= 0.f) || (!v.loop && v.position >= v.sound->frames);
        });
        for (size_t f = 0; f < active; ++f) {
            master_ = std::clamp(master_ + masterStep_, 0.f, 1.f);
            if (master_ < 1.f)
                for (int c = 0; c < channels_; ++c)
                    out[f * channels_ + c] *= master_;
        }
    }
    limiter_.Process(out, frameCount);
}

void VoiceMixer::Render(int16_t* out, size_t frameCount) {
    scratch_.resize(frameCount * channels_);
    Render(scratch_.data(), frameCount);
    // Clamping before the scale keeps the cast in range: full level becomes 32767 or -32767.
    for (size_t i = 0; i < scratch_.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(scratch_[i], -1.f, 1.f) * 32767.f));
}

}  // namespace tw
