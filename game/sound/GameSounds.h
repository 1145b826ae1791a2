#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Sequence.h"

// Every sound of the game, made in code. Each clip is named after the audio manager's setting
// that holds it (array entries get their index: "punchAtk1").
struct GameSoundSet {
    tw::ClipRef clickBtn, ToggleOn, ToggleOff, heroSelect, heroUnlock, loseBg, winBg, removeGemGold,
        addGem, addGold, openRewardSpin, spin1, spin2, boosterBlood, boosterPower, boosterWeapon,
        ko_lose, ko_win;
    std::vector<tw::ClipRef> punchAtk, bodyAtk, kickAtk;
    std::vector<tw::ClipRef> weapon;  // by weapon id: knife, bat, twin daggers, sword, ...

    tw::ClipRef BgMenu;
    std::vector<tw::ClipRef> BgMap;
};

namespace GameSounds {

// The device's rate: nothing is resampled on the way out.
inline constexpr int kSampleRate = 44100;
// Levels, as heard on both speakers at full volume. The music loops are made this loud (the
// music source plays them a little lower); each effect peaks at kEffectPeak (-6 dBFS) and is at
// least kEffectLoudness in its loudest tenth of a second, clear over the music.
inline constexpr double kMusicLoudness = -13.4;
inline constexpr float kEffectPeak = 0.5f;
inline constexpr double kEffectLoudness = -12.0;
inline constexpr int kHitVariants = 3;
inline constexpr int kWeaponSounds = 10;

// The effects only. Each is made the first time anything reads it (a mixer playing it, a test
// measuring it): making them all is some 20 ms of work that start-up does not wait for.
GameSoundSet MakeEffects();
// The same, every clip made at once.
GameSoundSet MakeEffectsNow();
// Makes the first effect of `set` not made yet (its group with it); false when all are made.
// The audio manager calls it once a frame after the first, so no effect waits to be made when
// it is first played.
bool RenderNextEffect(const GameSoundSet& set);
// Every effect clip of `set` (not the music), in a fixed order.
std::vector<const tw::ClipRef*> EffectClips(const GameSoundSet& set);
// Effects and the music loops; the loops are deferred clips, rendered on their first play.
GameSoundSet MakeAll();
// Made once, on first use, and shared for the rest of the run: the clips never change.
const GameSoundSet& Shared();

tw::Synth::Song MenuSong();
// A song rendered as the game plays it: high-passed and brought to kMusicLoudness.
tw::Synth::Buffer MasterSong(const tw::Synth::Song& song);
std::vector<tw::Synth::Song> MatchSongs();

}  // namespace GameSounds
