/*
 * Converts the settings that shape a run to name and value pairs and back, so that a replay starts
 * under the same conditions. The writer and the reader must agree on names and formats: a name
 * added to one has to be added to the other, because the reader rejects what it does not know. A
 * separate helper tests a folder for entries.
 */
#include "app/RecordedSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

std::vector<std::pair<std::string, std::string>> RecordedSettings(const AppOptions& o,
                                                                  int screenWidth,
                                                                  int screenHeight) {
    std::vector<std::pair<std::string, std::string>> out;
    // The still variant wins over plain on, so one word carries both flags; the reader splits it
    // again.
    out.emplace_back("autofight", o.autofightStill ? "still" : o.autofight ? "on" : "off");
    out.emplace_back("dev", o.dev ? "on" : "off");
    // The pilot's input is in the recording; a replay counts the matches and ends where it ended.
    if (o.autoplay) out.emplace_back("autoplay", std::to_string(*o.autoplay));
    // Empty settings are left out, and on replay the options then keep what they held.
    if (!o.popup.empty()) out.emplace_back("popup", o.popup);
    if (!o.adsConfig.empty()) out.emplace_back("ads-config", o.adsConfig);
    if (!o.remoteConfig.empty()) out.emplace_back("remote-config", o.remoteConfig);
    out.emplace_back("size", std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
    char insets[128];
    // Nine significant digits bring a float back bit for bit; six would not.
    std::snprintf(insets, sizeof insets, "%.9g,%.9g,%.9g,%.9g", o.insets[0], o.insets[1],
                  o.insets[2], o.insets[3]);
    out.emplace_back("insets", insets);
    return out;
}

// Stops at the first bad value, with the settings before it already written to o, so do not use o
// after a non-empty result.
std::string ApplyRecordedSettings(const tw::RunRecording& run, AppOptions& o) {
    for (const auto& [name, value] : run.options) {
        if (name == "autofight") {
            if (value != "off" && value != "on" && value != "still")
                return "the recording's autofight is '" + value + "', not off, on or still";
            o.autofight = value != "off";
            o.autofightStill = value == "still";
        } else if (name == "dev") {
            if (value != "off" && value != "on")
                return "the recording's dev is '" + value + "', not off or on";
            o.dev = value == "on";
        } else if (name == "autoplay") {
            int n = 0;
            char tail = 0;
            // The %c catches trailing text: "3" converts one item and passes, "3x" converts two
            // and is refused. The size and insets use the same check.
            if (std::sscanf(value.c_str(), "%d%c", &n, &tail) != 1 || n < 1)
                return "the recording's autoplay is '" + value + "', not a number of matches";
            o.autoplay = n;
        } else if (name == "popup") {
            o.popup = value;
        } else if (name == "ads-config") {
            o.adsConfig = value;
        } else if (name == "remote-config") {
            o.remoteConfig = value;
        } else if (name == "size") {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 ||
                w > 16384 || h > 16384)
                return "the recording's size is '" + value + "', not WIDTHxHEIGHT";
            o.width = w;
            o.height = h;
        } else if (name == "insets") {
            float in[4];
            char tail = 0;
            if (std::sscanf(value.c_str(), "%f,%f,%f,%f%c", &in[0], &in[1], &in[2], &in[3],
                            &tail) != 4)
                return "the recording's insets are '" + value + "', not L,R,T,B";
            std::copy(in, in + 4, o.insets);
        } else {
            // Played without it, the run would go another way.
            return "the recording has the setting '" + name + "', which this build does not know";
        }
    }
    return {};
}

bool IsEmptyFolder(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return true;
    // A plain file gives false; a folder whose iterator starts at the end has no entries.
    return std::filesystem::is_directory(dir, ec) &&
           std::filesystem::directory_iterator(dir, ec) == std::filesystem::directory_iterator();
}
