/*
 * Chooses the folder for the player's files in two steps: one function gathers what the platform
 * reports, the other decides from those values alone, first non-empty one first.
 */
#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace tw {

namespace {
std::string Env(const char* name) {
    // An unset variable comes back as null, which a string can't be built from; unset and empty
    // therefore count alike.
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

DataFolderSources PlatformDataFolderSources() {
    DataFolderSources s;
#ifdef __ANDROID__
    // SDL asks the activity for Context.getFilesDir(): private to the app, kept across updates.
    if (const char* p = SDL_AndroidGetInternalStoragePath()) s.androidInternalStorage = p;
#endif
    s.xdgDataHome = Env("XDG_DATA_HOME");
    s.home = Env("HOME");
    return s;
}

std::filesystem::path DataFolderFrom(const DataFolderSources& sources, const std::string& app) {
    if (!sources.androidInternalStorage.empty()) return sources.androidInternalStorage;
    if (!sources.xdgDataHome.empty()) return std::filesystem::path(sources.xdgDataHome) / app;
    if (!sources.home.empty()) return std::filesystem::path(sources.home) / ".local/share" / app;
    return app + "-data";
}

}  // namespace tw
