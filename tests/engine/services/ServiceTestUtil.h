/*
 * Points the local services at a test app's data directory and writes the files that tests feed
 * them.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/local/LocalServices.h"
#include "engine/testing/TestApp.h"

namespace tw::testutil {

inline void WriteFile(const std::string& path, const std::string& text) {
    // Replaces any old content, with no newline translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline LocalServicesSettings SettingsFor(TestApp& app) {
    LocalServicesSettings s;
    s.dataDir = app.dataDir();
    return s;
}

}  // namespace tw::testutil
