#include "engine/core/TimeScaleRequests.h"

#include <algorithm>

namespace tw {

namespace {
float NotNegative(float scale) {
    return scale < 0 ? 0 : scale;
}
}  // namespace

void TimeScaleRequests::Request(std::string_view key, float scale) {
    auto it = requests_.find(key);
    if (it == requests_.end())
        requests_.emplace(std::string(key), NotNegative(scale));
    else
        it->second = NotNegative(scale);
}

void TimeScaleRequests::End(std::string_view key) {
    auto it = requests_.find(key);
    if (it != requests_.end()) requests_.erase(it);
}

bool TimeScaleRequests::Has(std::string_view key) const {
    return requests_.find(key) != requests_.end();
}

void TimeScaleRequests::SetBase(float scale) {
    base_ = NotNegative(scale);
}

float TimeScaleRequests::Scale() const {
    float scale = base_;
    for (const auto& [key, asked] : requests_)
        scale = std::min(scale, asked);
    return scale;
}

}  // namespace tw
