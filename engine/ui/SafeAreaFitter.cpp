/*
 * Stretches a node over its parent and shifts its edges by the screen's safe insets, on Awake and
 * again every LateUpdate. The insets are divided by the canvas scale to turn pixels into UI units.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace tw {

void SafeAreaFitter::Fit() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Vec2 screen = Screen::size();
    const auto* scaler = gameObject().GetComponentInParent<CanvasScaler>();
    const float scale = scaler ? scaler->ScaleFactor(screen) : 1.f;
    if (scale <= 0) return;
    const ScreenInsets in = Screen::safeInsets();
    const float sign = mode_ == Mode::Inside ? 1.f : -1.f;
    const Vec2 min{sign * in.left / scale, sign * in.bottom / scale};
    // The upper-right offset points inwards when negative: a right inset of 60 pixels at scale 2
    // gives -30 for Inside and 30 for Bleed.
    const Vec2 max{-sign * in.right / scale, -sign * in.top / scale};
    // Only a change moves the node: an unchanged layout keeps its subtree's cached rects.
    if (rt->anchorMin() != Vec2{0, 0} || rt->anchorMax() != Vec2{1, 1})
        rt->SetAnchors({0, 0}, {1, 1});
    if (rt->offsetMin() != min) rt->SetOffsetMin(min);
    if (rt->offsetMax() != max) rt->SetOffsetMax(max);
}

}  // namespace tw
