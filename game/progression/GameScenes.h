#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "game/data/DataGameManager.h"
#include "game/services/DebugServiceKeys.h"

// The app's first scene: the data manager, the long-lived services and the start bar.
inline constexpr std::string_view kStartupSceneName = "Startup";
inline constexpr std::string_view kLoadingSceneName = "LoadingScene";
inline constexpr std::string_view kMainMenuSceneName = "MainMenu";
inline constexpr std::string_view kMainGameplaySceneName = "MainGameplay";

// How the app starts the game.
struct GameStartSettings {
    // Tables from the data server at `dataServerUrl` instead of the shipped copies.
    bool loadServer = kLoadServerByDefault;
    std::string dataServerUrl{kDefaultDataServerUrl};
    // How long the start-up waits for the data server before it uses the shipped copies.
    float dataServerTimeoutSeconds = kDefaultDataServerTimeoutSeconds;
    // Where the shipped tables and the certificate bundle are; empty: AssetDir().
    std::filesystem::path assetDir;
    // F5, F6 and F7 show ads and buy a gem pack (DebugServiceKeys); the app turns them on with
    // --dev.
    bool developerKeys = kDeveloperKeysByDefault;
    // The scene the start bar opens (a developer's run may go to "LoadingScene" and on to a
    // match).
    std::string firstScene{kMainMenuSceneName};
};
