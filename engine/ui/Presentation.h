#pragma once
#include <string>

namespace tw {

class Engine;

enum class PresentationMode {
    Window,     // an SDL window with input
    Offscreen,  // SDL software rendering into memory (screenshots, no window)
    Null        // no pixels; draw calls are still counted
};

struct PresentationSettings {
    PresentationMode mode = PresentationMode::Window;
    int width = 1280, height = 720;  // window size in points, or the offscreen size in pixels
    bool vsync = true;
    std::string title = "Tumbleweld";
    std::string screenshotPath;  // saved by FinishPresentation when set
};

// Installs the presentation systems: the render system with the chosen backend, the window's
// event system (window mode) and the UI event system. False when the window or renderer could
// not be made (nothing is installed then).
bool InstallPresentation(Engine& engine, const PresentationSettings& settings);
// After the frame loop: saves the screenshot the settings ask for. False when it failed.
bool FinishPresentation(Engine& engine, const PresentationSettings& settings);

}  // namespace tw
