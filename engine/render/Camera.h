#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Affine.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

// An orthographic 2D camera looking at its object's position. Screen points are pixels from the
// top-left corner, as input events give them.
class Camera : public Behaviour {
public:
    // Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Cameras draw in ascending depth; the lowest one's background clears the frame.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Bit i set: objects on layer i are drawn.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t m) { cullingMask_ = m; }

    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    // (0,0) bottom-left to (1,1) top-right of the view.
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    // The visible world rectangle.
    Rect WorldBounds() const;
    float aspect() const;
    // World to screen pixels for a surface of `screenSize`.
    Affine WorldToScreen(Vec2 screenSize) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    // The enabled cameras, in the order they were enabled, as handles that read empty once a
    // camera is gone.
    static const std::vector<Ref<Camera>>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    Color background_ = Color::RGBA(25, 20, 50);
    float depth_ = 0;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace tw
