#include "engine/core/TimeScaleRequests.h"

#include <algorithm>

namespace tw {

namespace {
float NotNegative(float scale) {
    return scale < 0 ? 0 : scale;
}
}  // namespace

TimeScaleRequests::TimeScaleRequests() {
    // Several fighters' hit windows, a pause and an ad at once; keys such as a fighter's own
    // "hit window <address>" are longer than a string holds without allocating.
    constexpr size_t kSlotsAhead = 8, kKeyRoom = 48;
    slots_.resize(kSlotsAhead);
    for (Slot& s : slots_)
        s.key.reserve(kKeyRoom);
}

TimeScaleRequests::Slot* TimeScaleRequests::Find(std::string_view key) {
    for (Slot& s : slots_)
        if (s.active && s.key == key) return &s;
    return nullptr;
}

const TimeScaleRequests::Slot* TimeScaleRequests::Find(std::string_view key) const {
    for (const Slot& s : slots_)
        if (s.active && s.key == key) return &s;
    return nullptr;
}

void TimeScaleRequests::Request(std::string_view key, float scale) {
    if (Slot* s = Find(key)) {
        s->scale = NotNegative(scale);
        return;
    }
    // A free slot with room for the key, else any free slot, else a new one.
    Slot* free = nullptr;
    for (Slot& s : slots_) {
        if (s.active) continue;
        if (s.key.capacity() >= key.size()) {
            free = &s;
            break;
        }
        if (!free) free = &s;
    }
    if (!free) free = &slots_.emplace_back();
    free->key.assign(key);
    free->scale = NotNegative(scale);
    free->active = true;
    ++active_;
}

void TimeScaleRequests::End(std::string_view key) {
    if (Slot* s = Find(key)) {
        s->active = false;
        --active_;
    }
}

bool TimeScaleRequests::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void TimeScaleRequests::SetBase(float scale) {
    base_ = NotNegative(scale);
}

float TimeScaleRequests::Scale() const {
    float scale = base_;
    for (const Slot& s : slots_)
        if (s.active) scale = std::min(scale, s.scale);
    return scale;
}

}  // namespace tw
