#include "engine/services/Services.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/local/LocalServices.h"

namespace tw {

Services::~Services() {
    // The store and the ad network hold the overlay; the network's worker may still call back:
    // take them down before the rest.
    hooks_.clear();
    store_.reset();
    ads_.reset();
}

Services* Services::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<Services>() : nullptr;
}

Services& Services::Get() {
    Engine& e = Engine::Get();
    Services* s = e.GetSystem<Services>();
    if (!s || !s->complete()) {
        InstallLocalServices(e, {});
        s = e.GetSystem<Services>();
    }
    return *s;
}

void Services::Unhook(ServiceHooks* h) {
    if (h) std::erase(hooks_, h);
}

void Services::BeginFrame() {
    // By index: a hook may install services (and so grow the list).
    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i]->BeginFrame();
}

void Services::EndFrame() {
    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i]->EndFrame();
}

void Services::OnApplicationPause(bool paused) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i]->OnApplicationPause(paused);
}

}  // namespace tw
