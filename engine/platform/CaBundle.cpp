/*
 * Loads the PEM text that TLS peers are checked against, and hands it on only when a certificate
 * header occurs in it.
 */
#include "engine/platform/CaBundle.h"

#include "engine/core/Log.h"
#include "engine/platform/TextFile.h"

namespace tw {

std::string ReadCaBundle(const std::filesystem::path& path) {
    std::string pem;
    const bool read = ReadTextFile(path, pem);
    // The marker is searched for in the whole text, so a bundle that opens with comment lines
    // still passes.
    if (read && pem.find("-----BEGIN CERTIFICATE-----") != std::string::npos) {
        Log::Info("TLS certificates from the shipped bundle: " + path.string());
        return pem;
    }
    const std::string why = read ? " holds no certificate" : " is missing";
#ifdef __ANDROID__
    Log::Error("Shipped certificate bundle " + path.string() + why + "; TLS connections will fail");
#else
    Log::Warning("Shipped certificate bundle " + path.string() + why +
                 "; TLS uses the system's certificates");
#endif
    return {};
}

}  // namespace tw
