#pragma once

namespace UI {

// The hero models of the menus: one template per hero of the roster, at
// HeroesHolder::HeroUIPath(id). Each is a stick figure in a guard stance, in the hero's colours,
// with a CharacterUI that puts the weapon into its hands and an idle sway made of endless tweens.
// The model is 420 x 460 UI units, its feet at the bottom edge.
void RegisterHeroUITemplates();

}  // namespace UI
