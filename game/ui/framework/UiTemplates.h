#pragma once
#include <string_view>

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
// whole hierarchy is built. With no parent the root goes to the active scene.
tw::GameObject& InstantiateUi(const tw::Template& t, tw::Transform* parent);

// The object's rectangle, or null when it has a plain transform.
tw::RectTransform* RectOf(tw::GameObject& g);

// The first object carrying `tag` in the loaded scenes, active or not (a loading indicator may be
// built switched off), skipping objects on their way out. Null when there is none.
tw::GameObject* FindTagged(std::string_view tag);

}  // namespace UI
