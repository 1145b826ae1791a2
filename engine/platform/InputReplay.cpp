/*
 * Detects a replay by the presence of a RunReplayer system; without an engine, false.
 */
#include "engine/platform/InputReplay.h"

#include "engine/core/Engine.h"
#include "engine/platform/RunReplayer.h"

namespace tw {

bool InputReplay::IsReplaying() {
    Engine* engine = Engine::Current();
    return engine && engine->GetSystem<RunReplayer>() != nullptr;
}

}  // namespace tw
