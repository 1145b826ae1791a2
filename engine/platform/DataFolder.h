#pragma once
#include <filesystem>
#include <string>

namespace tw {

// What the platform says about where an app may keep its files.
struct DataFolderSources {
    std::string androidInternalStorage;  // the app's own files folder on Android; empty elsewhere
    std::string xdgDataHome;             // $XDG_DATA_HOME
    std::string home;                    // $HOME
};

// The sources of the platform the game runs on.
DataFolderSources PlatformDataFolderSources();

// The player's data folder: the app's internal storage on Android (it is the app's own already),
// else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, else "<app>-data" in the working folder.
std::filesystem::path DataFolderFrom(const DataFolderSources& sources, const std::string& app);

inline std::filesystem::path PlayerDataFolder(const std::string& app) {
    return DataFolderFrom(PlatformDataFolderSources(), app);
}

}  // namespace tw
