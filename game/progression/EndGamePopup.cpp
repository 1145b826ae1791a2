/*
 * Runs the popup after a match, from the result to the next scene. LoadData resets the state and
 * OnCompleted opens the win or the loss side. A win leads from the lucky wheel to the special
 * wheel, spun for a rewarded video, and on to the reward panel; the prizes add up in gold, gem and
 * exp and are paid when that panel opens, and once more if the player doubles them. A loss lowers
 * the saved level, moves the gate map and may offer a video to keep the level. Flags such as
 * spinSpecialWheel and rewardStarted_ keep late taps and video callbacks from repeating a step.
 */
#include "game/progression/EndGamePopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Ease.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/services/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Show.h"
#include "game/core/Ultility.h"
#include "game/data/DataGameManager.h"
#include "game/data/LevelRules.h"
#include "game/data/PlayableRecord.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/progression/LossLevelLine.h"
#include "game/progression/WinRewardNotes.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/framework/UiTemplates.h"

namespace UI {

namespace {


// Reads the object's own active flag, not its parents'. A missing object counts as hidden.
bool Shown(const tw::Ref<tw::GameObject>& go) {
    const tw::GameObject* g = go.Get();
    return g && g->activeSelf();
}

// The row a payout line sits in.
tw::GameObject* Row(const tw::Ref<tw::Text>& text) {
    tw::Text* t = text.Get();
    return t ? t->gameObject().parent() : nullptr;
}

void SetScale(tw::GameObject* g, float s) {
    if (g) g->transform().SetLocalScale({s, s});
}

// Grows from the current scale to 1, so the caller must shrink the object first for the pop to be
// seen.
void PopIn(tw::GameObject* g, float duration) {
    if (g) tw::Tweens::Scale(g->transform(), 1.f, duration).SetEase(tw::Ease::OutBounce);
}

void SetX(tw::GameObject* g, float x) {
    if (g) g->transform().SetLocalPosition({x, g->transform().localPosition().y});
}

void SlideX(tw::GameObject* g, float x, float duration, tw::Ease ease = tw::Ease::Linear) {
    if (g) tw::Tweens::LocalMoveX(g->transform(), x, duration).SetEase(ease);
}

// May be null, so callers check it and go on without sound.
AudioManager* Audio() {
    return AudioManager::InstanceIfExists();
}

void StopMusic() {
    if (AudioManager* a = Audio())
        if (tw::AudioSource* music = a->musicSource.Get()) music->Stop();
}

}  // namespace

// The first entry carries the result as a bool. An empty list or another type there counts as a
// loss, and a loss gets neither wheel spin.
void EndGamePopup::LoadData(const std::vector<std::any>& datas) {
    isWin = false;
    if (!datas.empty()) {
        if (const bool* win = std::any_cast<bool>(&datas[0])) isWin = *win;
    }
    gold = gem = exp = 0;
    prizeHero_ = -1;
    spinLuckyWheel = spinSpecialWheel = isWin;
    rewardStarted_ = false;
}

// The time scale goes back to 1 before the popup's timed routines start.
void EndGamePopup::OnCompleted() {
    tw::Time::SetTimeScale(1);
    PopupDefinition::OnCompleted();
    LoadPopup();
}

void EndGamePopup::LoadPopup() {
    Show(parts.SpecialWheelObj, false);
    Show(parts.rewardObj, false);
    Show(parts.CongratulationObj, false);
    if (isWin) {
        Show(parts.winObj, true);
        Show(parts.luckyWheelObj, true);
        Show(parts.loseObj, false);
        return;
    }
    StopMusic();
    if (AudioManager* a = Audio()) a->PlayLosePopupSound();
    Show(parts.loseObj, true);
    Show(parts.winObj, false);
    Show(parts.luckyWheelObj, false);
    // The level is lowered first, because only then is it known whether there is a level to offer
    // back.
    const bool showKeepLv = LoadGate();
    StartRoutine(LoadLosePopup(showKeepLv));
}

// --- the lucky wheel ---

void EndGamePopup::OnClickSpinLuckyWheel() {
    // One spin per visit, and not once the special wheel is up.
    if (!Shown(parts.luckyWheelObj) || !spinLuckyWheel || Shown(parts.SpecialWheelObj)) return;
    SpinEngine* wheel = parts.luckyWheelScript.Get();
    if (!wheel) return;
    tw::Ref<EndGamePopup> self(this);
    const bool started = wheel->Spin([self](int i, SpinDataSave row) {
        if (EndGamePopup* p = self.Get()) p->GetLuckyWheelGift(i, row);
    });
    // A wheel that did not start leaves the spin and its button available.
    if (!started) return;
    spinLuckyWheel = false;
    Show(parts.spinLuckyBtn, false);
}

// The prize is only added to the running sums here; it reaches the wallet in CheckReward.
void EndGamePopup::GetLuckyWheelGift(int giftIndex, SpinDataSave spinData) {
    // The lucky wheel's gems are not paid.
    gold += spinData.gold;
    exp += spinData.level_up;
    WinRewardNotes::AnnounceLuckyPrize(parts.luckyWheelObj.Get(), parts.SpecialWheelObj.Get(), spinData.gold,
                                       spinData.level_up);
    StartRoutine(WaitLuckWheel(giftIndex));
}

tw::Routine EndGamePopup::WaitLuckWheel(int) {
    // The won slot stays in view for parts.delay seconds before the panels change places.
    co_await tw::WaitForSeconds{parts.delay};
    Show(parts.CloseSpecialWheelBtn, false);
    Show(parts.SpecialWheelObj, true);
    // Put at the starting side before the slide, so that the panel moves in from there while the
    // lucky wheel leaves the other way.
    SetX(parts.SpecialWheelObj.Get(), kSlideX);
    SlideX(parts.luckyWheelObj.Get(), -kSlideX, 0.25f);
    SlideX(parts.SpecialWheelObj.Get(), 0, 0.25f, tw::Ease::OutBounce);
    co_await tw::WaitForSeconds{0.25f};
    // Hidden only after the 0.25 second slide. Until then OnVideoSpecialEarned refuses to spin, as
    // it wants the lucky wheel gone.
    Show(parts.luckyWheelObj, false);
    co_await tw::WaitForSeconds{3};
    // Once the wheel is spun there is nothing left to refuse.
    Show(parts.CloseSpecialWheelBtn, spinSpecialWheel);
}

// --- the special wheel ---

void EndGamePopup::OnClickSpinSpecialWheel() {
    QuillManager* q = QuillManager::Instance();
    if (!q) return;
    tw::Ref<EndGamePopup> self(this);
    // The spin waits for the video's callback. The popup may be gone by then, so the callback goes
    // through a reference.
    q->ShowRewardInGame([self] {
        if (EndGamePopup* p = self.Get()) p->OnVideoSpecialEarned();
    });
}

void EndGamePopup::OnVideoSpecialEarned() {
    // Checked when the video ends rather than at the tap, since the player may have moved on or
    // spun meanwhile.
    if (!Shown(parts.SpecialWheelObj) || !spinSpecialWheel || Shown(parts.luckyWheelObj)) return;
    SpinEngine* wheel = parts.specialWheelScript.Get();
    if (!wheel) return;
    tw::Ref<EndGamePopup> self(this);
    // The slot is taken in the payout's commit, with its prize.
    wheel->slotTakenByPayout = true;
    const bool started = wheel->Spin([self](int i, SpinDataSave row) {
        if (EndGamePopup* p = self.Get()) p->GetSpecialWheelGift(i, row);
    });
    // The spin is used up only if the wheel really started. Clearing spinSpecialWheel also makes
    // OnClickGoToReward wait for the prize.
    if (!started) return;
    LogBehaviour("event_open_ads", "spin", 1);
    spinSpecialWheel = false;
    Show(parts.spinSpecialBtn, false);
    Show(parts.CloseSpecialWheelBtn, false);
}

// Shows the prize and adds it to the sums, this time with gems. The player can go on by a tap, or
// OnAutoGoToReward does it after three seconds.
void EndGamePopup::GetSpecialWheelGift(int, SpinDataSave spinData) {
    Show(parts.CongratulationObj, true);
    LoadCongratulationScreen(spinData);
    for (tw::Text* t : {parts.CongratulationCountText.Get(), parts.CongratulationTitleText.Get()}) {
        if (!t) continue;
        t->gameObject().transform().SetLocalScale({0.7f, 0.7f});
        PopIn(&t->gameObject(), 0.3f);
    }
    gold += spinData.gold;
    exp += spinData.level_up;
    gem += spinData.gem;
    StartRoutine(OnAutoGoToReward());
}

// The size handed to FitIconSize comes from the pivot's position in pixels, so its proportions
// match the sprite's when the pivot is centred: 200 x 100 pixels give 100 x 50, then 10000 x 5000,
// still 2:1. A null sprite clears the picture and leaves the size alone.
void EndGamePopup::FixedIconSize(tw::Image& icon, const tw::SpriteRef& rawSprite) {
    icon.SetSprite(rawSprite);
    if (!rawSprite) return;
    const tw::Vec2 px = rawSprite->pixelSize();
    const tw::Vec2 pivotPx{rawSprite->pivot().x * px.x, rawSprite->pivot().y * px.y};
    if (tw::RectTransform* rt = icon.rectTransform())
        rt->SetSizeDelta(Ultility::FitIconSize(pivotPx * 100.f, parts.thresholdSize));
}

// Gold is tested before gems, so a prize with both shows its gold. A gold prize with a hero still
// locked shows the hero and its gold together; with no hero (-1) or one already owned it is plain
// gold. A prize with neither gold nor gems leaves the icon and text as they were.
void EndGamePopup::LoadCongratulationScreen(const SpinDataSave& spinData) {
    DataGameManager& data = DataGameManager::Instance();
    tw::Image* icon = parts.specialRewardIcon.Get();
    tw::Text* count = parts.CongratulationCountText.Get();
    auto plain = [&](const tw::SpriteRef& sprite, int amount) {
        if (icon) {
            icon->SetColor(tw::Color::White());
            FixedIconSize(*icon, sprite);
        }
        if (count) count->SetText(std::to_string(amount));
    };
    if (spinData.gold != 0) {
        if (spinData.hero == -1 || data.UserData().CheckHeroUnlocked(spinData.hero)) {
            plain(parts.spritesHolder.Gold, spinData.gold);
            return;
        }
        // A hero still locked: its portrait stands on the icon.
        const HeroesHolder* holder = data.heroesHolder.get();
        // The hero id is used directly as an index into ListHeroes, so it is checked against both
        // ends first.
        const bool hasAsset = holder && spinData.hero >= 0 &&
                              spinData.hero < static_cast<int>(holder->ListHeroes.size());
        if (icon && hasAsset) {
            const HeroesHolder::HeroAsset& asset =
                holder->ListHeroes[static_cast<size_t>(spinData.hero)];
            if (const tw::Template* portrait = asset.HeroUITemplate()) {
                // The icon is made transparent, not inactive, because the portrait becomes its
                // child and would vanish with it.
                icon->SetColor(tw::Color::Clear());
                tw::GameObject& hero = InstantiateUi(*portrait, &icon->gameObject().transform());
                hero.transform().SetLocalPosition({0, 0});
            } else {
                icon->SetColor(tw::Color::White());
                FixedIconSize(*icon, asset.HeroIcon);
            }
        }
        if (count) count->SetText("+" + std::to_string(spinData.gold) + " GOLD");
        // Unlocked with the payout, in its commit.
        prizeHero_ = spinData.hero;
    } else if (spinData.gem != 0) {
        plain(parts.spritesHolder.Gem, spinData.gem);
    }
}

// An unknown id or a hero already owned changes nothing, so the list gets no duplicate.
void EndGamePopup::GetHero(int heroId) {
    DataGameManager& data = DataGameManager::Instance();
    std::optional<HeroesDataSave> record = data.GetHeroDataWithID(heroId);
    if (record && !data.UserData().CheckHeroUnlocked(heroId)) UnlockHero(*record);
}

void EndGamePopup::UnlockHero(const HeroesDataSave& newHero) {
    if (AudioManager* a = Audio()) a->PlayUnlockHeroSound();
    DataGameManager& data = DataGameManager::Instance();
    // The new entry starts with the level, attack and health of the hero's data record.
    data.UserData().UnlockedHeroes.push_back({.id = newHero.id,
                                              .level = newHero.level,
                                              .attack = newHero.attack,
                                              .health = newHero.health});
    data.SaveUserData();
}

tw::Routine EndGamePopup::OnAutoGoToReward() {
    co_await tw::WaitForSeconds{3};
    // If the player has already tapped on, the congratulation panel is hidden and the timer does
    // nothing.
    if (Shown(parts.CongratulationObj)) OnClickGoToReward();
}

void EndGamePopup::OnClickGoToReward() {
    // One payout per visit: a second tap before the panels have moved on does nothing.
    if (rewardStarted_) return;
    // With the spin unused the player may skip the wheel. Once it is used, the way on opens when
    // the prize is shown, so leaving during the spin cannot lose it.
    if (!spinSpecialWheel && !Shown(parts.CongratulationObj)) return;
    rewardStarted_ = true;
    StartRoutine(WaitForSpecialWheel());
}

// --- the reward panel ---

tw::Routine EndGamePopup::WaitForSpecialWheel() {
    DataGameManager& data = DataGameManager::Instance();
    // Must come before CheckReward, which raises CurrentGameLevel: the level reported is the one
    // just won.
    if (QuillManager* q = QuillManager::Instance())
        q->SetUserLevel(data.UserData().CurrentGameLevel);
    Show(parts.CongratulationObj, false);
    Show(parts.rewardObj, true);
    tw::GameObject* gemRow = Row(parts.gemText);
    if (gemRow) gemRow->SetActive(gem != 0);
    // Rows and buttons start at scale 0 and are popped in one after another below.
    SetScale(Row(parts.goldText), 0);
    SetScale(Row(parts.expText), 0);
    if (gem != 0) SetScale(gemRow, 0);
    for (auto& b : parts.PopupWinBtns)
        SetScale(b.Get(), 0);
    SetX(parts.rewardObj.Get(), kSlideX);
    if (tw::GameObject* title = parts.TitleRewardPopupWin.Get())
        title->transform().SetLocalPosition({title->transform().localPosition().x, kTitleStartY});
    SlideX(parts.SpecialWheelObj.Get(), -kSlideX, 0.25f);
    SlideX(parts.rewardObj.Get(), 0, 0.25f, tw::Ease::OutBounce);
    // Pays before the first wait, so the reward does not depend on the player watching the
    // animation to its end.
    CheckReward();
    co_await tw::WaitForSeconds{0.25f};

    StopMusic();
    if (AudioManager* a = Audio()) a->PlayWinPopupSound();
    Show(parts.SpecialWheelObj, false);
    if (tw::GameObject* title = parts.TitleRewardPopupWin.Get())
        tw::Tweens::LocalMoveY(title->transform(), parts.titleRestY, 0.25f)
            .SetEase(tw::Ease::OutBounce);
    co_await tw::WaitForSeconds{0.25f};

    PopIn(Row(parts.goldText), 0.4f);
    co_await tw::WaitForSeconds{0.5f};
    PopIn(Row(parts.expText), 0.4f);
    // The gem row adds its half second only when there are gems; otherwise the buttons come
    // sooner.
    if (gem != 0) {
        co_await tw::WaitForSeconds{0.5f};
        PopIn(gemRow, 0.4f);
    }
    co_await tw::WaitForSeconds{0.4f};

    // The first button appears alone and the rest follow when the countdown ends, either by time
    // or because the doubled reward was taken.
    PopIn(parts.PopupWinBtns[0].Get(), 0.4f);
    co_await Countdown(parts.outline.Get(), true);
    if (tw::Image* ring = parts.outline.Get()) ring->SetFillAmount(0);
    for (size_t i = 1; i < parts.PopupWinBtns.size(); ++i)
        PopIn(parts.PopupWinBtns[i].Get(), 0.4f);
}

// Empties the ring over kOfferSeconds: a quarter of the way through, the fill is 0.75. The loop
// ends without writing 0, so the callers do that. Without a ring it still waits the full time.
// With stopWhenTaken it ends as soon as the x2 button shows as used.
tw::Routine EndGamePopup::Countdown(tw::Image* ring, bool stopWhenTaken) {
    tw::Ref<tw::Image> ringRef(ring);
    float elapsed = 0;
    while (elapsed < kOfferSeconds) {
        if (stopWhenTaken && Shown(parts.x2RewardOffBtn)) break;
        if (tw::Image* r = ringRef.Get()) r->SetFillAmount(1 - elapsed / kOfferSeconds);
        elapsed += tw::Time::deltaTime();
        co_await tw::NextFrame{};
    }
}

// Pays the sums and the experience in one wallet commit, together with whatever apply adds. The
// sums are not cleared, so a second call pays the same again, which the doubled reward relies on.
// The inner lambda captures by reference and so must run before Commit returns.
void EndGamePopup::Pay(const std::function<void()>& apply) {
    DataGameManager& data = DataGameManager::Instance();
    data.wallet().Commit({.gold = gold, .gem = gem, .counted = false, .apply = [&] {
                              UserDataSave& user = data.UserData();
                              // The experience row is looked up by the user's own Level, not by
                              // CurrentGameLevel. With no row, AddExperience gets a null pointer.
                              const std::optional<LevelDataSave> row =
                                  data.GetLevelDataWithLevel(user.Level);
                              LevelRules::AddExperience(user, row ? &*row : nullptr, exp);
                              if (apply) apply();
                          }});
}

void EndGamePopup::CheckReward() {
    if (tw::Text* t = parts.goldText.Get()) t->SetText("+" + std::to_string(gold));
    if (tw::Text* t = parts.expText.Get()) t->SetText("+" + std::to_string(exp));
    if (tw::Text* t = parts.gemText.Get()) t->SetText("+" + std::to_string(gem));
    DataGameManager& data = DataGameManager::Instance();
    // The match's pay, the special slot and hero it won and the next level: one commit.
    auto rest = [&] {
        // Carries out the taking of the slot that slotTakenByPayout put off when the wheel was
        // spun.
        if (SpinEngine* wheel = parts.specialWheelScript.Get()) wheel->TakeDrawnSlot();
        if (prizeHero_ != -1) GetHero(prizeHero_);
        prizeHero_ = -1;
        // The next level is stored here, so OnClickNextLevel has nothing left to raise.
        data.UserData().CurrentGameLevel =
            LevelRules::ClampGameLevel(data.UserData().CurrentGameLevel + 1);
        data.SaveUserData();
    };
    if (isWin)
        Pay(rest);
    else
        data.wallet().CommitMarkers(rest);
    LogBehaviour("event_gold_gem", "gold_in_spin", gold);
    LogBehaviour("event_gold_gem", "gem_in_spin", gem);
    LogBehaviour("event_gold_gem", "gold_in_win_level", gold);
}

// --- doubled reward ---

void EndGamePopup::OnClickX2Reward() {
    LogBehaviour("behaviour_win", "bt_claim_x2", 1);
    QuillManager* q = QuillManager::Instance();
    if (!q) return;
    tw::Ref<EndGamePopup> self(this);
    q->ShowRewardX2([self] {
        if (EndGamePopup* p = self.Get()) p->OnVideoX2Earned();
    });
}

void EndGamePopup::OnVideoX2Earned() {
    // The "off" button doubles as the mark that the offer was used: it blocks a second payout here
    // and stops the countdown in WaitForSpecialWheel.
    if (!isWin || !Shown(parts.x2RewardOnBtn) || Shown(parts.x2RewardOffBtn)) return;
    LogBehaviour("event_open_ads", "x2_win", 1);
    Show(parts.x2RewardOnBtn, false);
    Show(parts.x2RewardOffBtn, true);
    if (AudioManager* a = Audio()) a->PlayAddGoldSound();
    // The second payment of the same sums: after 300 gold from CheckReward, another 300 makes the
    // 600 shown below. The empty function keeps the hero and the next level from being granted
    // twice.
    Pay({});
    WinRewardNotes::ShowDoubled(parts.goldText, 2 * gold);
    WinRewardNotes::ShowDoubled(parts.expText, 2 * exp);
    if (gem != 0) WinRewardNotes::ShowDoubled(parts.gemText, 2 * gem);
    if (gem != 0) LogBehaviour("event_gold_gem", "gem_in_win_level", gem);
    LogBehaviour("event_gold_gem", "gold_in_win_level", gold);
}

// --- a loss ---

bool EndGamePopup::LoadGate() {
    DataGameManager& data = DataGameManager::Instance();
    UserDataSave& user = data.UserData();
    // Written before the level is lowered, so the offer names the level that was just lost.
    if (tw::Text* t = parts.keepLevelText.Get())
        t->SetText("KEEP LEVEL " + std::to_string(user.CurrentGameLevel));
    const int lost = user.CurrentGameLevel;
    const std::vector<EnemySpawnChapter> enemies = data.GetEnemysWithLevel(lost);
    // No value means this loss costs no level, and the record is left untouched.
    if (const std::optional<int> next = LevelRules::LevelAfterLoss(lost, enemies)) {
        user.CurrentGameLevel = *next;
        data.SaveUserData();
    }
    // The offer keeps a level that fell; at a crown level, at level 1 or at a level without
    // enemies nothing fell, so there is nothing to keep.
    const bool showKeepLv = user.CurrentGameLevel < lost;
    LossLevelLine::Show(parts.loseObj.Get(), lost, user.CurrentGameLevel,
                        !enemies.empty() && enemies[0].point == 1);

    // The sign of the result chooses the map's movement. At level 6 a negative one loads the map
    // at 7 and then calls PreGate, a positive one loads it at 5 and then calls NextGate. Zero
    // loads it without movement.
    const int r = data.RuntimeData().CheckGameLevel(data.UserData().CurrentGameLevel);
    if (GateManager* map = parts.gateManager.Get()) {
        if (r == 0) {
            map->LoadGate();
        } else if (r < 0) {
            map->LoadGate(user.CurrentGameLevel + 1);
            StartRoutine(WaitGate(false));
        } else {
            map->LoadGate(user.CurrentGameLevel - 1);
            StartRoutine(WaitGate(true));
        }
    }
    return showKeepLv;
}

tw::Routine EndGamePopup::WaitGate(bool next) {
    // Leaves the starting gate in view for a moment before the map moves.
    co_await tw::WaitForSeconds{0.75f};
    if (GateManager* map = parts.gateManager.Get()) {
        if (next)
            map->NextGate();
        else
            map->PreGate();
    }
}

// Button 0 is the offer to keep the level. While it counts down the others stay at scale 0;
// without an offer it is hidden and they pop in at once.
tw::Routine EndGamePopup::LoadLosePopup(bool showKeepLevel) {
    for (size_t i = 1; i < parts.PopupLoseBtns.size(); ++i)
        SetScale(parts.PopupLoseBtns[i].Get(), 0);
    if (showKeepLevel) {
        Show(parts.PopupLoseBtns[0], true);
        if (tw::Image* ring = parts.loseVideoOutline.Get()) ring->SetFillAmount(1);
        co_await Countdown(parts.loseVideoOutline.Get(), false);
        if (tw::Image* ring = parts.loseVideoOutline.Get()) ring->SetFillAmount(0);
    } else {
        Show(parts.PopupLoseBtns[0], false);
    }
    for (size_t i = 1; i < parts.PopupLoseBtns.size(); ++i)
        PopIn(parts.PopupLoseBtns[i].Get(), 0.4f);
}

void EndGamePopup::OnClickKeepLevel() {
    LogBehaviour("behaviour_lose", "bt_keep_level", 1);
    QuillManager* q = QuillManager::Instance();
    if (!q) return;
    tw::Ref<EndGamePopup> self(this);
    q->ShowRewardInGame([self] {
        if (EndGamePopup* p = self.Get()) p->OnVideoKeepLevelEarned();
    });
}

// Runs when the video has been earned, so the state is checked again here.
void EndGamePopup::OnVideoKeepLevelEarned() {
    // Only the loss layout keeps a level, and only while its offer is up.
    if (isWin || !Shown(parts.PopupLoseBtns[0])) return;
    LogBehaviour("event_open_ads", "keep_level", 1);
    DataGameManager& data = DataGameManager::Instance();
    // Gives one level back, from 6 to 7 for example, within the limits of ClampGameLevel.
    data.UserData().CurrentGameLevel =
        LevelRules::ClampGameLevel(data.UserData().CurrentGameLevel + 1);
    data.SaveUserData();
    // The result is not needed, as the popup leaves for the match right after.
    data.RuntimeData().CheckGameLevel(data.UserData().CurrentGameLevel);
    LeaveThroughLoading(kMainGameplaySceneName);
}

// --- the way on ---

void EndGamePopup::LeaveThroughLoading(std::string_view scene) {
    tw::Time::SetTimeScale(1);
    // The destination must be set before the loading scene is opened.
    LoadingBar::toSceneName = std::string(scene);
    tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
}

void EndGamePopup::OnClickNextLevel() {
    LogBehaviour("behaviour_win", "bt_next", 1);
    DataGameManager::Instance().RuntimeData().CheckGameLevel(
        DataGameManager::Instance().UserData().CurrentGameLevel);
    LeaveThroughLoading(kMainGameplaySceneName);
}

void EndGamePopup::OnClickReplay() {
    LogBehaviour("behaviour_lose", "bt_replay", 1);
    // A replay goes straight to the match scene, so it resets the time scale itself instead of
    // through LeaveThroughLoading.
    tw::Time::SetTimeScale(1);
    // The match fights the level the record and the level bar say, also after a loss lowered it.
    PrepareMatchLineUp(DataGameManager::Instance());
    tw::SceneManager::LoadScene(std::string(kMainGameplaySceneName));
}

void EndGamePopup::OnClickReturnHome() {
    LogBehaviour(isWin ? "behaviour_win" : "behaviour_lose", "bt_home", 1);
    LeaveThroughLoading(kMainMenuSceneName);
}

void EndGamePopup::OnClickReturnHeroScreen() {
    LogBehaviour(isWin ? "behaviour_win" : "behaviour_lose", "bt_hero", 1);
    // Set before the menu scene is loaded, so that the choice is in place when the menu opens.
    ScreenManager::Instance().FirstScreen = ScreenManager::labels::HeroScreen;
    LeaveThroughLoading(kMainMenuSceneName);
}

}  // namespace UI
