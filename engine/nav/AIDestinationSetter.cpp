#include "engine/nav/AIDestinationSetter.h"

#include "engine/core/GameObject.h"
#include "engine/nav/AIPath.h"

namespace tw {

void AIDestinationSetter::Awake() {
    ai_ = Ref<AIPath>(GetComponent<AIPath>());
}

void AIDestinationSetter::Apply() {
    Transform* t = target.Get();
    if (!t) return;
    if (!ai_) ai_ = Ref<AIPath>(GetComponent<AIPath>());
    if (AIPath* ai = ai_.Get()) ai->SetDestination(t->position());
}

void AIDestinationSetter::Update() {
    Apply();
}
// Also before the agent's own step, so a target set this frame counts at once.
void AIDestinationSetter::FixedUpdate() {
    Apply();
}

}  // namespace tw
