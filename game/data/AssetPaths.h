#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The folder the game's assets (tables, fonts) are read from: $TW_ASSET_DIR when set, else the
// build tree's asset folder compiled in as TW_DEFAULT_ASSET_DIR, else "assets" beside the working
// directory.
std::filesystem::path AssetDir();

// The whole content of a file; false (and `out` empty) when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);
