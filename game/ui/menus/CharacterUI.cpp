/*
 * Looks up the weapon a hero carries in the saved shop data and shows its sprite in the model's
 * hand images. LoadWeapon can be called again after a change: each path sets both hands, so no
 * earlier weapon stays visible.
 */
#include "game/ui/menus/CharacterUI.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "game/data/DataGameManager.h"

namespace UI {

namespace {
void Show(const tw::Ref<tw::Image>& slot, tw::SpriteRef sprite) {
    tw::Image* image = slot.Get();
    if (!image) return;
    image->SetSprite(std::move(sprite));
    image->gameObject().SetActive(true);
}
void Hide(const tw::Ref<tw::Image>& slot) {
    if (tw::Image* image = slot.Get()) image->gameObject().SetActive(false);
}
}  // namespace

void CharacterUI::LoadWeapon() {
    DataGameManager& data = DataGameManager::Instance();
    const std::optional<HeroShopDataSave> shop = data.GetHeroShopDataWithID(CharacterID);
    // A hero without a shop row gets -1 and so takes the same empty-handed path as an index
    // outside the weapon list.
    const int index = shop ? shop->id_weapon : -1;
    const auto& weapons = data.heroesHolder->ListWeapons;
    if (index < 0 || index >= static_cast<int>(weapons.size())) {
        Hide(weaponSpriteRight);
        Hide(weaponSpriteLeft);
        return;
    }
    const tw::SpriteRef& sprite = weapons[static_cast<size_t>(index)].weaponSprite;
    Show(weaponSpriteRight, sprite);
    const std::optional<WeaponDataSave> weapon = data.SelectWeaponDataWithId(index);
    // The saved weapon's num decides: 2 fills both hands, 1 or a missing row only the right.
    if (weapon && weapon->num > 1)
        Show(weaponSpriteLeft, sprite);
    else
        Hide(weaponSpriteLeft);
}

}  // namespace UI
