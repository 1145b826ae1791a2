/*
 * Counts app events and sums their values in memory, and writes them to the log. Initialize only
 * asks for the start; the next BeginFrame makes the service ready and runs the waiting callbacks.
 * Events and activations before that frame are dropped, not queued.
 */
#include "engine/services/local/LocalSocialAppEvents.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace tw {

void LocalSocialAppEvents::Initialize(std::function<void()> onInitialized) {
    if (onInitialized) waiting_.push_back(std::move(onInitialized));
    // Asked again once ready, only the callback is queued; it still waits for the next BeginFrame.
    if (!initialized_) initializing_ = true;
}

void LocalSocialAppEvents::BeginFrame() {
    if (initializing_) {
        initializing_ = false;
        initialized_ = true;
        Log::Info("App events: initialized");
    }
    if (!initialized_ || waiting_.empty()) return;
    // Taken out first: a callback that calls Initialize again adds to a fresh list and is run next
    // frame, leaving this loop undisturbed.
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

void LocalSocialAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum) {
    if (!initialized_) {
        Log::Warning("App events: " + std::string(name) + " before initialization is dropped");
        return;
    }
    auto& count = counts_[std::string(name)];
    ++count;
    std::string line = "App events: " + std::string(name);
    // An event without a value is counted but adds no sum. Values 1 and 2.5 and one event without
    // a value give a count of 3 and a sum of 3.5.
    if (valueToSum) {
        sums_[std::string(name)] += *valueToSum;
        line += " (value " + nlohmann::json(*valueToSum).dump() + ")";
    }
    Log::Info(line);
}

int LocalSocialAppEvents::EventCount(std::string_view name) const {
    // Uses find because operator[] would add an entry for a name that was only asked about.
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

double LocalSocialAppEvents::ValueSum(std::string_view name) const {
    auto it = sums_.find(name);
    return it == sums_.end() ? 0 : it->second;
}

}  // namespace tw
