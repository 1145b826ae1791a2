#pragma once
#include <filesystem>

namespace tw {

// The folder the game's shipped files (tables, fonts, the store catalogue, the certificate
// bundle) are read from, always through ReadTextFile: $TW_ASSET_DIR when set, else the build
// tree's asset folder compiled in as TW_DEFAULT_ASSET_DIR, else "assets" beside the working
// directory. On Android it is empty: a relative path there names an asset packed in the APK.
std::filesystem::path AssetFolder();

}  // namespace tw
