#include "engine/platform/TextFile.h"

#include <SDL.h>

namespace tw {

namespace {
// SDL's file streams read plain files on desktop and, by a relative path, the assets packed in
// the APK on Android: every shipped file goes through here.
SDL_RWops* Open(const std::filesystem::path& path) {
    // A folder opens as a stream here and fails only at the first read, and a missing file would
    // leave SDL's error text behind: the file system answers first. Only the APK's assets, named
    // by relative paths on Android, are not on it.
#ifdef __ANDROID__
    const bool maybeAsset = path.is_relative();
#else
    const bool maybeAsset = false;
#endif
    std::error_code ec;
    if (!maybeAsset && !std::filesystem::is_regular_file(path, ec)) return nullptr;
    return SDL_RWFromFile(path.string().c_str(), "rb");
}
}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    SDL_RWops* rw = Open(path);
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw);
    std::string text;
    // Reserved only for a believable size: a folder that SDL opened (on the phone a relative path
    // is tried in the app's storage before the APK) reports an absurd one, and its first read
    // fails below.
    constexpr Sint64 kLargestShippedFile = Sint64{64} << 20;
    if (size > 0 && size <= kLargestShippedFile) text.reserve(static_cast<size_t>(size));
    char chunk[16 * 1024];
    size_t n = 0;
    while ((n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0)
        text.append(chunk, n);
    SDL_RWclose(rw);
    // SDL reads an error and the end of the file alike; a stream that knew its size and came
    // short was cut by an error.
    if (size >= 0 && static_cast<Sint64>(text.size()) < size) return false;
    out = std::move(text);
    return true;
}

bool CanOpenFile(const std::filesystem::path& path) {
    SDL_RWops* rw = Open(path);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace tw
