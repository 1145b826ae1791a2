#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tw {

class AIPath;

// Keeps the AIPath on its object heading for `target` (nothing happens while it is empty).
class AIDestinationSetter : public Behaviour {
public:
    Ref<Transform> target;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Apply();
    Ref<AIPath> ai_;
};

}  // namespace tw
