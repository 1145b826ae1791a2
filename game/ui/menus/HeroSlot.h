#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/HeroesDataSave.h"
#include "game/data/HeroesHolder.h"

namespace UI {

// One hero of the hero screen's list: its portrait in a frame, a lock and the kind of its price
// while it is locked, its level once it is owned, and a badge while a tap can do something with it
// now (an upgrade or a purchase the player can pay). A tap selects it.
class HeroSlot : public tw::Behaviour {
public:
    // Frame sizes of a selected and of an unselected slot.
    static constexpr float kSelectedSize = 190;
    static constexpr float kDeselectedSize = 176;
    static constexpr float kIconSize = 134;

    using OnSeletedHeroDelegate =
        std::function<void(const HeroesDataSave& heroesData,
                           const HeroesHolder::HeroAsset& heroAsset, bool isLock, HeroSlot& slot)>;

    // --- settings of the template ---
    tw::Ref<tw::Image> border;
    tw::Ref<tw::Image> Icon;
    tw::Ref<tw::Text> LevelText;
    tw::Ref<tw::GameObject> lockObj, levelObj, videoObj, gemObj, goldObj, notify;
    tw::SpriteRef selectedColor, deselectedColor;

    int heroId = 0;
    HeroesDataSave heroesData;

    void Setup(int heroId, OnSeletedHeroDelegate onSeletedHero);
    void OnSelected();
    void OnDeselected();
    void CheckIcon(int id);
    void CheckNotify();
    void TurnOnGold();
    void TurnOnGem();
    void TurnOnVideo();

    bool isLocked() const;

    // The badge follows the purse: a purchase elsewhere can make it true or false.
    void LateUpdate() override { CheckNotify(); }

private:
    void Frame(const tw::SpriteRef& sprite, float size);
    void ShowOnly(tw::GameObject* shown);
    OnSeletedHeroDelegate onSeletedHeroCallback;
};

}  // namespace UI
