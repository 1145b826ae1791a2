/*
 * Computes world poses on demand by walking up the parents; nothing is cached, so a moved parent
 * needs no update below it. World setters convert to local values through the parent and end in
 * the local setters, which bump the version. The hierarchy edits move the owning pointer between a
 * parent's child list and a scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Affine.h"
#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/SceneSet.h"

namespace tw {

Transform& Component::transform() const {
    return gameObject_->transform();
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vec2 Transform::position() const {
    Vec2 p = localPosition_;
    for (const Transform* t = parent(); t; t = t->parent())
        p = Affine::Local(t->localPosition_, t->localRotation_, t->localScale_).Apply(p);
    return p;
}

// Plain sum up the chain, not wrapped: 300 under a parent at 90 gives 390.
float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent())
        r += t->localRotation_;
    return r;
}

// Multiplies per axis and leaves rotations out: (3, 3) under (2, 1) gives (6, 3) however either is
// turned.
Vec2 Transform::lossyScale() const {
    Vec2 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y};
    return s;
}

void Transform::SetPosition(Vec2 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    return Affine::World(*this).Apply(local);
}
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    return Affine::World(*this).Inverse().Apply(world);
}
// Turns by the world rotation only; position and scale don't enter, so the length stays. At 90
// degrees (1, 0) becomes (0, 1).
Vec2 Transform::TransformDirection(Vec2 local) const {
    float r = rotation() * Mathf::Deg2Rad;
    float cs, sn;
    Mathf::SinCos(r, sn, cs);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& g = gameObject();
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == g.parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    for (GameObject* a = np; a; a = a->parent_)
        if (a == &g) return;  // would make a cycle
    if (g.IsTearingDown() || (np && np->IsTearingDown())) {
        // Taken in, it would be freed without its own teardown; taken out, it would live on
        // half torn down.
        Log::Warning("'" + g.name() +
                     "' can't change parent while it or its new parent is being destroyed");
        return;
    }
    // Read before the move, since both depend on the old chain of parents.
    Vec2 wp = position();
    float wr = rotation();
    std::unique_ptr<GameObject> owned = g.TakeFromOwner();
    if (!owned) return;
    // Noted before parent and scene change; compared at the end to choose between waking,
    // disabling and leaving alone.
    const bool wasActive = g.activeInHierarchy_;
    const bool wasLive = g.IsLive();
    if (np) {
        g.parent_ = np;
        g.SetSceneRecursive(np->scene_);
        np->children_.push_back(std::move(owned));
    } else {
        g.parent_ = nullptr;
        // An object that becomes a root stays in its own scene; one without a scene goes where new
        // objects are created.
        Scene* s = g.scene_ ? g.scene_ : &EngineParts::scenes().TargetForCreate();
        g.SetSceneRecursive(s);
        s->roots_.push_back(std::move(owned));
    }
    // Only position and rotation are restored. The local scale is kept, so the world scale follows
    // the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    } else {
        // The local values are unchanged but the world pose may not be, so the version must still
        // move.
        Touch();
    }
    g.RefreshActiveInHierarchy();
    // Parent first, then children. Indexes rather than iterators, because a hook may add
    // components or children and reallocate the lists.
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        for (size_t i = 0; i < o.components_.size(); ++i)
            o.components_[i]->OnTransformParentChanged();
        for (size_t i = 0; i < o.children_.size(); ++i)
            notify(*o.children_[i]);
    };
    notify(g);
    if (g.IsLive()) {
        if (wasLive && wasActive && !g.activeInHierarchy_)
            EngineParts::lifecycle().DisableSubtree(g);
        else if ((!wasLive || !wasActive) && g.activeInHierarchy_)
            EngineParts::lifecycle().Wake(g);
    }
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject().children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[static_cast<size_t>(index)]->transform();
}

// Takes the first child of a matching name at each level and never goes back to try a namesake. An
// empty path gives this transform, and a trailing slash is ignored: "a/" finds "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : cur->gameObject().children())
            if (ch->name() == part) {
                next = &ch->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

namespace {
// Position of `g` in its owner's list, or -1 while no list holds it (a scene being unloaded).
int IndexIn(const std::vector<std::unique_ptr<GameObject>>& list, const GameObject& g) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &g) return static_cast<int>(i);
    return -1;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    GameObject& g = gameObject();
    // An object that no list holds also reports 0.
    return std::max(IndexIn(*g.OwnerList(), g), 0);
}

void Transform::SetSiblingIndex(int index) {
    GameObject& g = gameObject();
    std::vector<std::unique_ptr<GameObject>>* list = g.OwnerList();
    const int cur = IndexIn(*list, g);
    if (cur < 0) return;
    // The index is the place in the finished list: moving A to 2 in A B C D gives B C A D. After
    // the erase the list is one shorter, so the clamped maximum inserts at its end.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (cur == index) return;
    std::unique_ptr<GameObject> owned = std::move((*list)[static_cast<size_t>(cur)]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(owned));
    Touch();
}

void Transform::SetAsLastSibling() {
    // Far beyond any real list; the clamp brings it down to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// True at any depth, and for the transform itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

}  // namespace tw
