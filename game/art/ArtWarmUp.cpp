/*
 * Paints up to three waiting atlas sprites a frame, stopping early once none is left.
 */
#include "game/art/ArtWarmUp.h"

#include "engine/render/SpriteAtlas.h"

void ArtWarmUp::Update() {
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        return;
    }
    tw::SpriteAtlas& atlas = tw::SpriteAtlas::Shared();
    for (int i = 0; i < kSpritesPerFrame && atlas.PaintNextWaiting(); ++i) {
    }
}
