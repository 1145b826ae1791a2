#pragma once
#include <filesystem>
#include <string>

namespace tw {

// The whole content of a file, byte for byte; false (and `out` empty) when it cannot be opened
// or a read fails part way. On Android a relative path names an asset inside the APK.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace tw
