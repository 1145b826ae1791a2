#include "engine/platform/AssetFolder.h"

#include <cstdlib>

namespace tw {

std::filesystem::path AssetFolder() {
    if (const char* dir = std::getenv("TW_ASSET_DIR"); dir && *dir) return dir;
#if defined(__ANDROID__)
    // The build machine's folder means nothing on the phone; SDL finds the APK's assets by
    // relative path.
    return {};
#elif defined(TW_DEFAULT_ASSET_DIR)
    return TW_DEFAULT_ASSET_DIR;
#else
    return "assets";
#endif
}

}  // namespace tw
