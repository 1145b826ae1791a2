#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace tw {

// A small number per system type, handed out on first use, so a system is found by indexing
// instead of asking every installed one whether it is of the type.
size_t NextSystemSlot();
template <class T>
size_t SystemSlotOf() {
    static const size_t slot = NextSystemSlot();
    return slot;
}

// The engine's installed systems: in installation order for the frame's phases, and one per type
// for lookup. A system is found by the type it was added as.
class SystemSet {
public:
    SystemSet();
    ~SystemSet();
    SystemSet(const SystemSet&) = delete;
    SystemSet& operator=(const SystemSet&) = delete;

    // Throws std::logic_error when a system of the type is already installed: replace it with
    // Remove first.
    template <class T>
    T& Add(std::unique_ptr<T> system) {
        T& ref = *system;
        Insert(SystemSlotOf<T>(), std::move(system));
        return ref;
    }
    template <class T>
    T* Find() const {
        return static_cast<T*>(AtSlot(SystemSlotOf<T>()));
    }
    template <class T>
    bool Remove() {
        return Erase(SystemSlotOf<T>());
    }
    void Clear();

    // Each phase hook on every system, in installation order. A hook may install or remove
    // systems; those added run from the next phase on.
    void BeginFrame();
    void AfterInput();
    void FixedStep(float dt);
    void Render();
    void EndFrame();
    void SceneUnloading(Scene& scene);
    void SceneLoaded(Scene& scene);
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    // HashState of every system, in installation order.
    uint64_t StateHash() const;

private:
    void Insert(size_t slot, std::unique_ptr<EngineSystem> system);
    EngineSystem* AtSlot(size_t slot) const {
        return slot < bySlot_.size() ? bySlot_[slot] : nullptr;
    }
    bool Erase(size_t slot);
    template <class Hook>
    void Each(const Hook& hook);

    std::vector<std::unique_ptr<EngineSystem>> ordered_;
    std::vector<EngineSystem*> bySlot_;  // indexed by SystemSlotOf<T>()
};

}  // namespace tw
