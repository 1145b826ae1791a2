#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command line of the tumbleweld executable.
struct AppOptions {
    bool help = false;
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool sandbox = false;
    bool gallery = false;
    std::string popup;  // a popup label to open over the menu
    // Headless only: frames unpaced, every clock 1/60 s per frame.
    bool fast = false;
    // Start-up goes straight to a match that a built-in pilot plays (standing still with
    // autofightStill).
    bool autofight = false;
    bool autofightStill = false;
    // Matches the built-in autoplay pilot plays from the start-up scene through the menus.
    std::optional<int> autoplay;
    // --autoplay-report FILE: the pilot also writes each match and the summary there as JSON lines.
    std::string autoplayReport;
    std::string screenshot;
    // The window's size in points, or the offscreen frame's in pixels; 0 keeps the default.
    int width = 0, height = 0;
    // Pixels a phone's cut-outs take at the left, right, top and bottom (plays a notch).
    float insets[4] = {0, 0, 0, 0};
    std::string checkTables;
    std::string dataServer;
    std::string adsConfig;
    std::string remoteConfig;
    bool dev = false;
    // --record FILE: the run's seed, clocks, input and settings are written there as it goes.
    std::string recordPath;
    // --replay FILE: plays a recorded run again headless into an empty --data-dir.
    std::string replayPath;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();
// The player's data folder the platform offers: the app's own storage on a phone, else
// $XDG_DATA_HOME/tumbleweld, else ~/.local/share/tumbleweld.
std::string DefaultDataDir();
