#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace tw {
class GameObject;
class Transform;
class RectTransform;
}  // namespace tw

namespace UI {

// Screens and popups are UI templates: their root needs a rectangle, but the engine builds
// template roots on a plain transform. This builds the template on a root with a RectTransform
// instead, stretched over `parent` (the builder may re-place it), with nothing waking until the
// whole hierarchy is built. With no parent the root goes to the active scene. With `switchOn`
// false the root stays switched off: nothing in it wakes until it is first switched on.
tw::GameObject& InstantiateUi(const tw::Template& t, tw::Transform* parent, bool switchOn = true);

// InstantiateUi at the parent's origin, returning the root's D (a screen's or a popup's
// definition). A template whose root lacks D cannot be shown: it is logged ("<kind> template
// <path> has no <component>") and destroyed whole, and null is returned.
template <class D>
D* InstantiateDefinition(const tw::Template& t, tw::Transform* parent, std::string_view kind,
                         const std::string& path, std::string_view component,
                         bool switchOn = true) {
    tw::GameObject& go = InstantiateUi(t, parent, switchOn);
    go.transform().SetLocalPosition({0, 0});
    D* d = go.GetComponent<D>();
    if (!d) {
        tw::Log::Error(std::string(kind) + " template " + path + " has no " +
                       std::string(component));
        tw::Destroy(go);
    }
    return d;
}

// The object's rectangle, or null when it has a plain transform.
tw::RectTransform* RectOf(tw::GameObject& g);

// The first object carrying `tag` in the loaded scenes, active or not (a loading indicator may be
// built switched off), skipping objects on their way out. Null when there is none.
tw::GameObject* FindTagged(std::string_view tag);

}  // namespace UI
