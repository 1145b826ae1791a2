/*
 * Turns music and effect requests into playing sources. OnAwake makes the music source and fills
 * the settings left empty, and later calls work from those settings. Music goes through the one
 * source, while Update sets its volume as time stops and resumes. Effects go from PlayEffect
 * straight to Spawn, or from PlayHit and PlayWeaponSound through a per-frame slot first. Spawn
 * takes a parked player from ObjectPool and builds one only when the pool gives none;
 * PrepareSoundPlayers fills that pool ahead of need.
 */
#include "game/services/AudioManager.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ObjectPool.h"
#include "game/services/SoundItem.h"
#include "game/sound/GameSounds.h"

namespace {
template <class T>
void FillIfEmpty(T& setting, const T& value) {
    if (!setting) setting = value;
}
// More specialised than the overload above, so lists come here: they have no true or false test,
// and a single clip already in the list keeps the shared ones out.
template <class T>
void FillIfEmpty(std::vector<T>& setting, const std::vector<T>& value) {
    if (setting.empty()) setting = value;
}
}  // namespace

void AudioManager::OnAwake() {
    // Runs again whenever a scene brings a duplicate; only what is missing is made.
    if (!musicSource) {
        tw::GameObject& music = gameObject().CreateChild("Music");
        auto& source = music.AddComponent<tw::AudioSource>();
        source.SetLoop(true);
        source.SetVolume(kMusicVolume);
        source.SetFade(kMusicFade);
        musicSource = tw::Ref<tw::AudioSource>(source);
    }
    if (soundSourceTemplate.empty()) {
        SoundItem::RegisterTemplate();
        soundSourceTemplate = std::string(SoundItem::kTemplatePath);
    }
    const GameSoundSet& s = GameSounds::Shared();
    FillIfEmpty(BgMenu, s.BgMenu);
    FillIfEmpty(BgMap, s.BgMap);
    FillIfEmpty(clickBtn, s.clickBtn);
    FillIfEmpty(ToggleOn, s.ToggleOn);
    FillIfEmpty(ToggleOff, s.ToggleOff);
    FillIfEmpty(heroSelect, s.heroSelect);
    FillIfEmpty(heroUnlock, s.heroUnlock);
    FillIfEmpty(loseBg, s.loseBg);
    FillIfEmpty(winBg, s.winBg);
    FillIfEmpty(removeGemGold, s.removeGemGold);
    FillIfEmpty(addGem, s.addGem);
    FillIfEmpty(addGold, s.addGold);
    FillIfEmpty(openRewardSpin, s.openRewardSpin);
    FillIfEmpty(spin1, s.spin1);
    FillIfEmpty(spin2, s.spin2);
    FillIfEmpty(boosterBlood, s.boosterBlood);
    FillIfEmpty(boosterPower, s.boosterPower);
    FillIfEmpty(boosterWeapon, s.boosterWeapon);
    FillIfEmpty(ko_lose, s.ko_lose);
    FillIfEmpty(ko_win, s.ko_win);
    FillIfEmpty(punchAtk, s.punchAtk);
    FillIfEmpty(bodyAtk, s.bodyAtk);
    FillIfEmpty(kickAtk, s.kickAtk);
    FillIfEmpty(weapon, s.weapon);
}

// A player who never touched the setting has no stored value and gets the default 1, so music is
// on; a stored 0, or anything but 1, is off.
bool AudioManager::MusicOn() {
    return tw::PlayerPrefs::GetInt(kMusicKey, 1) == 1;
}

bool AudioManager::SoundOn() {
    return tw::PlayerPrefs::GetInt(kSoundKey, 1) == 1;
}

tw::ClipRef AudioManager::RandomMatchClip() const {
    // The index below relies on Range leaving out its upper bound: three clips give 0, 1 or 2. An
    // empty list has no valid index, so it leaves here.
    if (BgMap.empty()) return nullptr;
    return BgMap[tw::Random::Shared().Range(0, static_cast<int>(BgMap.size()))];
}

// --- music ------------------------------------------------------------------------------------

void AudioManager::TurnOnBgMenu() {
    if (!musicSource) return;
    if (MusicOn()) {
        musicSource->SetClip(BgMenu);
        musicSource->Play();
    } else {
        musicSource->Stop();
    }
}

void AudioManager::TurnOnBgMap() {
    if (!musicSource) return;
    // Without match clips there is nothing right to play: silence rather than the menu music.
    if (MusicOn() && !BgMap.empty()) {
        musicSource->SetClip(RandomMatchClip());
        musicSource->Play();
    } else {
        musicSource->Stop();
    }
}

// Brings the source in line with the setting and the active scene. In a scene that is neither of
// the two named, or in a match without clips, the current clip stays, unlike TurnOnBgMap, which
// stops. Each call in a match draws a clip again.
void AudioManager::CheckBgMusic() {
    if (!musicSource) return;
    if (MusicOn()) {
        const std::string& scene = tw::SceneManager::GetActiveScene().name();
        if (scene == "MainMenu")
            musicSource->SetClip(BgMenu);
        else if (scene == "MainGameplay" && !BgMap.empty())
            musicSource->SetClip(RandomMatchClip());
        if (!musicSource->isPlaying()) musicSource->Play();
    } else if (musicSource->isPlaying()) {
        musicSource->Stop();
    }
}

void AudioManager::Update() {
    // The effects are made one group a frame once the first frame is out, so start-up does not
    // wait for them and none is made in the frame that first plays it.
    if (warmingEffects_) {
        // The first Update only sets the flag, so rendering starts with the second. A false result
        // ends the warming for good.
        if (firstUpdateDone_) warmingEffects_ = GameSounds::RenderNextEffect(GameSounds::Shared());
        firstUpdateDone_ = true;
    }
    // A paused game (the pause menu stops time) holds the music silent at its place; it comes
    // back where it was when play resumes.
    if (!musicSource) return;
    // Only a time scale of exactly 0 silences the music: slow motion at 0.5 still gives 0.7.
    const float wanted = tw::Time::timeScale() == 0.f ? 0.f : kMusicVolume;
    if (musicSource->volume() != wanted) musicSource->SetVolume(wanted);
}

// --- effects ----------------------------------------------------------------------------------

void AudioManager::PlayEffect(const tw::ClipRef& clip) {
    if (!SoundOn()) return;
    SpawnSoundObj(clip);
}

// Example: clips of level 0.2, 0.5 and 0.3 are asked for in frame 100. The first starts a player,
// the second swaps into that player and raises the slot's level to 0.5, and the third is dropped.
// In frame 101 the next clip starts a player of its own.
void AudioManager::PlayOncePerFrame(FrameSlot& slot, const tw::ClipRef& clip) {
    // An empty clip must leave before its level is read and before it can claim the frame.
    if (!clip) return;
    const int64_t frame = tw::Time::frameCount();
    const double level = clip->Rms();
    if (slot.frame == frame && slot.item) {
        if (level > slot.level) {
            slot.item->SwapClip(clip);
            slot.level = level;
        }
        return;
    }
    slot.frame = frame;
    slot.level = level;
    // If no player could be made the slot stays empty, so another request in the same frame tries
    // again instead of being dropped.
    slot.item = tw::Ref<SoundItem>(Spawn(clip));
}

// Punch, kick and body hits share hitSlot_, so they compete for the frame's one hit sound, while
// weapon sounds have their own slot.
void AudioManager::PlayHit(const std::vector<tw::ClipRef>& clips) {
    if (!SoundOn() || clips.empty()) return;
    PlayOncePerFrame(hitSlot_,
                     clips[tw::Random::Shared().Range(0, static_cast<int>(clips.size()))]);
}

void AudioManager::PlayClickButtonSound() {
    PlayEffect(clickBtn);
}
void AudioManager::PlaySelectHeroSound() {
    PlayEffect(heroSelect);
}
void AudioManager::PlayUnlockHeroSound() {
    PlayEffect(heroUnlock);
}
void AudioManager::PlayPunchSound() {
    PlayHit(punchAtk);
}
void AudioManager::PlayKickSound() {
    PlayHit(kickAtk);
}
void AudioManager::PlayBodySound() {
    PlayHit(bodyAtk);
}

void AudioManager::PlayWeaponSound(int indx) {
    if (!SoundOn()) return;
    // An index outside the list is silent: with four clips, -1 and 4 play nothing.
    if (indx < 0 || indx >= static_cast<int>(weapon.size())) return;
    PlayOncePerFrame(weaponSlot_, weapon[indx]);
}

void AudioManager::PlayAddGoldSound() {
    PlayEffect(addGold);
}
void AudioManager::PlayAddGemSound() {
    PlayEffect(addGem);
}
void AudioManager::PlaySubGoldGem() {
    PlayEffect(removeGemGold);
}
void AudioManager::PlayKoWinSound() {
    PlayEffect(ko_win);
}
void AudioManager::PlayKoLoseSound() {
    PlayEffect(ko_lose);
}
void AudioManager::PlaySpin1Sound() {
    PlayEffect(spin1);
}
void AudioManager::PlaySpin2Sound() {
    PlayEffect(spin2);
}
void AudioManager::PlaySpinRewardSound() {
    PlayEffect(openRewardSpin);
}
void AudioManager::PlayWinPopupSound() {
    PlayEffect(winBg);
}
void AudioManager::PlayLosePopupSound() {
    PlayEffect(loseBg);
}
void AudioManager::PlayBoosterBloodSound() {
    PlayEffect(boosterBlood);
}
void AudioManager::PlayBoosterPowerSound() {
    PlayEffect(boosterPower);
}
void AudioManager::PlayBoosterWeaponSound() {
    PlayEffect(boosterWeapon);
}
void AudioManager::PlayToggleOnSound() {
    PlayEffect(ToggleOn);
}
void AudioManager::PlayToggleOffSound() {
    PlayEffect(ToggleOff);
}

void AudioManager::PlayClickButtonSoundNow() {
    SpawnSoundObj(clickBtn);
}

void AudioManager::SpawnSoundObj(const tw::ClipRef& clip) {
    Spawn(clip);
}

SoundItem* AudioManager::MakeSoundPlayer() {
    const tw::Template* tpl = tw::Resources::Load(soundSourceTemplate);
    if (!tpl) {
        tw::Log::Error("AudioManager: no sound player template at " + soundSourceTemplate);
        return nullptr;
    }
    SoundItem* item = tw::Instantiate(*tpl, &transform()).GetComponent<SoundItem>();
    if (!item) tw::Log::Error("AudioManager: the sound player template has no SoundItem");
    return item;
}

void AudioManager::PrepareSoundPlayers(int count) {
    // Players parked by a manager that is gone read as none and would each cost a new player:
    // only the live ones are parked again, in their order.
    const std::type_index key(typeid(SoundItem));
    std::vector<tw::Ref<SoundItem>> parked;
    for (size_t n = ObjectPool::Count(key); n > 0; --n)
        if (SoundItem* item = ObjectPool::Get<SoundItem>(key)) parked.emplace_back(*item);
    for (const tw::Ref<SoundItem>& item : parked)
        ObjectPool::Set(key, *item.Get());
    std::vector<SoundItem*> players;
    // The true includes inactive players, which the parked ones made below are: five found and a
    // count of 12 makes seven more.
    gameObject().GetComponentsInChildren(players, true);
    for (int i = static_cast<int>(players.size()); i < count; ++i) {
        SoundItem* item = MakeSoundPlayer();
        if (!item) return;
        item->gameObject().SetActive(false);
        ObjectPool::Set(key, *item);
    }
}

SoundItem* AudioManager::Spawn(const tw::ClipRef& clip) {
    SoundItem* item = ObjectPool::Get<SoundItem>(std::type_index(typeid(SoundItem)));
    if (!item) item = MakeSoundPlayer();
    if (!item) return nullptr;
    // A player made by PrepareSoundPlayers was parked inactive, so it is switched on and placed
    // under this manager before it plays.
    item->gameObject().SetActive(true);
    item->transform().SetParent(&transform(), false);
    item->PlaySound(clip);
    return item;
}
