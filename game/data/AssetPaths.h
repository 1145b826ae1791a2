#pragma once
#include <filesystem>

// The folder the game's assets (tables, fonts) are read from: $TW_ASSET_DIR when set, else the
// build tree's asset folder compiled in as TW_DEFAULT_ASSET_DIR, else "assets" beside the working
// directory.
std::filesystem::path AssetDir();
