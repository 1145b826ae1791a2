#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/sound/GameSounds.h"

// The small building blocks the game's sounds are made of: notes, slides and noise bursts at the
// device's rate, and the finish every effect gets.
namespace SoundBlocks {

inline constexpr int R = GameSounds::kSampleRate;

tw::Synth::Buffer Note(tw::Synth::Wave wave, float midi, float seconds, float amplitude,
                       tw::Synth::Envelope env, float duty = 0.5f);
tw::Synth::Buffer Slide(tw::Synth::Wave wave, float fromHz, float toHz, float seconds,
                        float amplitude, tw::Synth::Envelope env, float duty = 0.5f);
tw::Synth::Buffer Burst(tw::Synth::NoiseColor color, float cutoff, float seconds, float amplitude,
                        tw::Synth::Envelope env, uint32_t seed, float endCutoff = 0);
// Notes one after another, each `step` seconds after the last, ringing for `ring` seconds.
tw::Synth::Buffer Arpeggio(tw::Synth::Wave wave, std::initializer_list<float> notes, float step,
                           float ring, float amplitude, tw::Synth::Envelope env, float duty = 0.5f);
// Fading repeats, for jingles that should ring a little.
void Echo(tw::Synth::Buffer& b, double delay, float feedback, int repeats);

// How loud a mono clip is when it plays on both speakers at full volume: over its whole length
// (music), or in its loudest tenth of a second (an effect).
double StereoLoudness(const tw::Synth::Buffer& b);
double EffectLoudness(const tw::Synth::Buffer& b);

// Every effect: no DC or rumble, no click at its ends, its peak at `peak` (about -6 dBFS). A
// thin sound that would then sit too close to the music is raised until it is loud enough, as
// far as a peak of -3 dBFS allows.
tw::ClipRef Finish(tw::Synth::Buffer b, std::string name, float peak = GameSounds::kEffectPeak);

inline const tw::Synth::Envelope kPluck{0.002f, 0.05f, 0.5f, 0.04f};
inline const tw::Synth::Envelope kBlip{0.001f, 0.02f, 0.6f, 0.03f};
inline const tw::Synth::Envelope kBell{0.002f, 0.15f, 0.3f, 0.2f};
inline const tw::Synth::Envelope kPercussive{0.001f, 0.04f, 0.25f, 0.06f};

}  // namespace SoundBlocks
