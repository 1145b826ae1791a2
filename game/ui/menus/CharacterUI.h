#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace UI {

// On every hero model of the menus: puts the hero's weapon into its hands on the model's first
// frame, in the right hand, and in the left as well when the weapon is a pair.
class CharacterUI : public tw::Behaviour {
public:
    // --- settings ---
    int CharacterID = 0;
    tw::Ref<tw::Image> weaponSpriteRight;
    tw::Ref<tw::Image> weaponSpriteLeft;

    void Start() override { LoadWeapon(); }
    void LoadWeapon();
};

}  // namespace UI
