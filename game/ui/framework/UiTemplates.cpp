#include "game/ui/framework/UiTemplates.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace UI {

tw::GameObject& InstantiateUi(const tw::Template& t, tw::Transform* parent, bool switchOn) {
    // Copied first: a builder may register templates and move `t`.
    const tw::Template copy = t;
    tw::GameObject& root = parent ? parent->gameObject().CreateChild<tw::RectTransform>(copy.name)
                                  : tw::GameObject::Create<tw::RectTransform>(copy.name);
    // Built switched off so that components added by the builder wake only once it is done,
    // every setting in place.
    root.SetActive(false);
    static_cast<tw::RectTransform&>(root.transform()).Stretch();
    if (copy.build) copy.build(root);
    if (switchOn) root.SetActive(true);
    return root;
}

tw::RectTransform* RectOf(tw::GameObject& g) {
    return dynamic_cast<tw::RectTransform*>(&g.transform());
}

tw::GameObject* FindTagged(std::string_view tag) {
    tw::GameObject* found = nullptr;
    std::function<bool(tw::GameObject&)> walk = [&](tw::GameObject& g) {
        if (g.IsDestroyPending()) return false;
        if (g.CompareTag(tag)) {
            found = &g;
            return true;
        }
        for (const auto& child : g.children())
            if (walk(*child)) return true;
        return false;
    };
    tw::ForEachLoadedRoot([&](tw::GameObject& root) { return !walk(root); });
    return found;
}

}  // namespace UI
