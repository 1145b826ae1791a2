#pragma once

namespace tw {
class GameObject;
}

namespace UI {

// The "ShopScreen" template: back and balances along the top, a row of gem items (the free gift,
// gems for a video, the five packs with their store prices) and a row of boosters (for gems and
// for videos).
void BuildShopScreen(tw::GameObject& root);

}  // namespace UI
