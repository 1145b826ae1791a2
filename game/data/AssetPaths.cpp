#include "game/data/AssetPaths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

std::filesystem::path AssetDir() {
    if (const char* dir = std::getenv("TW_ASSET_DIR"); dir && *dir) return dir;
#ifdef TW_DEFAULT_ASSET_DIR
    return TW_DEFAULT_ASSET_DIR;
#else
    return "assets";
#endif
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(text).str();
    return true;
}
