// The phone-only halves of the platform seams, built as for Android and run against a fake SDL
// activity and a fake Java side.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/CaBundle.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/TextFile.h"
#include "engine/render/AndroidDisplay.h"
#include "engine/testing/TempFolder.h"
#include "tests/android/FakeAndroid.h"

namespace {

using tw::DisplayReport;
using tw::ScreenInsets;

// How a phone's answers are spoiled before the display is read.
enum class Spoil {
    None,
    OldAndroid,       // API 27: no cut-out API
    NoCutout,         // getDisplayCutout() returns null
    ViewNotAttached,  // getRootWindowInsets() returns null
    LeftInsetThrows,  // one inset getter throws
    ResourcesThrow,   // getResources() throws: density falls back
    NoDensityField,   // GetFieldID throws NoSuchFieldError
    ZeroDensity,      // a density of 0 is not believed
    NoActivity,
    NoEnv,
    FrameFails,
};

struct DisplayCase {
    const char* name;
    Spoil spoil;
    DisplayReport expected;
};

// SDL's own DPI figure is the fallback for the density; the offscreen driver has none, so the
// fallback ends at 1.
const DisplayCase kDisplayCases[] = {
    {"Phone", Spoil::None, {{132, 0, 0, 0}, 2.75f}},
    {"OldAndroid", Spoil::OldAndroid, {{}, 2.75f}},
    {"NoCutout", Spoil::NoCutout, {{}, 2.75f}},
    {"ViewNotAttached", Spoil::ViewNotAttached, {{}, 2.75f}},
    {"LeftInsetThrows", Spoil::LeftInsetThrows, {{0, 0, 0, 0}, 2.75f}},
    {"ResourcesThrow", Spoil::ResourcesThrow, {{132, 0, 0, 0}, 1}},
    {"NoDensityField", Spoil::NoDensityField, {{132, 0, 0, 0}, 1}},
    {"ZeroDensity", Spoil::ZeroDensity, {{132, 0, 0, 0}, 1}},
    {"NoActivity", Spoil::NoActivity, {}},
    {"NoEnv", Spoil::NoEnv, {}},
    {"FrameFails", Spoil::FrameFails, {}},
};

class AndroidDisplayRead : public testing::TestWithParam<DisplayCase> {};

TEST_P(AndroidDisplayRead, ReadsWhatThePhoneHasAndNothingWhereItFails) {
    const DisplayCase& c = GetParam();
    fake::Android phone;
    phone.BuildPhone(2.75f, 132, 0, 0, 0);
    switch (c.spoil) {
        case Spoil::None:
            break;
        case Spoil::OldAndroid:
            phone.sdkVersion = 27;
            break;
        case Spoil::NoCutout:
            phone.insets->objects["getDisplayCutout"] = nullptr;
            break;
        case Spoil::ViewNotAttached:
            phone.decor->objects.clear();
            break;
        case Spoil::LeftInsetThrows:
            phone.cutout->throwing.insert("getSafeInsetLeft");
            break;
        case Spoil::ResourcesThrow:
            phone.activity->throwing.insert("getResources");
            break;
        case Spoil::NoDensityField:
            phone.metrics->throwing.insert("density");
            break;
        case Spoil::ZeroDensity:
            phone.metrics->floats["density"] = 0;
            break;
        case Spoil::NoActivity:
            phone.activity = nullptr;
            break;
        case Spoil::NoEnv:
            phone.hasEnv = false;
            break;
        case Spoil::FrameFails:
            phone.framesFail = true;
            break;
    }
    auto display = tw::MakeAndroidDisplay();
    // Read twice: the render system reads again after every turn of the phone.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(display->Read(), c.expected) << c.name << " read " << read;
        EXPECT_EQ(phone.openFrames, 0) << "every local frame is popped again";
        EXPECT_FALSE(phone.exceptionPending) << "a thrown exception is cleared";
    }
    for (const std::string& call : phone.calls)
        EXPECT_NE(call, "CALLED WITH AN EXCEPTION PENDING") << c.name;
    if (c.spoil == Spoil::LeftInsetThrows) {
        // Only the call that threw is lost: the other sides are still read.
        phone.cutout->ints["getSafeInsetRight"] = 90;
        EXPECT_EQ(display->Read().insets, (ScreenInsets{0, 90, 0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AndroidDisplayRead, testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AndroidDisplay, FollowsTheCutoutToTheOtherSideAfterATurn) {
    fake::Android phone;
    phone.BuildPhone(3, 0, 0, 0, 0);
    phone.insets->objects["getDisplayCutout"] = nullptr;  // the view has no insets yet
    auto display = tw::MakeAndroidDisplay();
    EXPECT_EQ(display->Read().insets, ScreenInsets{});
    phone.insets->objects["getDisplayCutout"] = phone.cutout;
    phone.cutout->ints["getSafeInsetLeft"] = 110;
    EXPECT_EQ(display->Read().insets, (ScreenInsets{110, 0, 0, 0}));
    phone.cutout->ints["getSafeInsetLeft"] = 0;  // turned to the other landscape
    phone.cutout->ints["getSafeInsetRight"] = 110;
    EXPECT_EQ(display->Read(), (DisplayReport{{0, 110, 0, 0}, 3}));
    EXPECT_EQ(phone.framesPushed, 3);
}

TEST(AndroidDataFolder, IsTheAppsInternalStorageWhateverTheEnvironmentSays) {
    tw::TempFolder tmp;
    fake::Android phone;
    phone.internalStorage = tmp / "files";
    EXPECT_EQ(tw::PlayerDataFolder("Tumbleweld"), std::filesystem::path(tmp / "files"));
    // Without an answer from the activity the desktop's rules still give a folder.
    phone.internalStorage.clear();
    const tw::DataFolderSources s = tw::PlatformDataFolderSources();
    EXPECT_TRUE(s.androidInternalStorage.empty());
    EXPECT_FALSE(tw::PlayerDataFolder("Tumbleweld").empty());
}

TEST(AndroidAssetFolder, IsEmptySoShippedFilesAreReadFromTheApk) {
    const char* saved = std::getenv("TW_ASSET_DIR");
    const std::string keep = saved ? saved : "";
    unsetenv("TW_ASSET_DIR");
    EXPECT_EQ(tw::AssetFolder(), std::filesystem::path());
    if (saved) setenv("TW_ASSET_DIR", keep.c_str(), 1);
}

// On the phone a relative path names an asset inside the APK, which SDL's file streams open
// (here: the working folder stands in for the APK); absolute paths are checked on the file
// system first, as on desktop.
TEST(AndroidTextFile, RelativePathsGoToSdlAbsoluteOnesAreChecked) {
    tw::TempFolder tmp;
    std::filesystem::create_directories(tmp / "tables");
    std::ofstream(tmp / "tables/hero.json") << "{\"a\": 1}";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    std::string text;
    const bool readRelative = tw::ReadTextFile("tables/hero.json", text);
    const std::string relativeText = text;
    const bool missingRelative = tw::ReadTextFile("tables/none.json", text);
    const bool folderRelative = tw::ReadTextFile("tables", text);
    std::filesystem::current_path(before);
    EXPECT_TRUE(readRelative);
    EXPECT_EQ(relativeText, "{\"a\": 1}");
    EXPECT_FALSE(missingRelative);
    EXPECT_FALSE(folderRelative) << "a folder fails at its first read";
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(tw::ReadTextFile(tmp / "tables/hero.json", text));
    EXPECT_FALSE(tw::ReadTextFile(tmp / "tables", text));
    EXPECT_FALSE(tw::ReadTextFile(tmp / "none", text));
}

// The phone has no CA file of its own: a missing or empty shipped bundle is an error there.
TEST(AndroidCaBundle, MissingOrEmptyBundleIsAnError) {
    tw::TempFolder tmp;
    std::ofstream(tmp / "empty.crt") << "no certificates here\n";
    std::ofstream(tmp / "good.crt")
        << "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
    struct Case {
        std::string file;
        bool read;
        const char* line;
    };
    const Case cases[] = {
        {"missing.crt", false, " is missing; TLS connections will fail"},
        {"empty.crt", false, " holds no certificate; TLS connections will fail"},
        {"good.crt", true, nullptr},
    };
    for (const Case& c : cases) {
        tw::LogCapture log;
        const std::string path = tmp / c.file;
        const std::string pem = tw::ReadCaBundle(path);
        EXPECT_EQ(!pem.empty(), c.read) << c.file;
        if (c.line) {
            EXPECT_TRUE(log.Contains("Shipped certificate bundle " + path + c.line)) << c.file;
            EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 1) << c.file;
        } else {
            EXPECT_TRUE(log.Contains("TLS certificates from the shipped bundle: " + path));
            EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0);
        }
    }
}

}  // namespace
