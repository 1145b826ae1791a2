#pragma once
#include <cstdint>
#include <string_view>

// The behaviour, currency and ad events the screens, popups and rewards log, each with one
// parameter: sent through the analytics manager when it runs (a screen built alone, as in the
// gallery, has none, and then nothing is logged).
void LogBehaviour(std::string_view event, std::string_view parameter, int64_t value);
// The same through the new-player funnel, which the manager sends only during a first run.
void LogNewUser(std::string_view event, std::string_view parameter, int64_t value);
