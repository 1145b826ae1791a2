/*
 * Finds buttons and texts under a root that reach past the screen's safe area and returns a line
 * of text for each. Layout is updated first, then each element's world corners become an enclosing
 * rectangle that is compared with the safe area. Buttons are judged by their whole rectangle,
 * texts by the smaller one their letters fill. Buttons come before texts in the result.
 */
#include "engine/testing/SafeAreaCheck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tw {
namespace {

std::string PathOf(const GameObject& g) {
    std::string path = g.name();
    // Walks up to the root, putting each parent's name in front.
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

Rect ScreenRect(const RectTransform& rt) {
    Vec2 corners[4];
    rt.GetWorldCorners(corners);
    return Rect::Enclosing(corners);
}

// The part of the label's rectangle its letters take, by its alignment.
Rect LetterRect(Text& text, const Rect& box) {
    const RectTransform* rt = text.rectTransform();
    const float units = rt ? rt->rect().width : 0;
    // Without a width there is no scale to divide out, so the whole box stands in.
    if (units <= 0) return box;
    // Preferred sizes are in layout units: a box 200 wide for 100 units gives scale 2, so a
    // 30-unit text takes 60.
    const float scale = box.width / units;
    const float w = std::min(box.width, text.preferredWidth() * scale);
    const float h = std::min(box.height, text.preferredHeight() * scale);
    // Value 5 gives column 2 and row 1: right, middle.
    const int a = static_cast<int>(text.alignment());
    const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
    const float x = box.x + (box.width - w) * (column == 0 ? 0.f : column == 1 ? 0.5f : 1.f);
    const float y = box.y + (box.height - h) * (row == 0 ? 0.f : row == 1 ? 0.5f : 1.f);
    return {x, y, w, h};
}

bool Outside(const Rect& r, const Rect& safe) {
    // Overshoot of up to half a unit passes, which absorbs rounding.
    constexpr float kSlack = 0.5f;
    return r.x < safe.x - kSlack || r.y < safe.y - kSlack ||
           r.x + r.width > safe.x + safe.width + kSlack ||
           r.y + r.height > safe.y + safe.height + kSlack;
}

std::string Describe(const std::string& path, const Rect& r) {
    return path + " (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

}  // namespace

std::vector<std::string> ControlsOutsideSafeArea(const GameObject& root) {
    const Vec2 screen = Screen::size();
    // Must run before any corners are read, or they could be stale.
    Canvas::UpdateAllLayouts(screen);
    const Rect safe = Screen::safeArea();
    std::vector<std::string> found;
    for (Button* b : root.GetComponentsInChildren<Button>()) {
        const auto* rt = b->gameObject().GetComponent<RectTransform>();
        if (!rt || !b->enabled()) continue;
        const Rect r = ScreenRect(*rt);
        if (r.width >= screen.x - 1) continue;
        if (Outside(r, safe)) found.push_back(Describe(PathOf(b->gameObject()), r));
    }
    for (Text* t : root.GetComponentsInChildren<Text>()) {
        const auto* rt = t->rectTransform();
        if (!rt || !t->enabled() || t->text().empty() || t->color().a <= 0) continue;
        // A full-width label is still checked, since only its letters count.
        const Rect r = LetterRect(*t, ScreenRect(*rt));
        if (r.width <= 0 || r.height <= 0) continue;
        if (Outside(r, safe)) found.push_back(Describe(PathOf(t->gameObject()), r));
    }
    return found;
}

}  // namespace tw
