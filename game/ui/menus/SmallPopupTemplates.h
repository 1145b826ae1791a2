#pragma once

namespace UI {

// Registers the templates of the pause, settings, unlock-hero, missing-gold, go-home and quit
// popups under their labels, for the popup manager to build in the menu or the match.
void RegisterSmallPopupTemplates();

}  // namespace UI
