/*
 * Fills the shop's cards from the data rows and turns taps into purchases. The row id links
 * everything: LoadDataShop looks each card up by it, and the button handlers receive the same id
 * and look the row up again when they pay out. Real-money and video rewards arrive in callbacks
 * that hold only the id, so they do not depend on the screen still being there. The free gift's
 * countdown comes in through a delegate that is subscribed only while the screen is enabled.
 */
#include "game/ui/menus/ShopScreen.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/data/DataGameManager.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/IAPManager.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/menus/BoosterPurchase.h"

namespace UI {

namespace {

// Pads with one zero: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// What a watched video pays for row `id`.
void GrantVideoItem(int id) {
    DataGameManager& data = DataGameManager::Instance();
    // The row decides the kind of reward: a non-zero gem amount is paid as gems, anything else
    // goes to the booster path.
    const std::optional<ShopDataSave> row = data.GetShopDataWithID(id);
    if (!row) return;
    if (row->gem != 0) {
        // The free gem's cool-down starts in the same commit as its gems.
        data.wallet().Commit({.gem = row->gem, .apply = [id] {
                         // Only the free gift's row touches the clock; the other gem row paid by a
                         // video has no cool-down.
                         if (id == ShopScreen::kFreeGemId)
                             if (TimeRewardCore* clock = TimeRewardCore::InstanceIfExists())
                                 clock->CheckTimeToClaimFreeGemShop();
                     }});
        Toast::Show(Toast::Describe({.gems = row->gem}));
        LogBehaviour("event_gold_gem", "gem_in_shop_video", row->gem);
        LogBehaviour("event_open_ads", "free_gem_menu", 1);
    } else {
        BoosterPurchase::GrantForVideo(*row);
    }
}

}  // namespace

void ShopScreen::StartUp() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->TurnOnBgMenu();
}

void ShopScreen::OnDeactive() {
    ScreenDefinition::OnDeactive();
}

void ShopScreen::OnCompleted() {
    ScreenDefinition::OnCompleted();
    // UnlockHeroPopup sets FirstScreen to the shop before it loads the menu. Resetting it here
    // keeps that request from applying to a later load too.
    ScreenManager::Instance().FirstScreen = ScreenManager::labels::MainMenuScreen;
    LoadDataShop();
}

void ShopScreen::OnEnable() {
    const tw::Ref<ShopScreen> self(this);
    // The token is kept because OnDisable needs it to remove exactly this listener.
    freeGemToken_ =
        DelegateManager::OnUpdateFreeGemShopCallback.Add([self](bool end, int h, int m, int s) {
            if (ShopScreen* shop = self.Get()) shop->OnUpdateFreeGemShopFuc(end, h, m, s);
        });
}

void ShopScreen::OnDisable() {
    DelegateManager::OnUpdateFreeGemShopCallback.Remove(freeGemToken_);
}

void ShopScreen::LoadDataShop() {
    DataGameManager& data = DataGameManager::Instance();
    IAPManager* store = IAPManager::InstanceIfExists();
    for (const GemItem& item : gemItems) {
        const std::optional<ShopDataSave> row = data.GetShopDataWithID(item.id);
        if (!row) {
            tw::Log::Error("ERROR ID DATA SHOP");
            continue;
        }
        if (tw::Text* value = item.Value.Get()) value->SetText(std::to_string(row->gem));
        // Only a row without a video price gets the store's local price. The others keep the
        // "FREE" or "WATCH" that the layout wrote, and without a store the text is blank.
        if (row->price_video == 0)
            if (tw::Text* price = item.Price.Get())
                price->SetText(store ? store->GetPriceCountry(row->id).value_or("") : "");
    }
    for (const BoosterItem& item : boosterItems) {
        const std::optional<ShopDataSave> row = data.GetShopDataWithID(item.id);
        if (!row) {
            tw::Log::Error("ERROR ID DATA SHOP");
            continue;
        }
        const BoosterPurchase::Gift gift = BoosterPurchase::Of(*row);
        // A row that holds no booster leaves the count and price as empty as the layout made them.
        if (gift.kind == 0) continue;
        if (tw::Text* count = item.Count.Get()) count->SetText(std::to_string(gift.amount));
        if (tw::Text* price = item.Price.Get()) price->SetText(std::to_string(row->price_gem));
    }
}

// While the cool-down runs, the button is off and the countdown replaces the video icon; `end`
// flips all three back. With m = 4 and ss = 7 the text reads "04:07"; the hours are not shown.
void ShopScreen::OnUpdateFreeGemShopFuc(bool end, int, int m, int ss) {
    if (tw::Button* button = freeGemBtn.Get()) button->SetInteractable(end);
    if (tw::GameObject* icon = freeGemIcon.Get()) icon->SetActive(end);
    tw::Text* time = freeGemTimeText.Get();
    if (!time) return;
    time->gameObject().SetActive(!end);
    if (!end) time->SetText(TwoDigits(m) + ":" + TwoDigits(ss));
}

void ShopScreen::OnClickBack() {
    ScreenManager& screens = ScreenManager::Instance();
    // Copied first, so both calls below use the same label even if the switch changes lastScreen_.
    const ScreenManager::labels back = lastScreen_;
    screens.SetScreen(back, false);
    if (ScreenDefinition* screen = screens.GetScreenDefinition(back)) screen->SetIsCompleted(true);
}

void ShopScreen::BuyGem(int id) {
    const std::optional<std::string> product = IAPManager::GetPackageID(id);
    IAPManager* store = IAPManager::InstanceIfExists();
    if (!product || !store) return;
    store->BuyProductID(*product, [id] {
        DataGameManager& data = DataGameManager::Instance();
        const std::optional<ShopDataSave> row = data.GetShopDataWithID(id);
        if (!row) return;
        data.wallet().AddGemWithEffect(row->gem);
        Toast::Show(Toast::Describe({.gems = row->gem}));
        LogBehaviour("event_gold_gem", "gem_in_shop", row->gem);
    });
}

void ShopScreen::BuyVideoItem(int id) {
    // Checked before the video starts, so nobody watches one for a row that does not exist.
    if (!DataGameManager::Instance().GetShopDataWithID(id)) return;
    if (QuillManager* quill = QuillManager::Instance())
        quill->ShowRewardInGame([id] { GrantVideoItem(id); });
}

void ShopScreen::BuyBooster(int id) {
    BoosterPurchase::BuyForGems(id);
}

}  // namespace UI
