// The start-up reads the shipped tables from the asset folder it is given, through the one file
// reader the phone's APK assets also go through, and names a missing table in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/TempFolder.h"
#include "tests/game/StartupTestUtil.h"

namespace {

namespace fs = std::filesystem;
using namespace startup_test;

// Just the asset folder is set; the other settings keep their defaults.
GameStartSettings FromAssets(const tw::TempFolder& assets) {
    GameStartSettings s;
    s.assetDir = assets.path();
    return s;
}

// One value is changed in a copy of the shipped tables, so reading 777 proves the start-up used
// the given folder and not the shipped one.
TEST(AssetFolder, TheStartUpReadsTheTablesOfTheFolderItIsGiven) {
    tw::TempFolder assets;
    fs::copy(AssetDir() / "tables", assets.path() / "tables", fs::copy_options::recursive);
    std::string exp = Shipped("exp");
    const std::string first = "{\"level\": 1, \"exp\": 100}";
    // Guards the replace below, which would throw on npos if the shipped row were worded
    // differently.
    ASSERT_NE(exp.find(first), std::string::npos);
    exp.replace(exp.find(first), first.size(), "{\"level\": 1, \"exp\": 777}");
    // The temporary stream closes at the end of this statement, so the table is fully on disk
    // before the start-up reads it.
    std::ofstream(assets.path() / "tables" / "exp.json", std::ios::binary) << exp;

    tw::TestApp app;
    StartGame(app, FromAssets(assets));
    DataGameManager& data = Data();
    ASSERT_TRUE(data.loadFinished());
    ASSERT_FALSE(data.Tables().levelDataSaves.empty());
    EXPECT_EQ(data.Tables().levelDataSaves[0].exp, 777);
    // The untouched tables must still load in full next to the edited one.
    EXPECT_EQ(data.Tables().heroesDatas.size(), ShippedTables().heroesDatas.size());
    EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);
}

TEST(AssetFolder, AMissingTableIsNamedWithItsPath) {
    tw::TempFolder assets;
    fs::copy(AssetDir() / "tables", assets.path() / "tables", fs::copy_options::recursive);
    const fs::path spin = assets.path() / "tables" / "spin.json";
    fs::remove(spin);

    tw::TestApp app;
    StartGame(app, FromAssets(assets));
    EXPECT_EQ(app.log().Count("Shipped table missing: " + spin.string()), 1);
    // Counting by prefix catches a report about any other table, which the exact match above would
    // miss.
    EXPECT_TRUE(LinesStartingWith(app.log(), "Shipped table missing: ").size() == 1u)
        << "only the missing one";
    EXPECT_TRUE(Data().Tables().spinDatas.empty());
    EXPECT_FALSE(Data().Tables().heroesDatas.empty());
}

}  // namespace
