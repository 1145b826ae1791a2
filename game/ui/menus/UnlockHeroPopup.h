#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "game/data/HeroesHolder.h"
#include "game/data/SpritesHolder.h"
#include "game/ui/framework/PopupDefinition.h"

namespace tw {
class Button;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace tw

namespace UI {

// The end of a try-out match: offers the tried hero for its first price above zero (gold, gems
// or watched videos). Every way out leads back to the menu, on the hero screen after a purchase;
// a hero the player cannot afford in gold or gems sends the menu to the shop, and one sold for
// videos plays a video that adds one to the count. A tried hero without a price, or one the player
// already owns, offers only the way back.
class UnlockHeroPopup : public PopupDefinition {
public:
    static constexpr float kHeroScale = 400;
    static constexpr float kEffectSeconds = 0.8f;
    static constexpr float kShrinkFrom = 1.1f;
    static constexpr float kLeaveSeconds = 0.7f;
    // The refusal's place beside the buy button.
    static constexpr float kNoX = -260;

    std::shared_ptr<const HeroesHolder> heroesHolder;
    SpritesHolder spriteHolder;
    tw::Ref<tw::Transform> heroTf;
    tw::Ref<tw::Text> priceText;
    tw::Ref<tw::Image> priceIcon;
    tw::Ref<tw::Button> noBtn, yesBtn;
    tw::Ref<tw::ParticleSystem> effectBuy;
    tw::Ref<tw::GameObject> hero;

    void OnCompleted() override;

    void OnClickYesBtn();
    void OnClickNoBtn();
    using PopupDefinition::LoadData;  // the base hook stays callable beside this overload
    void LoadData();
    void SpawnHeroModel(int id);
    void LoadPrice(int heroId);
    void Buy();
    void UnlockHero();
    tw::Routine wait();

    static void BuildTemplate(tw::GameObject& root);

private:
    void SetButtons(bool interactable);
    tw::Tween shrink_;
};

}  // namespace UI
