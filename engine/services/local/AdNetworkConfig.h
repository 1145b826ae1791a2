#pragma once
#include <map>
#include <string>

#include "engine/services/AdTypes.h"

namespace tw {

// How the local ad network treats one ad unit.
struct AdUnitBehaviour {
    bool fill = true;
    // Requests that fail before the unit fills (when fill is true).
    int failures = 0;
    // Seconds of engine time (unscaled) a request takes to load or to fail.
    double loadDelay = 0.5;
    AdError error{3, "No fill"};
    // Rewarded: seconds the video must run before the reward is earned.
    double rewardSeconds = 5;
    // Interstitial: seconds before the close button works.
    double closeAfter = 0;
    AdReward reward{"reward", 1};
    // What the unit's house ad says: the banner's line and the full-screen ad's text. Empty: the
    // network's own plain line.
    std::string message;
};

// Fill, delays and failures per ad unit id, read from a JSON file such as
//   {"default": {"delay": 0.5},
//    "units": {"unit-a": {"fill": false, "code": 3, "error": "No fill"},
//              "unit-b": {"delay": 2, "failures": 1},
//              "unit-c": {"rewardSeconds": 3, "reward": {"type": "gems", "amount": 2}},
//              "unit-d": {"closeAfter": 2},
//              "unit-e": {"message": "Our new level pack is out"}}}
// A unit's entry overrides the defaults field by field.
struct AdNetworkConfig {
    AdUnitBehaviour defaults;
    std::map<std::string, AdUnitBehaviour, std::less<>> units;

    const AdUnitBehaviour& For(const std::string& unitId) const;

    // False with a message when the text is not such a config; `out` is then unchanged. The
    // file's defaults are read over `base`.
    static bool Parse(const std::string& text, AdNetworkConfig& out, std::string& error,
                      const AdUnitBehaviour& base = {});
    // Every unit behaves as `base` when path is empty; an unreadable or malformed file is
    // reported and ignored the same way.
    static AdNetworkConfig Load(const std::string& path, const AdUnitBehaviour& base = {});
};

}  // namespace tw
