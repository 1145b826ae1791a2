/*
 * Turns names into objects and objects into screen points, and asks the event system what a press
 * there would hit. WhyNotTappable ties these together: it takes the point from ScreenPoint, passes
 * it to HitAt and accepts a hit on the object or a descendant.
 */
#include "engine/ui/UiLocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tw::UiLocator {

namespace {
// A press at `hit` reaches `g` when `g` is the hit object or one of its parents.
bool Reaches(const GameObject* hit, const GameObject& g) {
    for (const GameObject* a = hit; a; a = a->parent())
        if (a == &g) return true;
    return false;
}
}  // namespace

GameObject* Find(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    ForEachLoadedRoot([&](GameObject& root) {
        if (root.name() != rootName) return true;
        if (slash == std::string_view::npos) {
            found = &root;
        } else if (Transform* t = root.transform().Find(path.substr(slash + 1))) {
            found = &t->gameObject();
        }
        // Returning true goes on to the next root, so when two roots share a name and the first
        // lacks the child, the second is still searched.
        return found == nullptr;
    });
    return found;
}

std::string PathOf(const GameObject* g) {
    std::string p;
    for (; g; g = g->parent())
        p = p.empty() ? g->name() : g->name() + "/" + p;
    return p;
}

Vec2 ScreenPoint(const GameObject& g) {
    Canvas::UpdateAllLayouts(Screen::size());
    if (auto* rt = dynamic_cast<RectTransform*>(&g.transform()))
        return RectTransformUtility::ScreenCenter(*rt);
    return g.transform().position();
}

GameObject* HitAt(Vec2 screen) {
    EventSystem* events = EventSystem::current();
    return events ? events->Raycast(screen) : nullptr;
}

std::string WhyNotTappable(const GameObject& g) {
    if (!g.activeInHierarchy()) return "hidden";
    // ScreenPoint runs first and refreshes the layouts before the raycast. With no current event
    // system the hit is null and the answer is "covered by nothing".
    GameObject* hit = HitAt(ScreenPoint(g));
    if (Reaches(hit, g)) return "";
    return "covered by " + (hit ? PathOf(hit) : std::string("nothing"));
}

}  // namespace tw::UiLocator
