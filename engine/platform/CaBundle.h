#pragma once
#include <filesystem>
#include <string>

namespace tw {

// Where the game ships its TLS certificate bundle inside the asset folder: Debian's copy of
// Mozilla's CA list, copied in by the build. Android has no CA file libcurl can read.
inline constexpr const char* kShippedCaBundle = "certs/ca-certificates.crt";

// The PEM text of the bundle at `path`, read through ReadTextFile, for HttpSettings::caBundlePem.
// Empty when the file is missing or holds no certificate; libcurl then falls back to the system's
// bundle, which only a desktop has, and a log line says so.
std::string ReadCaBundle(const std::filesystem::path& path);

}  // namespace tw
