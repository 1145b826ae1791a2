// The screenshot tool run as a developer runs it, at one small screen into a temp folder: every
// screen and popup view comes out as a PNG of that screen's size, and the contact sheet too.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

struct PngSize {
    uint32_t width = 0, height = 0;
};

// The size a PNG's header gives; zero for anything that is not a PNG.
PngSize ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (size_t i = 0; i < signature.size(); ++i)
        if (head[i] != signature[i]) return {};
    if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return {};
    const auto be32 = [&](size_t at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
               uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(ScreenshotTool, DrawsEveryScreenAndPopupAndTheirContactSheet) {
    const tw::TempFolder out("tw-screenshots");
    const apptest::RunResult r = apptest::RunProgram(TW_SCREENSHOTS_BINARY, out.str() + " 640x360");
    // The tool itself fails when a popup label has no view, or a view does not come up.
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The views a player meets, one of each popup label (the end of the match in each state).
    const char* views[] = {"Startup",
                           "MainMenuScreen",
                           "HeroScreen",
                           "ShopScreen",
                           "ShopScreen-Toast",
                           "DailyRewardPopup",
                           "TimeRewardPopup",
                           "SettingPopup",
                           "ExitGameConfirmPopup",
                           "SpinNewPopup",
                           "MissingGoldPopup",
                           "LoadingScene",
                           "MatchFirstRun",
                           "MatchFight",
                           "MatchKnockOut",
                           "EndGamePopup-LuckyWheel",
                           "EndGamePopup-LuckyPrize",
                           "EndGamePopup-SpecialWheel",
                           "EndGamePopup-Reward",
                           "EndGamePopup-Doubled",
                           "PausePopup",
                           "GoHomeConfirmPopup",
                           "EndGamePopup-Loss",
                           "UnlockHeroPopup"};
    for (const char* view : views) {
        const std::filesystem::path file = out.path() / (std::string(view) + "_640x360.png");
        const PngSize size = ReadPngSize(file);
        EXPECT_EQ(size.width, 640u) << file;
        EXPECT_EQ(size.height, 360u) << file;
    }
    // Four rows of five thumbnails at half size, wider than any one shot.
    const PngSize sheet = ReadPngSize(out.path() / "contact-sheet-640x360.png");
    EXPECT_GT(sheet.width, 5u * 320u);
    EXPECT_GT(sheet.height, 4u * 180u);
    // Nothing but the shots and the sheet.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out.path()))
        ++files;
    EXPECT_EQ(files, static_cast<int>(std::size(views)) + 1);
}

}  // namespace
