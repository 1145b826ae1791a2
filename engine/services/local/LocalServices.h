#pragma once
#include <functional>
#include <string>

#include "engine/time/DateTime.h"

namespace tw {

class Engine;

struct LocalServicesSettings {
    // The user's data folder: analytics.jsonl is written there. Empty: analytics in memory only.
    std::string dataDir;
    // --ads-config FILE: fill, delays and failures per ad unit. Empty: every unit fills after
    // half a second.
    std::string adsConfigPath;
    // What the local ad network's house ads say unless the ads config gives a unit its own
    // message (the app's voice: the engine knows no app). Empty: a plain line of the network's.
    std::string houseMessage;
    // --remote-config FILE|URL. Empty: the server has no values (defaults answer).
    std::string remoteConfigSource;
    // Store products' prices; empty: default prices in dollars.
    std::string storeCataloguePath;
    // The device's clock: analytics lines are stamped with it and the push token is made from
    // the first reading that asks for one, so a replayed run writes what its recording did.
    // Empty: the OS clock stamps the lines and the token is random.
    std::function<DateTime()> deviceTime;
};

// Installs the desktop and test implementations of every platform service into the engine (a
// tw::Services system); replaces services installed before.
void InstallLocalServices(Engine& engine, const LocalServicesSettings& settings);

}  // namespace tw
