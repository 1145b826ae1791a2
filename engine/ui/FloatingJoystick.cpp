/*
 * Builds an on-screen stick and turns one finger's position into a direction. A press claims the
 * stick, moves the ring under the finger and shows it; drags then measure the finger from the
 * ring's centre, and lifting it or disabling the component resets everything. The pointer id is
 * the shared state: -1 means idle, and events from other fingers are ignored while it is set. Key
 * input is stored apart and takes over when no finger holds the stick.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tw {

FloatingJoystick& FloatingJoystick::Create(GameObject& parent, const std::string& name,
                                           float ring) {
    GameObject& area = parent.CreateChild<RectTransform>(name);
    auto& areaRt = static_cast<RectTransform&>(area.transform());
    areaRt.Stretch();
    // Invisible but hit by pointer rays.
    area.AddComponent<Image>(Color::Clear());

    GameObject& bg = area.CreateChild<RectTransform>("Background");
    static_cast<RectTransform&>(bg.transform()).Place({0.5f, 0.5f}, {ring, ring});
    auto& ringImg = bg.AddComponent<Image>(Color::RGBA(255, 255, 255, 90), Shapes::Ring(256, 14));
    // The ring, its fill and the knob don't take rays, which leaves the area's own image as the
    // target for the whole rectangle.
    ringImg.SetRaycastTarget(false);
    GameObject& fill = bg.CreateChild<RectTransform>("Fill");
    static_cast<RectTransform&>(fill.transform()).Stretch(10, 10, 10, 10);
    fill.AddComponent<Image>(Color::RGBA(20, 10, 50, 70), Shapes::Circle(256))
        .SetRaycastTarget(false);
    GameObject& knob = bg.CreateChild<RectTransform>("Handle");
    static_cast<RectTransform&>(knob.transform()).Place({0.5f, 0.5f}, {ring * 0.42f, ring * 0.42f});
    knob.AddComponent<Image>(Color::RGBA(255, 255, 255, 220), Shapes::Circle(128))
        .SetRaycastTarget(false);
    // Added after the children exist, because Awake finds them by the names used above.
    return area.AddComponent<FloatingJoystick>();
}

void FloatingJoystick::Awake() {
    if (Transform* t = transform().Find("Background")) {
        background_ = dynamic_cast<RectTransform*>(t);
        if (Transform* h = t->Find("Handle")) handle_ = dynamic_cast<RectTransform*>(h);
        t->gameObject().SetActive(false);
    }
}

RectTransform* FloatingJoystick::Background() const {
    return background_.Get();
}
RectTransform* FloatingJoystick::Handle() const {
    return handle_.Get();
}

void FloatingJoystick::OnDisable() {
    // Cleared here and not in Release, since keys held while a finger lifts should still count.
    keyInput_ = {};
    Release();
}

void FloatingJoystick::Release() {
    pointer_ = -1;
    input_ = {};
    if (RectTransform* h = Handle()) h->SetAnchoredPosition({});
    if (RectTransform* b = Background()) b->gameObject().SetActive(false);
}

void FloatingJoystick::OnPointerDown(PointerEventData& e) {
    if (pointer_ >= 0) return;  // already held by another finger
    // Set before the OnDrag call below, which drops events from a pointer that doesn't hold the
    // stick.
    pointer_ = e.pointerId;
    auto* area = dynamic_cast<RectTransform*>(&transform());
    RectTransform* bg = Background();
    if (area && bg) {
        Vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) {
            // The ring's anchor is the area's centre.
            Rect r = area->rect();
            // An anchored position counts from the anchor, so the anchor's own local position is
            // taken off. In an area with x from 0 to 800 the centre anchor is at 400, and a touch
            // at 520 places the ring at 120.
            Vec2 anchor{r.x + r.width * bg->anchorMin().x, r.y + r.height * bg->anchorMin().y};
            bg->SetAnchoredPosition(local - anchor);
        }
        bg->gameObject().SetActive(true);
    }
    // Runs once the ring has moved, so the first reading is taken from its new centre.
    OnDrag(e);
}

void FloatingJoystick::OnInitializePotentialDrag(PointerEventData& e) {
    // Lets small movements steer at once instead of waiting for the drag threshold.
    e.useDragThreshold = false;
}

void FloatingJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    RectTransform* bg = Background();
    if (!bg) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg, e.position, local)) return;
    Rect r = bg->rect();
    Vec2 radius{r.width * 0.5f, r.height * 0.5f};
    Vec2 centre = r.Center();
    Vec2 in{radius.x > 0 ? (local.x - centre.x) / radius.x : 0,
            radius.y > 0 ? (local.y - centre.y) / radius.y : 0};
    float len = in.Length();
    // With a 220 ring the radius is 110: a finger 55 to the right reads (0.5, 0), and one at (110,
    // 110) has length 1.41 and is cut to (0.71, 0.71). The dead zone tests the length from before
    // this cut and doesn't rescale what passes, so with 0.2 the input jumps from 0 to 0.2.
    if (len > 1) in = in / len;
    if (len < deadZone) in = {};
    input_ = in;
    if (RectTransform* h = Handle())
        h->SetAnchoredPosition({in.x * radius.x * handleRange, in.y * radius.y * handleRange});
}

void FloatingJoystick::SetKeyInput(Vec2 direction) {
    float len = direction.Length();
    // Stored even while a finger holds the stick, and read again once it lifts.
    keyInput_ = len > 1 ? direction / len : direction;
}

void FloatingJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    Release();
}

}  // namespace tw
