#pragma once
#include "engine/core/Component.h"

// Paints the sprites that wait to be painted when first drawn (portraits, weapon icons, the
// menus' shapes), a few a frame, while a title, loading or menu screen shows: start-up does not
// wait for them, and the match that first shows one does not paint it in its own frame.
class ArtWarmUp : public tw::Behaviour {
public:
    static constexpr int kSpritesPerFrame = 3;
    void Update() override;

private:
    // The first frame is left alone: it is the one the player waits for.
    bool firstFrameDone_ = false;
};
