/*
 * Lends hero models to a screen and takes them back through one pool entry per hero id. SlideIn
 * and Park build the same key, so a model must be parked with the id it was requested for.
 */
#include "game/ui/menus/HeroModel.h"

#include <string>

#include "engine/core/Ease.h"
#include "engine/core/Tween.h"
#include "game/core/ObjectPool.h"
#include "game/ui/framework/UiTemplates.h"

namespace HeroModel {
namespace {

std::string PoolKey(int heroId) {
    return std::string(HeroesHolder::HERO_UI_OBJECTPOOL) + std::to_string(heroId);
}

}  // namespace

tw::GameObject* SlideIn(tw::Transform& parent, int heroId, const HeroesHolder::HeroAsset& asset,
                        float startX, float seconds) {
    tw::GameObject* model = ObjectPool::Get<tw::GameObject>(PoolKey(heroId));
    if (!model) {
        const tw::Template* t = asset.HeroUITemplate();
        if (!t) return nullptr;
        model = &UI::InstantiateUi(*t, &parent);
    }
    model->SetActive(true);
    tw::Transform& tf = model->transform();
    tf.SetParent(&parent, false);
    // A reused model still has the position and scale of its last showing, so both are reset
    // before the slide begins.
    tf.SetLocalPosition({startX, 0});
    tf.SetLocalScale({1, 1});
    tw::Tweens::LocalMoveX(tf, 0, seconds).SetEase(tw::Ease::Linear);
    return model;
}

void Park(tw::GameObject& model, int heroId) {
    // The slide is stopped first, or it would go on moving a parked model.
    tw::Tweens::Kill(model.transform());
    ObjectPool::Set(PoolKey(heroId), model);
    model.SetActive(false);
}

}  // namespace HeroModel
