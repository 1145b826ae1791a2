/*
 * Keeps the installed engine systems and passes frame, scene and application hooks on to them in
 * installation order. The ordered list owns the systems, while the slot table holds plain pointers
 * for lookup, so Insert, Erase and Clear must change both together.
 */
#include "engine/core/SystemSet.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace tw {

size_t NextSystemSlot() {
    // Atomic, so two threads asking at once still get different slots; numbers start at 0 and are
    // not reused.
    static std::atomic<size_t> next{0};
    return next++;
}

SystemSet::SystemSet() = default;
SystemSet::~SystemSet() = default;

void SystemSet::Insert(size_t slot, std::unique_ptr<EngineSystem> system) {
    // Checked before either list changes, so a refused system leaves the set as it was.
    if (AtSlot(slot)) throw std::logic_error("a system of this type is already installed");
    // Gaps are filled with null: slot 5 in a table of 2 grows it to 6 and leaves slots 2 to 4
    // empty.
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = system.get();
    ordered_.push_back(std::move(system));
}

bool SystemSet::Erase(size_t slot) {
    EngineSystem* s = AtSlot(slot);
    if (!s) return false;
    // Cleared before the owner is erased, so the lookup holds no dangling pointer while the
    // destructor runs.
    bySlot_[slot] = nullptr;
    auto it = std::find_if(ordered_.begin(), ordered_.end(), [&](auto& p) { return p.get() == s; });
    if (it != ordered_.end()) ordered_.erase(it);
    return true;
}

void SystemSet::Clear() {
    // In installation order; each is out of the lookup before it goes, so a system's destructor
    // never finds one already destroyed.
    while (!ordered_.empty()) {
        std::unique_ptr<EngineSystem> gone = std::move(ordered_.front());
        ordered_.erase(ordered_.begin());
        std::replace(bySlot_.begin(), bySlot_.end(), gone.get(),
                     static_cast<EngineSystem*>(nullptr));
    }
}

template <class Hook>
void SystemSet::Each(const Hook& hook) {
    // By index: a hook may install a system (it joins at the end).
    for (size_t i = 0; i < ordered_.size(); ++i)
        hook(*ordered_[i]);
}

void SystemSet::BeginFrame() {
    // Each reads the list's size on every pass, so a system installed by one of these hooks still
    // gets the call this frame.
    Each([](EngineSystem& s) { s.BeginFrame(); });
}
void SystemSet::AfterInput() {
    Each([](EngineSystem& s) { s.AfterInput(); });
}
void SystemSet::FixedStep(float dt) {
    Each([dt](EngineSystem& s) { s.FixedStep(dt); });
}
void SystemSet::Render() {
    Each([](EngineSystem& s) { s.Render(); });
}
uint64_t SystemSet::StateHash() const {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a's offset basis
    for (const auto& s : ordered_)
        if (s) s->HashState(hash);
    return hash;
}
void SystemSet::EndFrame() {
    Each([](EngineSystem& s) { s.EndFrame(); });
}
void SystemSet::SceneUnloading(Scene& scene) {
    // Capturing by reference is enough, as Each has made every call before it returns.
    Each([&scene](EngineSystem& s) { s.OnSceneUnloading(scene); });
}
void SystemSet::SceneLoaded(Scene& scene) {
    Each([&scene](EngineSystem& s) { s.OnSceneLoaded(scene); });
}
void SystemSet::ApplicationPause(bool paused) {
    Each([paused](EngineSystem& s) { s.OnApplicationPause(paused); });
}

void SystemSet::ApplicationFocus(bool focused) {
    Each([focused](EngineSystem& s) { s.OnApplicationFocus(focused); });
}

}  // namespace tw
