/*
 * Turns a finger or the keys into one stick with a single holder at a time. Either source starts
 * the hold and sets pos, Update reports pos each frame, and Release ends the hold for both.
 */
#include "game/combat/MyJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

tw::Image* ImageOfChild(tw::Transform& t, int index) {
    if (index >= t.childCount()) return nullptr;
    return t.GetChild(index)->gameObject().GetComponent<tw::Image>();
}

}  // namespace

void MyJoystick::Start() {
    if (!imgBg)
        if (tw::Image* bg = ImageOfChild(transform(), 0)) {
            imgBg = tw::Ref<tw::Image>(bg);
            if (!imgThump)
                if (tw::Image* thumb = ImageOfChild(bg->transform(), 0))
                    imgThump = tw::Ref<tw::Image>(thumb);
        }
}

void MyJoystick::Update() {
    if (isMoveJoystick) onMove.Invoke(pos);
}

// A hidden stick may get no pointer-up, so the hold ends here and listeners still receive
// onMoveEnd.
void MyJoystick::OnDisable() {
    if (isMoveJoystick) Release();
}

void MyJoystick::OnPointerDown(tw::PointerEventData& e) {
    // Further fingers are ignored until the first lifts; -1 means no finger.
    if (pointer_ >= 0) return;
    if (byKeys_) Release();  // the finger takes over
    pointer_ = e.pointerId;
    onMoveStart.Invoke();
    pos = {};
    isMoveJoystick = true;
}

void MyJoystick::OnInitializePotentialDrag(tw::PointerEventData& e) {
    e.useDragThreshold = false;
}

void MyJoystick::OnDrag(tw::PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    tw::Image* bg = imgBg.Get();
    auto* rect = bg ? dynamic_cast<tw::RectTransform*>(&bg->transform()) : nullptr;
    if (!rect) return;
    tw::Vec2 local;
    if (!tw::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, local))
        return;
    const float len = local.Length();
    // Beyond one unit only the direction counts: (3, 4) becomes (0.6, 0.8). On a background 200
    // wide and high the thumb then sits at (30, 40).
    pos = len > 1 ? local / len : local;
    if (tw::Image* thumb = imgThump.Get())
        if (auto* t = dynamic_cast<tw::RectTransform*>(&thumb->transform())) {
            const tw::Vec2 size = rect->size();
            t->SetAnchoredPosition({pos.x * size.x * 0.25f, pos.y * size.y * 0.25f});
        }
}

void MyJoystick::OnPointerUp(tw::PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    Release();
}

void MyJoystick::SetKeyDirection(tw::Vec2 direction) {
    if (pointer_ >= 0) return;  // a finger holds the stick
    if (direction.LengthSquared() == 0) {
        if (byKeys_) Release();
        return;
    }
    const float len = direction.Length();
    // onMoveStart fires only for the first non-zero direction; later ones just change pos.
    if (!byKeys_) {
        byKeys_ = true;
        onMoveStart.Invoke();
        isMoveJoystick = true;
    }
    pos = len > 1 ? direction / len : direction;
}

// The holder is cleared before onMoveEnd, so a listener already sees the stick free.
void MyJoystick::Release() {
    pointer_ = -1;
    byKeys_ = false;
    if (tw::Image* thumb = imgThump.Get())
        if (auto* t = dynamic_cast<tw::RectTransform*>(&thumb->transform()))
            t->SetAnchoredPosition({});
    isMoveJoystick = false;
    onMoveEnd.Invoke();
}
