// Fonts are shipped files: read whole through the platform's reader (the APK's assets on a
// phone), from the asset folder the game is given, with a clear line when one is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/Font.h"
#include "engine/testing/TempFolder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

fs::path ShippedFont() {
    return fs::path(Font::FontDirectory()) / "DejaVuSans.ttf";
}

// Points the asset folder at `dir` while it lives and puts back what was there.
class AssetFolderAt {
public:
    explicit AssetFolderAt(const fs::path& dir) {
        if (const char* old = std::getenv("TW_ASSET_DIR")) old_ = old;
        setenv("TW_ASSET_DIR", dir.c_str(), 1);
    }
    ~AssetFolderAt() {
        if (old_)
            setenv("TW_ASSET_DIR", old_->c_str(), 1);
        else
            unsetenv("TW_ASSET_DIR");
    }

private:
    std::optional<std::string> old_;
};

TEST(FontFile, AFontInTheAssetFolderIsReadOnceAndServesEverySizeFromMemory) {
    TempFolder assets;
    fs::create_directories(assets.path() / "fonts");
    fs::copy_file(ShippedFont(), assets.path() / "fonts" / "DejaVuSans.ttf");
    {
        AssetFolderAt at(assets.path());
        EXPECT_EQ(AssetFolder(), assets.path());
        EXPECT_EQ(Font::FontDirectory(), (assets.path() / "fonts").string());
    }
    LogCapture log;
    Font font("Test", (assets.path() / "fonts" / "DejaVuSans.ttf").string());
    ASSERT_TRUE(font.valid());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // Gone from the disk (an APK asset is never a file): sizes opened later still render.
    fs::remove(assets.path() / "fonts" / "DejaVuSans.ttf");
    for (int size : {24, 61, 130}) {
        SCOPED_TRACE(size);
        const Glyph& g = font.GetGlyph(U'W', size);
        EXPECT_GT(g.width, size / 3);
        EXPECT_GT(g.advance, size / 3.f);
        EXPECT_GT(font.Metrics(size).lineSkip, size * 0.9f);
    }
}

TEST(FontFile, AMissingOrBrokenFontIsNamedInTheLogAndDrawsNothing) {
    TempFolder assets;
    const fs::path broken = assets.path() / "Broken.ttf";
    std::ofstream(broken, std::ios::binary) << "not a font at all";
    const struct {
        fs::path path;
        const char* line;
    } cases[] = {
        {assets.path() / "Missing.ttf", "Font not found: "},
        {assets.path(), "Font not found: "},  // a folder is no font
        {broken, "Font unusable: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        LogCapture log;
        Font font("Test", c.path.string());
        const Glyph& g = font.GetGlyph(U'A', 24);
        EXPECT_EQ(g.page, nullptr);
        EXPECT_EQ(g.width, 0);
        EXPECT_GT(g.advance, 0) << "text still advances, so layouts keep their shape";
        EXPECT_FALSE(font.valid());
        const std::string named = c.line + c.path.string();
        int lines = 0;
        for (const LogLine& line : log.Lines())
            lines += line.level == LogLevel::Error && line.text.rfind(named, 0) == 0;
        EXPECT_EQ(lines, 1) << "one line names the file";
    }
}

TEST(FontFile, AnAssetFolderWithoutFontsFallsBackToTheSystemsOnDesktop) {
    TempFolder assets;
    AssetFolderAt at(assets.path());
    if (!fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "no system DejaVu fonts";
    EXPECT_EQ(Font::FontDirectory(), "/usr/share/fonts/truetype/dejavu");
}

}  // namespace
}  // namespace tw
