/*
 * Passes a component's enable switch and routine calls on to the running engine's lifecycle and
 * routine scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"

namespace tw {

Component::~Component() {
    // Without a running engine, lifecycle() throws, and an exception leaving a destructor would
    // end the program.
    if (EngineParts::running()) EngineParts::lifecycle().Forget(*this);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* g = gameObject_;
    // On an object that is not live, or is inactive in the hierarchy, only the flag changes and no
    // lifecycle call is made.
    if (!g || !g->IsLive() || !g->activeInHierarchy()) return;
    Lifecycle& life = EngineParts::lifecycle();
    if (value) {
        life.ComponentAwake(*this);
        life.ComponentEnable(*this);
    } else {
        life.ComponentDisable(*this, false);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return live_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return EngineParts::routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    EngineParts::routines().Stop(*this, handle);
}
void Component::StopAllRoutines() {
    EngineParts::routines().StopAllOf(*this);
}

}  // namespace tw
