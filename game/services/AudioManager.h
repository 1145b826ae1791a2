#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

class SoundItem;

// Plays the background music on one source and every effect on a pooled sound player, so effects
// overlap. The player's "ST_MUSIC" and "ST_SOUND" settings are read on every call.
//
// Mixing rules: the music fades in and out (never cut) and fades away while the game is paused
// (time scale 0); a frame sounds at most one hit (the loudest asked for wins) and one weapon
// sound, since both fighters' detectors report the same contact and stacked hits only distort.
class AudioManager : public Singleton<AudioManager> {
public:
    // Settings. Left empty they are filled at set-up with the game's synthesized sounds.
    tw::Ref<tw::AudioSource> musicSource;
    tw::ClipRef BgMenu;
    std::vector<tw::ClipRef> BgMap;
    std::string soundSourceTemplate;  // path of the sound player template
    tw::ClipRef clickBtn, ToggleOn, ToggleOff, heroSelect, heroUnlock, loseBg, winBg, removeGemGold,
        addGem, addGold, openRewardSpin, spin1, spin2, boosterBlood, boosterPower, boosterWeapon,
        ko_lose, ko_win;
    std::vector<tw::ClipRef> punchAtk, bodyAtk, kickAtk;
    std::vector<tw::ClipRef> weapon;

    static constexpr const char* kMusicKey = "ST_MUSIC";
    static constexpr const char* kSoundKey = "ST_SOUND";
    // Music sits under the effects so hits and coins stay clear.
    static constexpr float kMusicVolume = 0.7f;
    // Seconds of the music's fades: starts, stops, pauses, changes of clip.
    static constexpr float kMusicFade = 0.12f;

    // Music.
    void TurnOnBgMenu();
    void TurnOnBgMap();
    void CheckBgMusic();

    // Effects; each does nothing while sound effects are off.
    void PlayClickButtonSound();
    void PlaySelectHeroSound();
    void PlayUnlockHeroSound();
    void PlayPunchSound();
    void PlayKickSound();
    void PlayBodySound();
    void PlayWeaponSound(int indx);
    void PlayAddGoldSound();
    void PlayAddGemSound();
    void PlaySubGoldGem();
    void PlayKoWinSound();
    void PlayKoLoseSound();
    void PlaySpin1Sound();
    void PlaySpin2Sound();
    void PlaySpinRewardSound();
    void PlayWinPopupSound();
    void PlayLosePopupSound();
    void PlayBoosterBloodSound();
    void PlayBoosterPowerSound();
    void PlayBoosterWeaponSound();
    void PlayToggleOnSound();
    void PlayToggleOffSound();

    // The click even while effects are off: the sound toggle plays it before it flips.
    void PlayClickButtonSoundNow();

    void SpawnSoundObj(const tw::ClipRef& clip);
    // Makes sound players until `count` exist, parked in the pool, so the effects that follow
    // (a match's hits) find players ready instead of building them as they play.
    void PrepareSoundPlayers(int count);
    // Sound players a match prepares: more than a busy fight plays at once (a hit sound and a
    // weapon sound per frame at most, each player kept 3 s of game time).
    static constexpr int kMatchSoundPlayers = 12;

    void Update() override;

protected:
    void OnAwake() override;

private:
    static bool MusicOn();
    static bool SoundOn();
    void PlayEffect(const tw::ClipRef& clip);
    SoundItem* Spawn(const tw::ClipRef& clip);
    // A new sound player under the manager, or none (logged) without a usable template.
    SoundItem* MakeSoundPlayer();
    // One sound per frame in `slot`: a louder clip asked for in the same frame takes over the
    // player started for the first.
    struct FrameSlot {
        int64_t frame = -1;
        tw::Ref<SoundItem> item;
        double level = 0;
    };
    void PlayOncePerFrame(FrameSlot& slot, const tw::ClipRef& clip);
    void PlayHit(const std::vector<tw::ClipRef>& clips);
    tw::ClipRef RandomMatchClip() const;

    FrameSlot hitSlot_, weaponSlot_;
    bool warmingEffects_ = true;
    bool firstUpdateDone_ = false;
};
