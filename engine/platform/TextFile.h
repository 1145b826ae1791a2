#pragma once
#include <filesystem>
#include <string>

namespace tw {

// The whole content of a file, byte for byte; false (and `out` empty) when it cannot be opened
// or a read fails part way.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace tw
