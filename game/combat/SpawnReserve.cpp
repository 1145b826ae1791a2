/*
 * Keeps switched-off instances in one list and matches them to a request by template path alone.
 * Prepare adds an entry, Take removes the first match or falls back to a plain instantiation, and
 * count reads without tidying the list.
 */
#include "game/combat/SpawnReserve.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

tw::GameObject& SpawnReserve::Prepare(const tw::Template& t) {
    // The template's own builder, then the root switched off before it joins the scene, so
    // nothing in it wakes.
    tw::Template off{t.path, t.name, [build = t.build](tw::GameObject& root) {
                         if (build) build(root);
                         root.SetActive(false);
                     }};
    tw::GameObject& made = tw::Instantiate(off);
    kept_.push_back({t.path, tw::Ref<tw::GameObject>(made)});
    return made;
}

tw::GameObject& SpawnReserve::Take(const tw::Template& t, tw::Vec2 position, float rotation) {
    // Dropping dead entries first means whatever the search finds can be dereferenced.
    std::erase_if(kept_, [](const Kept& k) { return !k.object || k.object->IsDestroyPending(); });
    auto it =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == t.path; });
    if (it == kept_.end()) return tw::Instantiate(t, position, rotation);
    tw::GameObject& object = *it->object;
    // `object` refers to the instance, not to the list entry, so it outlives the erase.
    kept_.erase(it);
    object.transform().SetAsLastSibling();
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    // Switched on last, so that its parts wake at the final pose.
    object.SetActive(true);
    return object;
}

int SpawnReserve::count() const {
    return static_cast<int>(std::count_if(kept_.begin(), kept_.end(), [](const Kept& k) {
        return k.object && !k.object->IsDestroyPending();
    }));
}
