// Writes the Android launcher icon for every screen density, painted by the game's art code:
//   launcher_icons OUT   ->  OUT/mipmap-<density>/ic_launcher.png
// The build runs it (tools/CMakeLists.txt); android/app/build.gradle packs the files.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/art/LauncherIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: launcher_icons OUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const LauncherIcon::Density& d : LauncherIcon::kDensities) {
        std::vector<uint32_t> pixels = LauncherIcon::Paint(d.pixels);
        const std::filesystem::path folder = out / (std::string("mipmap-") + d.name);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels.data(), d.pixels, d.pixels, 32, d.pixels * 4, SDL_PIXELFORMAT_RGBA32);
        const std::string file = (folder / "ic_launcher.png").string();
        // Written beside and renamed, so a build stopped half way leaves no broken icon.
        const std::string part = file + ".part";
        const bool ok = surface && IMG_SavePNG(surface, part.c_str()) == 0;
        if (surface) SDL_FreeSurface(surface);
        if (!ok || (std::filesystem::rename(part, file, ec), ec)) {
            std::fprintf(stderr, "Could not write %s: %s\n", file.c_str(),
                         ok ? ec.message().c_str() : SDL_GetError());
            return 1;
        }
    }
    return 0;
}
