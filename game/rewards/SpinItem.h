#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace tw {
class Image;
class Text;
}  // namespace tw

namespace UI {

// One prize slot of the rotating lucky wheel: its icon and "X" amount.
class SpinItem : public tw::Behaviour {
public:
    tw::Ref<tw::Image> icon;
    tw::Ref<tw::Text> amountText;
    // The largest icon size.
    tw::Vec2 thresholdSize{110, 110};

    void Setup(const tw::SpriteRef& sprite, int amount);
    const tw::SpriteRef& IconSprite() const { return iconSprite_; }
    int RewardAmount() const { return rewardAmount_; }

private:
    tw::SpriteRef iconSprite_;
    int rewardAmount_ = 0;
};

}  // namespace UI
