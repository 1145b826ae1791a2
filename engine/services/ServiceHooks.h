#pragma once

namespace tw {

// Frame hooks a service implementation may need; the Services holder forwards the engine's.
class ServiceHooks {
public:
    virtual ~ServiceHooks() = default;
    virtual void BeginFrame() {}  // phase 1, before work posted from other threads runs
    virtual void EndFrame() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace tw
