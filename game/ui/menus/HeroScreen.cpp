/*
 * Runs the hero screen: a list of slots, the stats and model of the selected hero, and the buttons
 * that unlock, upgrade or try that hero. OnCompleted fills the list, and OnDeactive gives the
 * slots and the model back to their pools. A slot reports through SelectionCallback, and
 * OnHeroSelectedFunc refreshes the buttons, texts, bars and model from that report. Purchases
 * change the user data inside a wallet commit and then set the selected slot up again. The
 * purchase handlers work on currentId, which OnLoadHero sets together with the model.
 */
#include "game/ui/menus/HeroScreen.h"

#include <any>
#include <optional>
#include <typeindex>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "game/art/HeroRoster.h"
#include "game/core/ObjectPool.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UiTemplates.h"
#include "game/ui/menus/HeroModel.h"
#include "game/ui/menus/HeroUpgrade.h"
#include "game/ui/menus/MissingGoldPopup.h"
#include "game/ui/menus/ShopScreen.h"

namespace UI {

namespace {

void Click() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSound();
}

// An unset or destroyed reference is ignored here and in SetText, and counts as hidden in Shown,
// so callers need no null checks of their own.
void SetShown(const tw::Ref<tw::GameObject>& g, bool shown) {
    if (tw::GameObject* o = g.Get()) o->SetActive(shown);
}

bool Shown(const tw::Ref<tw::GameObject>& g) {
    const tw::GameObject* o = g.Get();
    return o && o->activeSelf();
}

void SetText(const tw::Ref<tw::Text>& t, const std::string& value) {
    if (tw::Text* text = t.Get()) text->SetText(value);
}

// The id is also the index into kHeroRoster, so it is range-checked before use; an id outside the
// roster gives the plain word "Hero".
std::string HeroName(int id) {
    return id >= 0 && id < kHeroRosterSize ? std::string(kHeroRoster[static_cast<size_t>(id)].name)
                                           : "Hero";
}

// Reads the stored count, so callers add the new video first. With 2 videos stored and a price of
// 5, the toast reads "Video counted: 2/5".
void SayVideoCounted(int price) {
    Toast::Show("Video counted: " + std::to_string(DataGameManager::Instance().UserData().Video) +
                "/" + std::to_string(price));
}

// The reward runs on the screen only if it still exists when the video is earned.
template <class F>
void AfterVideo(HeroScreen& screen, F grant) {
    // Without a QuillManager the request ends here and nothing is granted.
    QuillManager* quill = QuillManager::Instance();
    if (!quill) return;
    const tw::Ref<HeroScreen> self(screen);
    quill->ShowRewardInGame([self, grant] {
        if (HeroScreen* s = self.Get()) grant(*s);
    });
}

}  // namespace

std::string HeroScreen::LockedText(int levelUnlock) {
    return "You need level <color=red>" + std::to_string(levelUnlock) + "</color> to unlock!";
}

void HeroScreen::StartUp() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->TurnOnBgMenu();
}

void HeroScreen::OnCompleted() {
    ScreenDefinition::OnCompleted();
    ScreenManager::Instance().FirstScreen = ScreenManager::labels::MainMenuScreen;
    // Both fields are reset before the list is filled. OnUnloadHero leaves currentId as it was,
    // and OnLoadHero skips a hero whose id equals it, so a leftover id would keep that hero's
    // model from appearing when the screen is opened again.
    currentId = -1;
    lastSelected = nullptr;
    LoadListHero();
}

void HeroScreen::OnDeactive() {
    ScreenDefinition::OnDeactive();
    OnClearListHero();
    OnUnloadHero();
}

// The callback holds a Ref instead of a bare this, so a slot that still carries it after the
// screen is destroyed calls nothing.
HeroSlot::OnSeletedHeroDelegate HeroScreen::SelectionCallback() {
    const tw::Ref<HeroScreen> self(this);
    return [self](const HeroesDataSave& hero, const HeroesHolder::HeroAsset& asset, bool isLock,
                  HeroSlot& slot) {
        if (HeroScreen* s = self.Get()) s->OnHeroSelectedFunc(hero, asset, isLock, slot);
    };
}

void HeroScreen::LoadListHero() {
    tw::Transform* parent = slotParenTf.Get();
    const tw::Template* slotTemplate = tw::Resources::Load(kSlotTemplate);
    if (!parent || !slotTemplate) return;
    for (const HeroShopDataSave& entry : DataGameManager::Instance().Tables().heroShopDatas) {
        // Slots are pooled by type and not by hero, so a parked slot can serve a different row
        // than before. That is why its name, parent, scale and hero id are all set again below.
        HeroSlot* slot = ObjectPool::Get<HeroSlot>(std::type_index(typeid(HeroSlot)));
        if (!slot) slot = InstantiateUi(*slotTemplate, parent).GetComponent<HeroSlot>();
        if (!slot) return;
        // Named after its hero, so the list reads like the table.
        slot->gameObject().SetName("Hero" + std::to_string(entry.id));
        slot->gameObject().SetActive(true);
        slot->transform().SetParent(parent, false);
        // A reused slot may still sit in this list at its old position. Moving each one to the end
        // in turn gives the order of the table.
        slot->transform().SetAsLastSibling();
        slot->transform().SetLocalScale({1, 1});
        slot->Setup(entry.id, SelectionCallback());
    }
}

void HeroScreen::OnClearListHero() {
    tw::Transform* parent = slotParenTf.Get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        tw::GameObject& child = parent->GetChild(i)->gameObject();
        // Clearing does not take slots out of the list, so the active flag is what marks those in
        // use. Skipping inactive children keeps a slot that is already parked from being put in
        // the pool a second time.
        if (!child.activeSelf()) continue;
        if (HeroSlot* slot = child.GetComponent<HeroSlot>())
            ObjectPool::Set(std::type_index(typeid(HeroSlot)), *slot);
        child.SetActive(false);
    }
}

void HeroScreen::OnHeroSelectedFunc(const HeroesDataSave& heroesData,
                                    const HeroesHolder::HeroAsset& heroAsset, bool isLock,
                                    HeroSlot& slot) {
    CheckLockState(isLock, heroesData.level, heroesData.id);
    // A try-out is for a hero the player does not have yet.
    SetShown(tryBtn, isLock);
    // The same slot can report again after a refresh, and it must not be deselected then; only a
    // different earlier slot is.
    if (HeroSlot* last = lastSelected.Get(); last && last != &slot) last->OnDeselected();
    lastSelected = slot;
    SetText(attackText, std::to_string(heroesData.attack));
    SetText(healthText, std::to_string(heroesData.health));
    SetText(lvText, "LEVEL " + std::to_string(heroesData.level));
    if (heroesData.id >= 0 && heroesData.id < kHeroRosterSize)
        SetText(heroNameText, std::string(kHeroRoster[static_cast<size_t>(heroesData.id)].name));
    // The bars are relative to the strongest hero: an attack of 50 against a strongest attack of
    // 200 fills a quarter. The cast keeps the fraction, and a strongest value of zero leaves the
    // bar as it was instead of dividing by it.
    if (const std::optional<HeroesDataSave> strongest =
            DataGameManager::Instance().GetStrongestHeroInfo()) {
        if (tw::Image* fill = attackFill.Get(); fill && strongest->attack != 0)
            fill->SetFillAmount(static_cast<float>(heroesData.attack) / strongest->attack);
        if (tw::Image* fill = hpFill.Get(); fill && strongest->health != 0)
            fill->SetFillAmount(static_cast<float>(heroesData.health) / strongest->health);
    }
    OnLoadHero(heroesData, heroAsset);
}

// Hides the message and both buttons first, so nothing from the hero viewed before remains, then
// shows what fits this one. An owned hero gets an upgrade button or the maximum level message; a
// locked one gets a level requirement or a price.
void HeroScreen::CheckLockState(bool isLock, int levelHero, int heroId) {
    DataGameManager& data = DataGameManager::Instance();
    if (tw::Text* t = maxLevelText.Get()) t->gameObject().SetActive(false);
    SetShown(unlockStateBtn, false);
    SetShown(lockStateBtn, false);
    if (!isLock) {
        // Viewing an owned hero is also how it is chosen: it becomes the current hero and is saved
        // at once, with no separate confirmation.
        data.UserData().CurrentHeroID = heroId;
        data.SaveUserData();
        if (levelHero < UserDataSave::kMaxHeroLevel) {
            // One wait at most stays active. An older one left running could fill the upgrade
            // button with the level of the hero selected before.
            StopRoutine(upgradeWait_);
            upgradeWait_ = StartRoutine(waitToShowUpgradeBtn(levelHero));
        } else if (tw::Text* t = maxLevelText.Get()) {
            t->SetText("Your hero has reached the maximum level!");
            t->gameObject().SetActive(true);
        }
        return;
    }
    const std::optional<HeroShopDataSave> shop = data.GetHeroShopDataWithID(heroId);
    if (!shop) return;
    const UserDataSave& user = data.UserData();
    // The level requirement comes before the price, so a player below it sees the message and no
    // unlock button, however much gold they have.
    if (user.Level < shop->level_unlock) {
        if (tw::Text* t = maxLevelText.Get()) {
            t->SetText(LockedText(shop->level_unlock));
            t->gameObject().SetActive(true);
        }
        return;
    }
    SetShown(lockStateBtn, true);
    tw::Image* icon = lockPriceIcon.Get();
    tw::Button* unlock = btnUnlock.Get();
    // The caption says what the tap does now: a video while the count is short, else the unlock.
    if (tw::Transform* caption = unlock ? unlock->transform().Find("Caption") : nullptr)
        if (auto* text = caption->gameObject().GetComponent<tw::Text>())
            text->SetText(shop->buy_gold <= 0 && shop->buy_gem <= 0 && shop->buy_video > 0 &&
                                  user.Video < shop->buy_video
                              ? "WATCH"
                              : "UNLOCK");
    // The first positive price in the order gold, gem, video decides. OnClickUnlockHero tests them
    // in the same order, and the two must stay in step so that the price shown is the price
    // charged: a row with 500 gold and 20 gems costs 500 gold.
    if (shop->buy_gold > 0) {
        if (icon) icon->SetSprite(spritesHolder.Gold);
        SetText(lockPriceText, std::to_string(shop->buy_gold));
        if (unlock) unlock->SetInteractable(user.Gold >= shop->buy_gold);
    } else if (shop->buy_gem > 0) {
        if (icon) icon->SetSprite(spritesHolder.Gem);
        SetText(lockPriceText, std::to_string(shop->buy_gem));
        if (unlock) unlock->SetInteractable(user.Gem >= shop->buy_gem);
    } else if (shop->buy_video > 0) {
        // A video can always be asked for (or the hero is paid): the button never keeps the
        // state a hero viewed before left it in.
        if (unlock) unlock->SetInteractable(true);
        if (icon) icon->SetSprite(spritesHolder.Video);
        SetText(lockPriceText, std::to_string(user.Video) + "/" + std::to_string(shop->buy_video));
    }
}

tw::Routine HeroScreen::waitToShowUpgradeBtn(int levelHero) {
    // Holds the button back while the upgrade effect plays. A missing effect counts as finished,
    // so the wait cannot hang on it.
    co_await tw::WaitUntil([this] {
        const UpgradeEffect* effect = upgradeEffect.Get();
        return !effect || !effect->isPlaying();
    });
    const tw::Text* max = maxLevelText.Get();
    // The selection may have changed during the wait, and choosing a locked or fully levelled hero
    // does not stop this routine. A visible message or unlock button shows that this happened, and
    // the upgrade button then stays hidden.
    if ((max && max->gameObject().activeSelf()) || Shown(lockStateBtn)) co_return;
    // A level without a gold price gets no upgrade button. Otherwise the caption names the level
    // to be reached, so a hero at level 3 reads "UPGRADE LV4".
    const std::optional<int> price = HeroUpgrade::GoldPrice(levelHero);
    if (!price) co_return;
    SetShown(unlockStateBtn, true);
    SetText(upgradeText, "UPGRADE LV" + std::to_string(levelHero + 1));
    SetText(upgradePriceText, std::to_string(*price));
    SetText(upgradeVideoPriceText, std::to_string(DataGameManager::Instance().UserData().Video) +
                                       "/" + std::to_string(kVideoUpgradePrice));
}

void HeroScreen::OnLoadHero(const HeroesDataSave& heroesData,
                            const HeroesHolder::HeroAsset& heroAsset) {
    // Selecting the hero already on show keeps its model in place instead of parking it and
    // sliding it in again.
    if (currentId == heroesData.id) return;
    OnUnloadHero();
    tw::Transform* parent = heroAvatarTf.Get();
    if (!parent) return;
    tw::GameObject* model =
        HeroModel::SlideIn(*parent, heroesData.id, heroAsset, kHeroStartX, kHeroSlideSeconds);
    if (!model) return;
    currentHero = model;
    currentId = heroesData.id;
}

void HeroScreen::OnUnloadHero() {
    tw::GameObject* model = currentHero.Get();
    if (!model) return;
    // Here currentId must still be the id of the model being parked, which is why OnLoadHero
    // unloads before it assigns the new id. Parked under another id, the model would later appear
    // as the wrong hero.
    HeroModel::Park(*model, currentId);
    currentHero = nullptr;
}

// Passes the current id to the remembered slot again after the user data has changed; with no slot
// remembered it does nothing.
void HeroScreen::Reselect() {
    if (HeroSlot* slot = lastSelected.Get()) slot->Setup(currentId, SelectionCallback());
}

// Runs as the apply step of a wallet commit, so the hero is added along with the payment. It
// appends without looking for a duplicate; OnClickUnlockHero has ruled out an owned hero before
// the commit.
void HeroScreen::UnlockHero(const HeroesDataSave& newHero) {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayUnlockHeroSound();
    DataGameManager& data = DataGameManager::Instance();
    data.UserData().CurrentHeroID = newHero.id;
    data.UserData().UnlockedHeroes.push_back(
        {newHero.id, newHero.level, newHero.attack, newHero.health});
    data.SaveUserData();
    Toast::Show(HeroName(newHero.id) + " unlocked!");
    if (HeroSlot* slot = lastSelected.Get()) slot->Setup(newHero.id, SelectionCallback());
}

void HeroScreen::OnClickUnlockHero() {
    Click();
    DataGameManager& data = DataGameManager::Instance();
    const std::optional<HeroShopDataSave> shop = data.GetHeroShopDataWithID(currentId);
    if (!shop) return;
    const bool owned = data.UserData().CheckHeroUnlocked(currentId);
    const std::optional<HeroesDataSave> hero = data.GetHeroDataWithID(currentId);
    UserDataSave& user = data.UserData();
    // Each price is checked against the committed balance and paid in the commit that adds the
    // hero: a second tap finds the hero owned.
    if (shop->buy_gold > 0) {
        if (owned || !hero) return;
        // The price goes in as a negative change, so 500 gold is passed as -500. The purchase is
        // logged only when Commit returns true.
        if (data.wallet().Commit({.gold = -shop->buy_gold, .apply = [&] { UnlockHero(*hero); }}))
            LogBehaviour("event_gold_gem", "gold_out_buy_hero", shop->buy_gold);
    } else if (shop->buy_gem > 0) {
        if (owned || !hero) return;
        if (data.wallet().Commit({.gem = -shop->buy_gem, .apply = [&] { UnlockHero(*hero); }}))
            LogBehaviour("event_gold_gem", "gem_out_buy_hero", shop->buy_gem);
    } else if (shop->buy_video > 0) {
        // One tap either earns a video or spends the price, not both. With a price of 3 and a
        // count of 2, the first tap plays a video and brings the count to 3; the next one takes
        // the 3 away and unlocks the hero.
        if (user.Video < shop->buy_video) {
            AfterVideo(*this, [](HeroScreen& s) {
                // This runs when the video has been earned, after the click handler may have
                // returned. It therefore captures nothing from the handler, and fetches the
                // manager and the shop row again for the hero selected at that moment.
                DataGameManager& d = DataGameManager::Instance();
                d.wallet().Commit({.counted = false, .apply = [&d] { d.UserData().Video += 1; }});
                if (const std::optional<HeroShopDataSave> row =
                        d.GetHeroShopDataWithID(s.currentId))
                    SayVideoCounted(row->buy_video);
                if (HeroSlot* slot = s.lastSelected.Get()) {
                    slot->Setup(s.currentId, s.SelectionCallback());
                    slot->OnSelected();
                }
            });
        } else if (!owned && hero) {
            data.wallet().Commit({.counted = false, .apply = [&] {
                                      user.Video -= shop->buy_video;
                                      UnlockHero(*hero);
                                  }});
        }
    }
}

void HeroScreen::ShowRaised() {
    // The effect starts before the slot is refreshed, so a wait for the upgrade button that begins
    // with the refresh finds it playing and holds off.
    if (UpgradeEffect* effect = upgradeEffect.Get()) effect->Play();
    Reselect();
}

void HeroScreen::RaiseLevel(HeroesDataSave& hero) {
    HeroUpgrade::Raise(hero);
    ShowRaised();
}

void HeroScreen::OnClickUpgradeHero() {
    Click();
    // The second callback goes through a Ref, so it does nothing if the screen no longer exists
    // when it is called.
    HeroUpgrade::BuyWithGold(
        currentId, [this] { ShowRaised(); },
        [self = tw::Ref<HeroScreen>(this)](bool unlock) {
            if (HeroScreen* screen = self.Get()) screen->UpdateCalback(unlock);
        });
}

void HeroScreen::UpdateCalback(bool unlock) {
    // The effect and the refresh follow only when RaiseAfterCovered returns true; the flag is
    // passed on to it unchanged.
    if (HeroUpgrade::RaiseAfterCovered(unlock, currentId)) ShowRaised();
}

void HeroScreen::OnClickVideoUpgrade() {
    LogBehaviour("event_open_ads", "upgrade_hero", 1);
    Click();
    DataGameManager& data = DataGameManager::Instance();
    HeroesDataSave* hero = data.UserData().GetUnlockedHeroInfo(currentId);
    // A hero that is not unlocked or is already at the maximum level stops here, before a video is
    // requested or spent.
    if (!hero || hero->level >= UserDataSave::kMaxHeroLevel) return;
    // While the count is short, a tap earns a single video and refreshes the slot. The upgrade
    // itself takes a further tap once the count has reached the price.
    if (data.UserData().Video < kVideoUpgradePrice) {
        AfterVideo(*this, [](HeroScreen& s) {
            DataGameManager& d = DataGameManager::Instance();
            d.wallet().Commit({.counted = false, .apply = [&d] { d.UserData().Video += 1; }});
            SayVideoCounted(kVideoUpgradePrice);
            s.Reselect();
        });
        return;
    }
    // The videos are taken and the level is raised in the same apply step, so neither is done
    // without the other.
    data.wallet().Commit({.counted = false, .apply = [&] {
                              data.UserData().Video -= kVideoUpgradePrice;
                              RaiseLevel(*hero);
                          }});
}

void HeroScreen::OnClickTryHero() {
    // A try-out is for heroes not yet owned, the same condition under which the try button is
    // shown.
    if (DataGameManager::Instance().UserData().CheckHeroUnlocked(currentId)) return;
    AfterVideo(*this, [](HeroScreen& s) {
        Click();
        DataGameManager& d = DataGameManager::Instance();
        // The try-out flag, the hero and the enemy are written before the scene change, so they
        // are in place when the next scene starts. Without a heroesHolder, RandomEnemy is given a
        // count of 0.
        d.RuntimeData().IsTryGame = true;
        d.RuntimeData().tryHeroID = s.currentId;
        d.RuntimeData().RandomEnemy(
            d.heroesHolder ? static_cast<int>(d.heroesHolder->ListEnemys.size()) : 0);
        LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
        tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
    });
}

void HeroScreen::OnClickBack() {
    ScreenManager& screens = ScreenManager::Instance();
    screens.SetScreen(ScreenManager::labels::MainMenuScreen, false);
    // The menu is looked up after the switch and marked completed only if it is found.
    if (ScreenDefinition* screen =
            screens.GetScreenDefinition(ScreenManager::labels::MainMenuScreen))
        screen->SetIsCompleted(true);
}

void HeroScreen::OnClickShop() {
    LogBehaviour("event_open_shop", "bt_shop", 1);
    ScreenManager& screens = ScreenManager::Instance();
    screens.SetScreen(ScreenManager::labels::ShopScreen, false);
    ScreenDefinition* screen = screens.GetScreenDefinition(ScreenManager::labels::ShopScreen);
    if (!screen) return;
    // The shop learns which screen it was opened from before it is marked completed. A screen of
    // another type skips this step but is still completed.
    if (auto* shop = dynamic_cast<ShopScreen*>(screen))
        shop->SetLastScreen(ScreenManager::labels::HeroScreen);
    screen->SetIsCompleted(true);
}

}  // namespace UI
