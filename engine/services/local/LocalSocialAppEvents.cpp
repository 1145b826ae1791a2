/*
 * Counts and logs social app events in memory, behind a two-step start. Initialize only marks the
 * start as pending; the next BeginFrame completes it and runs the waiting callbacks. Until then
 * activations and events leave just a warning, with no count changed. Nothing is locked, so calls
 * must not overlap across threads.
 */
#include "engine/services/local/LocalSocialAppEvents.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace tw {

void LocalSocialAppEvents::Initialize(std::function<void()> onInitialized) {
    // A callback given after initialization also waits for the next BeginFrame; it is not run from
    // inside this call.
    if (onInitialized) waiting_.push_back(std::move(onInitialized));
    if (!initialized_) initializing_ = true;
}

void LocalSocialAppEvents::BeginFrame() {
    if (initializing_) {
        initializing_ = false;
        initialized_ = true;
        Log::Info("App events: initialized");
    }
    if (!initialized_ || waiting_.empty()) return;
    // The list is moved out first because a callback may call Initialize again: its push_back
    // would otherwise invalidate this loop. Such a callback runs next frame.
    auto callbacks = std::move(waiting_);
    waiting_.clear();
    for (auto& c : callbacks)
        c();
}

void LocalSocialAppEvents::ActivateApp() {
    if (!initialized_) {
        Log::Warning("App events: activation before initialization is dropped");
        return;
    }
    ++activations_;
    Log::Info("App events: app activated");
}

namespace {

// The value of a count or sum of map: found without a key copy, made the first time only.
template <class Map>
typename Map::mapped_type& Entry(Map& map, std::string_view name) {
    auto it = map.find(name);
    if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
    return it->second;
}

// Appends `value` as the JSON library writes a floating-point number ("1.0", "-0.0", "2.5").
void AppendJsonNumber(std::string& out, double value) {
    // Whole numbers, the usual sums, are written here without building a document.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        // The sign is written separately because the cast loses that of -0.0. For -3.0 this gives
        // "-", then "3", then ".0".
        if (std::signbit(value)) out += '-';
        char digits[24];
        const auto done =
            std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(std::fabs(value)));
        out.append(digits, done.ptr);
        out += ".0";
        return;
    }
    // Fractions, magnitudes from 1e15 up and non-finite values come here; the library writes NaN
    // and infinities as null.
    out += nlohmann::json(value).dump();
}

}  // namespace

void LocalSocialAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum) {
    if (!initialized_) {
        Log::Warning("App events: " + std::string(name) + " before initialization is dropped");
        return;
    }
    ++Entry(counts_, name);
    line_.clear();
    line_ += "App events: ";
    line_ += name;
    if (valueToSum) {
        // Events without a value get no entry here, so ValueSum gives 0 for them while EventCount
        // still counts them.
        Entry(sums_, name) += *valueToSum;
        line_ += " (value ";
        AppendJsonNumber(line_, *valueToSum);
        line_ += ')';
    }
    Log::Info(line_);
}

int LocalSocialAppEvents::EventCount(std::string_view name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

double LocalSocialAppEvents::ValueSum(std::string_view name) const {
    auto it = sums_.find(name);
    return it == sums_.end() ? 0 : it->second;
}

}  // namespace tw
