#pragma once
#include "engine/core/Affine.h"
#include "engine/core/Component.h"

namespace tw {

class Renderer;

// Anything cameras draw in the world: sprites, particles, world text. Drawn by sorting layer, then
// sorting order, then hierarchy order (all ascending: later is on top).
class Drawable : public Behaviour {
public:
    Drawable() : Behaviour(kTraitDrawable) {}
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Draws with `toScreen` mapping this object's local space to screen pixels; `alpha` multiplies
    // every colour.
    virtual void Draw(Renderer& renderer, const Affine& toScreen, float alpha) = 0;

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

// A screen-space layer drawn over the world after all cameras (the UI's canvases).
class CanvasBase : public Behaviour {
public:
    CanvasBase() : Behaviour(kTraitCanvas) {}
    virtual int sortOrder() const = 0;
    virtual void DrawCanvas(Renderer& renderer, Vec2 screenSize) = 0;
};

}  // namespace tw
