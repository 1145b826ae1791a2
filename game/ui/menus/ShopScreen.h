#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DelegateManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"

namespace UI {

// Sells gems and boosters: gem packs for real money through the in-app store, gems and boosters
// for rewarded videos, boosters for gems, and a free gem gift that waits for a cool-down once
// taken. The back button returns to the screen the shop was opened from.
class ShopScreen : public ScreenDefinition {
public:
    // The free gem gift's shop row.
    static constexpr int kFreeGemId = 9;

    // A gem item of the template: `id` is its shop row.
    struct GemItem {
        int id = 0;
        tw::Ref<tw::Text> Value;
        tw::Ref<tw::Text> Price;
        tw::Ref<tw::Image> Icon;
    };
    // A booster item of the template: `id` is its shop row.
    struct BoosterItem {
        int id = 0;
        tw::Ref<tw::Text> Price;
        tw::Ref<tw::Text> Count;
        tw::Ref<tw::Text> Name;
        tw::Ref<tw::Image> Icon;
    };

    // --- settings of the template ---
    tw::Ref<tw::Text> freeGemTimeText;
    tw::Ref<tw::GameObject> freeGemIcon;
    tw::Ref<tw::Button> freeGemBtn;
    std::vector<GemItem> gemItems;
    std::vector<BoosterItem> boosterItems;

    ScreenManager::labels LastScreen() const { return lastScreen_; }
    void SetLastScreen(ScreenManager::labels value) { lastScreen_ = value; }

    void StartUp() override;
    void OnCompleted() override;
    void OnDeactive() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadDataShop();
    void OnUpdateFreeGemShopFuc(bool end, int h, int m, int ss);

    // --- buttons ---
    void OnClickBack();
    void BuyGem(int id);
    void BuyVideoItem(int id);
    void BuyBooster(int id);

private:
    ScreenManager::labels lastScreen_ = ScreenManager::labels::MainMenuScreen;
    DelegateManager::OnUpdateFreeGemShopTime::Token freeGemToken_;
};

}  // namespace UI
