#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tw {

// Position, rotation (degrees about z) and scale of an object relative to its parent.
// The hierarchy itself is owned by GameObject; Transform is its spatial view.
class Transform : public Component {
public:
    Vec2 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec2 localScale() const { return localScale_; }
    void SetLocalPosition(Vec2 p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Touch();
    }
    void SetLocalScale(Vec2 s) {
        localScale_ = s;
        Touch();
    }

    Vec2 position() const;
    float rotation() const;
    Vec2 lossyScale() const;
    void SetPosition(Vec2 world);
    void SetRotation(float worldDegrees);
    void Translate(Vec2 delta) { SetPosition(position() + delta); }

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;

    Transform* parent() const;
    // Keeps the world pose by default, like a drag in an editor's hierarchy.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;

    // Counts every change made to this transform; mirrors (physics bodies) compare it to spot
    // edits.
    uint32_t version() const { return version_; }

protected:
    void Touch() { ++version_; }

private:
    Vec2 localPosition_{};
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    uint32_t version_ = 0;
};

}  // namespace tw
