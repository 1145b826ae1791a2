#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace tw {

namespace {
// The enabled cameras. A camera is disabled before it is destroyed, so each leaves the list on
// its way out; the handles make a stale entry read empty all the same.
std::vector<Ref<Camera>>& Live() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    Live().emplace_back(this);
}

void Camera::OnDisable() {
    auto& v = Live();
    v.erase(std::remove_if(v.begin(), v.end(),
                           [this](const Ref<Camera>& c) { return !c || c.Get() == this; }),
            v.end());
}

const std::vector<Ref<Camera>>& Camera::allCameras() {
    return Live();
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : Live()) {
        Camera* c = ref.Get();
        if (!c) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Affine Camera::WorldToScreen(Vec2 screen) const {
    const float ppu = screen.y / (2 * std::max(orthographicSize_, 1e-4f));
    Vec2 cam = transform().position();
    return {ppu, 0, 0, -ppu, screen.x * 0.5f - cam.x * ppu, screen.y * 0.5f + cam.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return WorldToScreen(Screen::size()).Apply(world);
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return WorldToScreen(Screen::size()).Inverse().Apply(screen);
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    Vec2 s = Screen::size();
    Vec2 p = WorldToScreenPoint(world);
    return {p.x / s.x, 1 - p.y / s.y};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 v) const {
    Vec2 s = Screen::size();
    return ScreenToWorldPoint({v.x * s.x, (1 - v.y) * s.y});
}

float Camera::aspect() const {
    Vec2 s = Screen::size();
    return s.y > 0 ? s.x / s.y : 1;
}

Rect Camera::WorldBounds() const {
    float h = orthographicSize_ * 2, w = h * aspect();
    Vec2 c = transform().position();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace tw
