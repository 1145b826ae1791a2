#pragma once

namespace tw {
class GameObject;
}

namespace UI {

// The "HeroScreen" template: back, balances and the shop along the top, the heroes as a
// scrolling grid on the left, the selected hero with its level, stats and the panel of what can
// be done with it on the right.
void BuildHeroScreen(tw::GameObject& root);
// The slot of the hero list (HeroScreen::kSlotTemplate).
void BuildHeroSlot(tw::GameObject& root);

}  // namespace UI
