/*
 * Hands out registry slots whose generation tells a Ref whether its target still lives. The tables
 * are function-local statics, built on first use, and nothing here locks.
 */
#include "engine/core/Object.h"

namespace tw {

std::vector<ObjectRegistry::Entry>& ObjectRegistry::Entries() {
    static std::vector<Entry> entries(1);  // slot 0 stays unused so {0,0} is always empty
    return entries;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectRegistry::Add(Object* object) {
    auto& e = Entries();
    auto& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(e.size());
        e.emplace_back();
    }
    e[slot].object = object;
    return {slot, e[slot].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
    auto& e = Entries();
    // A stale or repeated removal fails the generation check, so it can't put a slot on the free
    // list twice.
    if (id.slot == 0 || id.slot >= e.size() || e[id.slot].generation != id.generation) return;
    e[id.slot].object = nullptr;
    // A counter that wraps skips 0, which is reserved for empty ids.
    if (++e[id.slot].generation == 0) e[id.slot].generation = 1;
    FreeSlots().push_back(id.slot);
}

size_t ObjectRegistry::LiveCount() {
    size_t n = 0;
    for (auto& entry : Entries())
        if (entry.object) ++n;
    return n;
}

}  // namespace tw
