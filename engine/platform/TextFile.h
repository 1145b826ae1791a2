#pragma once
#include <filesystem>
#include <string>

namespace tw {

// The whole content of a file, byte for byte; false (and `out` empty) when it cannot be opened
// or a read fails part way. On Android a relative path names an asset inside the APK.
// Every shipped file (tables, fonts, the store catalogue, the certificate bundle) is read
// through it; the player's data stays with the file system.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

// True when ReadTextFile could open the file: asks the same streams, so an APK asset counts.
bool CanOpenFile(const std::filesystem::path& path);

}  // namespace tw
