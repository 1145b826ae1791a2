#pragma once
#include <vector>

#include "engine/render/Drawable.h"

namespace tw {

class GameObject;
class RectTransform;

// A screen-space overlay: its object's rectangle covers the screen and everything below it is UI.
// Canvases draw after the world, by ascending sort order; within one, hierarchy order is drawing
// order (later siblings on top). Put it on a root object made with a RectTransform.
class Canvas : public CanvasBase {
public:
    Canvas() = default;
    explicit Canvas(int sortOrder) : sortOrder_(sortOrder) {}
    int sortOrder() const override { return sortOrder_; }
    void SetSortOrder(int s) { sortOrder_ = s; }
    // Pixels per UI unit (from the canvas scaler; 1 without one).
    float scaleFactor() const { return scaleFactor_; }

    // Fits the root to the screen and runs anchors and layout groups. Rendering and the event
    // system call this; tests may too.
    void UpdateLayout(Vec2 screenSize);
    void DrawCanvas(Renderer& renderer, Vec2 screenSize) override;

    // The root canvas above `g` (or on it), if any.
    static Canvas* RootOf(const GameObject& g);
    // Runs UpdateLayout on every root canvas of the loaded scenes.
    static void UpdateAllLayouts(Vec2 screenSize);
    // The active root canvases of the loaded scenes, by ascending sort order.
    static std::vector<Canvas*> RootCanvases();
    // The same into `out` (emptied first), for callers that keep a buffer from frame to frame.
    static void RootCanvases(std::vector<Canvas*>& out);

private:
    int sortOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace tw
