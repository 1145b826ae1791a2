#pragma once
#include <string>

namespace tw {

class Engine;

struct LocalServicesSettings {
    // The user's data folder: analytics.jsonl is written there. Empty: analytics in memory only.
    std::string dataDir;
    // --ads-config FILE: fill, delays and failures per ad unit. Empty: every unit fills after
    // half a second.
    std::string adsConfigPath;
    // --remote-config FILE|URL. Empty: the server has no values (defaults answer).
    std::string remoteConfigSource;
    // Store products' prices; empty: default prices in dollars.
    std::string storeCataloguePath;
};

// Installs the desktop and test implementations of every platform service into the engine (a
// tw::Services system); replaces services installed before.
void InstallLocalServices(Engine& engine, const LocalServicesSettings& settings);

}  // namespace tw
