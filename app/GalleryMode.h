#pragma once

// The widget gallery (`tumbleweld --gallery`): a scene named "Gallery" that shows every widget
// and effect of the presentation layer. Install the presentation systems first (see
// engine/ui/Presentation.h).
void RegisterGalleryScene();
