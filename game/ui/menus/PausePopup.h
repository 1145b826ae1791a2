#pragma once
#include <array>

#include "engine/core/Object.h"
#include "game/ui/framework/PopupDefinition.h"

namespace tw {
class Text;
}

namespace UI {

// Stops the match (time scale 0) and sells the three boosters, for gems or for a rewarded video;
// leads on to continue, replay, settings (opened above it) or home (after a confirmation).
class PausePopup : public PopupDefinition {
public:
    // One booster for sale: the shop row sold for gems (`id`) and the one sold for a video.
    struct BoosterItem {
        int id = 0;
        int videoId = 0;
        int Count = 0;
        int Price = 0;
        tw::Ref<tw::Text> countText;
        tw::Ref<tw::Text> priceText;
    };
    // The shop's booster rows: health up, power up, weapon.
    static constexpr std::array<int, 3> kGemBoosterIds{7, 8, 10};
    static constexpr std::array<int, 3> kVideoBoosterIds{11, 12, 13};

    std::array<BoosterItem, 3> boosterItems;

    void OnActive() override;
    void OnDeactivate() override;
    void OnCompleted() override;

    void OnClickContinue();
    void OnClickReplay();
    void OnClickReturnHome();
    void OnClickSetting();
    void BuyVideoItem(int id);
    void BuyBooster(int id);
    void LoadBooster();

    static void BuildTemplate(tw::GameObject& root);
};

}  // namespace UI
