#pragma once
#include <cstdint>
#include <vector>

// The app's launcher icon, painted in code like the rest of the game's art: the start-up screen's
// tumbling ragdoll in gold on the menus' dusk-to-night gradient, with rounded corners.
namespace LauncherIcon {

// The Android launcher's sizes in pixels for each screen density (48 dp).
struct Density {
    const char* name;  // mipmap-<name>
    int pixels;
};
inline constexpr Density kDensities[] = {
    {"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};

// `size` x `size` straight-alpha RGBA pixels (PackPixel order), painted at that size.
std::vector<uint32_t> Paint(int size);

}  // namespace LauncherIcon
