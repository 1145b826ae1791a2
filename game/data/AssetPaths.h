#pragma once
#include <filesystem>

// The folder the game's assets (tables, fonts, the store catalogue, the certificate bundle) are
// read from: the engine's AssetFolder() ($TW_ASSET_DIR, the build tree's assets, or the APK's on
// Android). Read files under it with tw::ReadTextFile, never straight from the file system.
std::filesystem::path AssetDir();
