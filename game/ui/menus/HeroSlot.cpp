/*
 * Fills one slot from the player's data and reports its selection. Setup stores the id and
 * callback, shows the owned or the locked look, and ends with the frame and the badge; a tap
 * enters at OnSelected. The slot keeps a copy of the hero's record, so a changed level or a
 * purchase appears only after another Setup, while the badge reads the live data.
 */
#include "game/ui/menus/HeroSlot.h"

#include <optional>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/core/Ultility.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroOffers.h"

namespace UI {

namespace {
// Ignores an empty reference and calls SetActive only on a real change, which matters because
// CheckNotify comes through here from every LateUpdate.
void SetShown(const tw::Ref<tw::GameObject>& g, bool shown) {
    if (tw::GameObject* o = g.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}
}  // namespace

// The answer comes from the lock object on display, not from the save, so it changes only when
// Setup runs again. A slot without a lock object counts as unlocked.
bool HeroSlot::isLocked() const {
    const tw::GameObject* lock = lockObj.Get();
    return lock && lock->activeSelf();
}

void HeroSlot::Setup(int id, OnSeletedHeroDelegate onSeletedHero) {
    DataGameManager& data = DataGameManager::Instance();
    heroId = id;
    onSeletedHeroCallback = std::move(onSeletedHero);
    const HeroesHolder::HeroAsset& asset = data.GetHeroAssetWithID(id);
    if (tw::Image* icon = Icon.Get())
        Ultility::FixedIconSize(*icon, asset.HeroIcon, {kIconSize, kIconSize});
    if (const HeroesDataSave* owned = data.UserData().GetUnlockedHeroInfo(id)) {
        heroesData = *owned;
        SetShown(lockObj, false);
        SetShown(videoObj, false);
        SetShown(gemObj, false);
        SetShown(goldObj, false);
        SetShown(levelObj, true);
        if (tw::Text* level = LevelText.Get()) level->SetText(std::to_string(owned->level));
        // For the current hero, Setup itself fires the selection callback. The callback, the
        // record and the lock state must therefore be set before this point.
        if (data.UserData().CurrentHeroID == id)
            OnSelected();
        else
            OnDeselected();
    } else {
        heroesData = data.GetHeroDataWithID(id).value_or(HeroesDataSave{id, 1, 0, 0});
        SetShown(lockObj, true);
        SetShown(videoObj, false);
        SetShown(gemObj, false);
        SetShown(goldObj, false);
        SetShown(levelObj, false);
        CheckIcon(id);
        OnDeselected();
    }
    CheckNotify();
}

void HeroSlot::OnSelected() {
    if (onSeletedHeroCallback) {
        // The callback may set this slot up again; it gets its own copies.
        const HeroesDataSave hero = heroesData;
        const HeroesHolder::HeroAsset asset =
            DataGameManager::Instance().GetHeroAssetWithID(heroId);
        const OnSeletedHeroDelegate callback = onSeletedHeroCallback;
        callback(hero, asset, isLocked(), *this);
    }
    // The frame is set after the callback, so the slot ends up framed as selected even if the
    // callback set it up again as deselected.
    Frame(selectedColor, kSelectedSize);
    CheckNotify();
}

void HeroSlot::OnDeselected() {
    Frame(deselectedColor, kDeselectedSize);
}

void HeroSlot::Frame(const tw::SpriteRef& sprite, float size) {
    tw::Image* frame = border.Get();
    if (!frame) return;
    frame->SetSprite(sprite);
    if (auto* rt = frame->rectTransform()) rt->SetSize({size, size});
}

void HeroSlot::ShowOnly(tw::GameObject* shown) {
    // With a null argument, every one of these objects is hidden.
    for (const tw::Ref<tw::GameObject>& g : {goldObj, gemObj, videoObj, levelObj})
        if (tw::GameObject* o = g.Get()) o->SetActive(o == shown);
}

void HeroSlot::CheckIcon(int id) {
    const std::optional<HeroShopDataSave> shop =
        DataGameManager::Instance().GetHeroShopDataWithID(id);
    if (!shop) return;
    // The first non-zero price wins, in the order gold, gems, videos: with buy_gold 500 and
    // buy_video 3 the coin is shown. If all are zero, the icons stay as they were.
    if (shop->buy_gold != 0)
        TurnOnGold();
    else if (shop->buy_gem != 0)
        TurnOnGem();
    else if (shop->buy_video != 0)
        TurnOnVideo();
}

void HeroSlot::TurnOnGold() {
    ShowOnly(goldObj.Get());
}

void HeroSlot::TurnOnGem() {
    ShowOnly(gemObj.Get());
}

void HeroSlot::TurnOnVideo() {
    ShowOnly(videoObj.Get());
}

void HeroSlot::CheckNotify() {
    // Lit only when a tap on the hero can do something now: upgrade it, or buy it.
    DataGameManager& data = DataGameManager::Instance();
    const UserDataSave& user = data.UserData();
    bool ready = false;
    if (const HeroesDataSave* owned = data.UserData().GetUnlockedHeroInfo(heroId))
        ready = HeroOffers::CanUpgradeNow(user, *owned);
    else if (const std::optional<HeroShopDataSave> row = data.GetHeroShopDataWithID(heroId))
        ready = HeroOffers::CanBuyNow(user, *row);
    SetShown(notify, ready);
}

}  // namespace UI
