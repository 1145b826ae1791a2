#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/HeroesHolder.h"

// The hero's model on the main menu and the hero screen: taken from the pool kept under
// HeroesHolder::HERO_UI_OBJECTPOOL and the hero's id (made from the hero's template when there is
// none), sliding in from the left, and parked in the pool again when the screen lets it go.
namespace HeroModel {

// The model of hero `heroId` under `parent`, placed at `startX` and sliding to the centre over
// `seconds`; null when the hero has no model.
tw::GameObject* SlideIn(tw::Transform& parent, int heroId, const HeroesHolder::HeroAsset& asset,
                        float startX, float seconds);

// Stops the model's slide, hides it and parks it in the pool of hero `heroId`.
void Park(tw::GameObject& model, int heroId);

}  // namespace HeroModel
