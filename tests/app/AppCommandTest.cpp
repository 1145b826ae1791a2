/*
 * Runs the game as a separate program through RunApp and judges it by its exit code and by what it
 * prints; a few tests call ParseAppOptions directly instead. Runs that start the game get a data
 * folder of their own, so no saved state passes from one test to another. Where a command should
 * be refused early, the data folder is a path that does not exist yet, and its absence afterwards
 * shows that nothing was set up there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "app/AppOptions.h"
#include "engine/testing/TempFolder.h"
#include "game/ui/framework/PopupManager.h"
#include "tests/app/RunApp.h"

using apptest::kTables;
using apptest::RunApp;
using apptest::RunResult;

TEST(AppCommandTest, HeadlessRunsTheRequestedFramesAndExitsCleanly) {
    const tw::TempFolder data("tw-app-frames");
    RunResult r = RunApp("--headless --frames 120 --data-dir " + data.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Stopped after 120 frames"), std::string::npos) << r.output;
}

TEST(AppCommandTest, BadOptionsPrintUsageAndExitWithTwo) {
    // In turn: an unknown option, a missing value, a value that is no number, and a negative one.
    for (const char* args : {"--bogus", "--frames", "--frames ten", "--seconds -1"}) {
        RunResult r = RunApp(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("Usage: tumbleweld"), std::string::npos) << args;
    }
}

TEST(AppCommandTest, WithoutADisplayTheWindowedGameSaysSoAndPointsToHeadless) {
    const tw::TempFolder data("tw-app-no-display");
    const std::string folder = data / "never-made";
    // TestMain.cpp puts SDL_VIDEODRIVER into this process's environment, which a child would
    // inherit, so it is removed along with both display variables.
    RunResult r = RunApp("--frames 1 --data-dir " + folder,
                         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_NE(r.exitCode, 0);
    // A command that shows something, and said before anything starts up.
    EXPECT_NE(r.output.find("--headless --fast --autoplay 3"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(folder)) << r.output;
}

TEST(AppCommandTest, ABareHeadlessRunSaysOnceWhatItDoesAndHowToStop) {
    const tw::TempFolder data("tw-app-bare-headless");
    // Stopped from outside, as a person at the terminal would.
    RunResult bare = RunApp("--headless --data-dir " + data.str(), "timeout -s INT 3 ");
    // timeout has its own exit code for a command it had to stop, so only the output of this run
    // is checked.
    const std::string hint =
        "Headless: the game runs with no window and no input until it is "
        "stopped (Ctrl+C)";
    const size_t at = bare.output.find(hint);
    ASSERT_NE(at, std::string::npos) << bare.output;
    // Searching from one past the first match finds a second copy, if there is one.
    EXPECT_EQ(bare.output.find(hint, at + 1), std::string::npos) << bare.output;
    EXPECT_NE(bare.output.find("--fast --autoplay 3"), std::string::npos) << bare.output;
    // A run that ends by itself needs no hint.
    for (const char* ends : {"--frames 5", "--seconds 0.1"}) {
        RunResult r = RunApp(std::string("--headless ") + ends + " --data-dir " + data.str());
        EXPECT_EQ(r.exitCode, 0) << ends << "\n" << r.output;
        EXPECT_EQ(r.output.find("Headless:"), std::string::npos) << ends << "\n" << r.output;
    }
}

TEST(AppOptionsTest, ParsesEveryOption) {
    ParseResult r =
        ParseAppOptions({"--headless", "--frames", "7", "--seconds", "2.5", "--seed", "9",
                         "--data-dir", "/x", "--data-server", "http://127.0.0.1:1/"});
    // Stops at a parse error, before seconds is dereferenced below.
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 7);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(r.options.dataDir, "/x");
    EXPECT_EQ(r.options.dataServer, "http://127.0.0.1:1/");
}

TEST(AppCommandTest, CheckTablesPassesShippedTablesAndNamesTheFaultInABrokenCopy) {
    RunResult ok = RunApp("--check-tables " + kTables);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("tables OK"), std::string::npos);

    const tw::TempFolder temp("tw-broken-tables");
    const std::string dir = temp / "tables";
    // cp -r makes dir itself only while dir does not exist; otherwise the copy would land inside
    // it. The sed range starting at 0 ends at the first match and the empty pattern reuses that
    // match, so the first "buy_gold" becomes "buy_gould" and later ones stay.
    std::string cmd = "cp -r '" + kTables + "' " + dir +
                      " && sed -i '0,/\"buy_gold\"/s//\"buy_gould\"/' " + dir + "/hero.json";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    RunResult bad = RunApp("--check-tables " + dir);
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("hero.json"), std::string::npos) << bad.output;
    // "buy_gould" does not contain "buy_gold", so echoing the misspelt key alone would not pass.
    EXPECT_NE(bad.output.find("buy_gold"), std::string::npos) << bad.output;
}

TEST(AppCommandTest, HeadlessSandboxRunsTenSecondsAndTheRagdollsMeet) {
    const tw::TempFolder data("tw-sandbox");
    RunResult r = RunApp("--headless --sandbox --seconds 10 --seed 3 --data-dir " + data.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Exit code 0 would also fit a run where they never touch, so the log line is needed too.
    EXPECT_NE(r.output.find("Sandbox: ragdolls met"), std::string::npos) << r.output;
}

TEST(AppCommandTest, HeadlessGalleryWritesAScreenshotThatShowsIt) {
    const tw::TempFolder temp("tw-gallery");
    const std::string png = temp / "gallery.png";
    RunResult r = RunApp("--headless --gallery --frames 60 --screenshot " + png + " --data-dir " +
                         temp / "data");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Four bytes per pixel whatever the PNG holds, so a pixel can be read as one uint32_t. The
    // result is a new surface, and both have to be freed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->w, 640);
    EXPECT_GE(s->h, 360);
    // A drawn gallery has many colours; an empty frame has one.
    std::set<uint32_t> colours;
    auto* px = static_cast<const uint32_t*>(s->pixels);
    // Every 7th pixel each way gives 92 x 52 = 4784 samples at 640 x 360. pitch counts bytes and
    // may include padding, so the row step is pitch / 4 and not w.
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7)
            colours.insert(px[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 50u);
}

TEST(AppCommandTest, HeadlessGameLoadsAndReachesTheMainMenu) {
    // Five seconds are plenty for a release build; a sanitizer build on a busy two-core machine
    // spends some of them painting icons and making sounds in the first frame.
    const tw::TempFolder data("tw-menu");
    RunResult r = RunApp("--headless --seconds 12 --data-dir " + data.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Startup"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: MainMenu"), std::string::npos) << r.output;
}

TEST(AppOptionsTest, DevTurnsTheDeveloperKeysOn) {
    // Off unless asked for; otherwise the check with --dev below would prove nothing.
    EXPECT_FALSE(ParseAppOptions({"--headless"}).options.dev);
    ParseResult r = ParseAppOptions({"--dev", "--headless"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.dev);
    EXPECT_NE(AppUsage().find("--dev"), std::string::npos);
}

TEST(AppCommandTest, DeveloperKeysOnlyWithDevOrInADebugBuild) {
    // A fresh folder of this test's own.
    std::string dir = testing::TempDir() + "/tw-dev-keys-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so dir holds the real name from here on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    for (bool dev : {false, true}) {
        RunResult r =
            RunApp(std::string("--headless --frames 10 --data-dir ") + dir + (dev ? " --dev" : ""));
        EXPECT_EQ(r.exitCode, 0) << r.output;
#ifdef NDEBUG
        // NDEBUG is that of the test's own build, so test and game must be built alike: with it
        // the two runs expect false, then true; without it, true both times.
        const bool expected = dev;
#else
        const bool expected = true;
#endif
        EXPECT_EQ(r.output.find("Developer keys:") != std::string::npos, expected)
            << "--dev " << dev << "\n"
            << r.output;
    }
    // mkdtemp leaves the deleting to its caller. The EXPECTs above do not end the test, so a
    // failed one still gets here.
    std::filesystem::remove_all(dir);
}

TEST(AppCommandTest, PopupOpensALabelOverTheMenuAndRefusesAnUnknownOne) {
    const tw::TempFolder data("tw-popup-preview");
    const std::string never = data / "never-made";
    RunResult bad = RunApp("--headless --popup Nope --frames 1 --data-dir " + never);
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("--popup needs a popup label, got 'Nope'"), std::string::npos)
        << bad.output;
    // Every label there is, named so the next try can be right; and refused before start-up.
    for (UI::PopupManager::labels id : UI::PopupManager::kAllLabels)
        EXPECT_NE(bad.output.find(std::string(UI::PopupManager::LabelName(id))), std::string::npos)
            << UI::PopupManager::LabelName(id) << "\n"
            << bad.output;
    EXPECT_FALSE(std::filesystem::exists(never)) << bad.output;
    // With --fast the six seconds are game time, not wall time.
    RunResult r =
        RunApp("--headless --fast --popup SpinNewPopup --seconds 6 --data-dir " + data.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Popup preview: SpinNewPopup"), std::string::npos) << r.output;
}
