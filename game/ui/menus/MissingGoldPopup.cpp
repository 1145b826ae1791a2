/*
 * Shows how much gold is missing for a price and what that costs in gems, then takes the payment.
 * Open hands over the price and the answer before it marks the popup completed; OnCompleted then
 * compares the price with the player's gold and fills the texts. Paying works the shortfall out
 * afresh and either commits gold, gems and answer together or, when the wallet can't pay, leads to
 * the shop. goldR carries the price through all of this, and 0 there means nothing is left to pay.
 */
#include "game/ui/menus/MissingGoldPopup.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/data/DataGameManager.h"
#include "game/services/AudioManager.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupLayout.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/ShopScreen.h"

namespace UI {

// The price and the answer go in before SetIsCompleted, so both are in place when OnCompleted
// reads the price. When the manager returns no popup, the call ends and the answer is not called.
void MissingGoldPopup::Open(int price, DelegateCallbackFuntion answer) {
    PopupDefinition* popup =
        PopupManager::Instance().SetPopup(PopupManager::labels::MissingGoldPopup);
    if (!popup) return;
    popup->LoadData({std::any(price)});
    if (auto* missing = dynamic_cast<MissingGoldPopup*>(popup))
        missing->callbackFuntion = std::move(answer);
    popup->SetIsCompleted(true);
}

int MissingGoldPopup::GemsFor(int shortfall) {
    if (shortfall <= 0) return 0;
    // Rounded up without adding to the shortfall first, so a large value can't overflow: 90 gives
    // 90 / 40 = 2 with 10 left over, so 3 gems; 80 gives exactly 2.
    return shortfall / kGoldPerGem + (shortfall % kGoldPerGem != 0 ? 1 : 0);
}

void MissingGoldPopup::LoadData(const std::vector<std::any>& datas) {
    if (datas.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so goldR then
    // keeps its earlier value.
    if (const int* price = std::any_cast<int>(&datas[0])) goldR = *price;
}

void MissingGoldPopup::OnCompleted() {
    PopupDefinition::OnCompleted();
    LoadData();
}

// With a price of 500 and 410 gold in hand, the texts read 90 and 3; with 500 or more gold both
// read 0. goldR is left as it is for OnClickTransfer.
void MissingGoldPopup::LoadData() {
    const int gold = DataGameManager::Instance().UserData().Gold;
    if (gold < goldR) {
        const int shortfall = goldR - gold;
        gemR = GemsFor(shortfall);
        if (goldText) goldText->SetText(std::to_string(shortfall));
        if (gemText) gemText->SetText(std::to_string(gemR));
    } else {
        gemR = 0;
        if (goldText) goldText->SetText("0");
        if (gemText) gemText->SetText("0");
    }
}

void MissingGoldPopup::OnClickTransfer() {
    DataGameManager& data = DataGameManager::Instance();
    // The shortfall of the committed gold now: a second tap (or one after the gold changed)
    // never pays for the same upgrade twice.
    const int gold = data.UserData().Gold;
    // goldR is 0 after a payment, so a repeated tap stops here.
    if (goldR <= 0 || gold >= goldR) return;
    gemR = GemsFor(goldR - gold);
    if (!data.wallet().CanPay(gold, gemR)) {
        if (QuillManager* quill = QuillManager::Instance())
            quill->LogBehaviour("event_open_shop", {"upgrade_hero", 1});
        ScreenManager& screens = ScreenManager::Instance();
        screens.SetScreen(ScreenManager::labels::ShopScreen);
        if (ScreenDefinition* shop =
                screens.GetScreenDefinition(ScreenManager::labels::ShopScreen)) {
            // Back from the shop leads to the heroes, where the gems can be spent.
            if (auto* store = dynamic_cast<ShopScreen*>(shop))
                store->SetLastScreen(ScreenManager::labels::HeroScreen);
            shop->SetIsCompleted(true);
        }
        PopupManager::Instance().CloseAllPopup();
        return;
    }
    // Copied: the opener may open this popup again from its callback.
    const DelegateCallbackFuntion callback = callbackFuntion;
    // Kept in locals because the fields are cleared before the commit: if the answer calls Open
    // again, the new price it sets isn't wiped afterwards.
    const int gems = gemR;
    goldR = 0;
    gemR = 0;
    // The gold, the gems and the upgrade the opener makes in its answer: one commit.
    data.wallet().Commit({.gold = -gold, .gem = -gems, .apply = [&callback] {
                              // callback is captured by reference, so it has to outlive the
                              // commit; an empty one is skipped.
                              if (callback) callback(true);
                          }});
    if (QuillManager* quill = QuillManager::Instance()) {
        quill->LogBehaviour("event_gold_gem", {"gold_out_missing_gold", gold});
        quill->LogBehaviour("event_gold_gem", {"gem_out_missing_gold", gems});
    }
    PopupManager::Instance().CloseAllPopup();
}

void MissingGoldPopup::OnClickClosePopup() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSound();
    PopupManager::Instance().CloseAllPopup();
}

void MissingGoldPopup::BuildTemplate(tw::GameObject& root) {
    MissingGoldPopup& p = root.AddComponent<MissingGoldPopup>();
    p.ID = PopupManager::labels::MissingGoldPopup;
    p.layer = 5;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1200, 700}, "NOT ENOUGH GOLD");
    using namespace PopupLayout;
    AddText(panel, "Message",
            "Pay the missing <color=#FFC531>gold</color> with "
            "<color=#3FE0FF>gems</color>?",
            46, {1080, 90}, {0, 150});
    // Places an icon 110 left and a number 80 right of x: for gold, x = -260 puts them at -370 and
    // -180.
    auto addAmount = [&](const char* name, tw::SpriteRef icon, float x) -> tw::Text& {
        tw::Image& i =
            tw::UiFactory::CreateImage(panel, std::string(name) + "Icon", tw::Color::White(), icon);
        tw::UiFactory::RectOf(i.gameObject()).Place({0.5f, 0.5f}, {120, 120}, {x - 110, 0});
        tw::Text& t = AddText(panel, name, "0", 72, {240, 120}, {x + 80, 0});
        return t;
    };
    p.goldText = addAmount("GoldText", GameIcons::GoldCoin(), -260);
    AddText(panel, "Arrow", "=", 72, {80, 120}, {0, 0});
    p.gemText = addAmount("GemText", GameIcons::Gem(), 300);
    tw::Ref<MissingGoldPopup> self(p);
    ClicksInHandler(
        AddButton(panel, "CloseButton", "NO", PlainColor(), {380, kMinTouch}, {-230, -220}, [self] {
            if (self) self->OnClickClosePopup();
        }));
    AddButton(panel, "TransferButton", "PAY", GoColor(), {380, kMinTouch}, {230, -220}, [self] {
        if (self) self->OnClickTransfer();
    });
}

}  // namespace UI
