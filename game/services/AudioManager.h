#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

// Plays the background music on one source and every effect on a pooled sound player, so effects
// overlap. The player's "ST_MUSIC" and "ST_SOUND" settings are read on every call.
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
    static constexpr float kMusicVolume = 0.6f;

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

protected:
    void OnAwake() override;

private:
    static bool MusicOn();
    static bool SoundOn();
    void PlayEffect(const tw::ClipRef& clip);
    void PlayRandom(const std::vector<tw::ClipRef>& clips);
    tw::ClipRef RandomMatchClip() const;
};
