#include "game/data/AssetPaths.h"

#include <cstdlib>

std::filesystem::path AssetDir() {
    if (const char* dir = std::getenv("TW_ASSET_DIR"); dir && *dir) return dir;
#ifdef TW_DEFAULT_ASSET_DIR
    return TW_DEFAULT_ASSET_DIR;
#else
    return "assets";
#endif
}
