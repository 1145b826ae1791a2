// The launcher icon tool run as the build runs it: one PNG per Android density, of that density's
// size, painted by the game's art (a gold ragdoll on the menus' gradient, rounded corners).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

struct Rgba {
    int r, g, b, a;
};
Rgba At(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(LauncherIcons, OnePngPerDensityPaintedAtItsSize) {
    const tw::TempFolder out("tw-icons");
    const apptest::RunResult r = apptest::RunProgram(TW_LAUNCHER_ICONS_BINARY, out.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const struct {
        const char* density;
        int size;
    } cases[] = {{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};
    for (const auto& c : cases) {
        const std::string file = out / (std::string("mipmap-") + c.density + "/ic_launcher.png");
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, c.size) << c.density;
        EXPECT_EQ(s->h, c.size) << c.density;
        EXPECT_EQ(At(s, 0, 0).a, 0) << c.density << ": rounded corners are transparent";
        EXPECT_EQ(At(s, c.size - 1, c.size - 1).a, 0) << c.density;
        EXPECT_EQ(At(s, c.size / 2, c.size / 8).a, 255) << c.density << ": the tile is opaque";
        // The ragdoll is there: a good share of warm gold pixels over the violet ground.
        int gold = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Rgba p = At(s, x, y);
                if (p.a == 255 && p.r > 200 && p.g > 150 && p.b < 120) ++gold;
            }
        EXPECT_GT(gold, c.size * c.size / 40) << c.density;
        SDL_FreeSurface(s);
        EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    }
}

}  // namespace
