#pragma once

namespace UI {

// Registers the templates of the reward popups under their labels: the spin popup (with the
// lucky wheel).
void RegisterRewardPopupTemplates();

}  // namespace UI
