/*
 * Plays the game several times over one data folder to see what Load returns and when the stored
 * text changes. Each inner block is one run: its TestApp ends with the block, so whatever the next
 * block reads has survived a restart. Load falls back to the first-start record when there is
 * nothing usable, and puts an unreadable text aside under a backup key. Writing the record itself
 * is left to Save.
 */
#include "game/data/UserDataStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestApp.h"

namespace {

// Hero 0 has two levels and hero 1 is present as well, so a first start has to pick the single row
// for hero 0 at level 1.
const std::vector<HeroesDataSave> kHeroTable = {{0, 1, 10, 100}, {0, 2, 12, 120}, {1, 1, 20, 200}};

// A folder that outlives the apps played in it, to restart the game.
struct Restarts : ::testing::Test {
    std::string dir = tw::TestApp::MakeTempDir();
    // The apps live in blocks inside the test bodies, so they are gone before their folder is
    // deleted.
    void TearDown() override { std::filesystem::remove_all(dir); }
    tw::TestAppOptions Options() const { return tw::TestAppOptions{.dataDir = dir}; }
};

TEST_F(Restarts, FirstStartWritesNothingUntilTheFirstSave) {
    {
        tw::TestApp app(Options());
        UserDataSave data = UserDataStore::Load(kHeroTable);
        EXPECT_EQ(data.Level, 1);
        EXPECT_EQ(data.Exp, 0);
        EXPECT_EQ(data.Gold, 200);
        EXPECT_EQ(data.Gem, 50);
        EXPECT_EQ(data.Video, 0);
        EXPECT_EQ(data.CurrentHeroID, 0);
        EXPECT_EQ(data.CurrentGameLevel, 1);
        EXPECT_EQ(data.Boosters, (std::array<int32_t, 3>{1, 1, 1}));
        EXPECT_TRUE(data.CheckSpecialSpinUnlockAll());
        ASSERT_EQ(data.UnlockedHeroes.size(), 1u);
        EXPECT_EQ(data.UnlockedHeroes[0].attack, 10);
        EXPECT_EQ(data.UnlockedHeroes[0].health, 100);
        // A few frames pass so that a delayed write would have had its chance to appear.
        app.Step(3);
        EXPECT_FALSE(tw::PlayerPrefs::HasKey("USER_DATA"));
        EXPECT_EQ(tw::PlayerPrefs::Store().CommitCount(), 0);
    }
    {
        // Still a first start: nothing was stored.
        tw::TestApp app(Options());
        UserDataSave data = UserDataStore::Load(kHeroTable);
        EXPECT_FALSE(tw::PlayerPrefs::HasKey("USER_DATA"));
        // Both values differ from a first start's 200 and 1, so the next run can tell the stored
        // record from a fresh one.
        data.Gold = 999;
        data.CurrentGameLevel = 6;
        UserDataStore::Save(data);
        // The text is readable straight after Save, without a frame in between. No frame follows
        // either: ending the app is enough for the next run to find it.
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA"), data.ToJson());
    }
    {
        tw::TestApp app(Options());
        UserDataSave data = UserDataStore::Load(kHeroTable);
        EXPECT_EQ(data.Gold, 999);
        EXPECT_EQ(data.CurrentGameLevel, 6);
        EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);
    }
}

TEST_F(Restarts, UnreadableRecordIsKeptAsideAndTheGameStartsAfresh) {
    // Gold has the wrong type and the closing brace is missing. Level 9 is readable by itself, yet
    // must not leak into the fresh record.
    const std::string broken = R"({"Level":9,"Gold":"lots")";
    {
        tw::TestApp app(Options());
        tw::PlayerPrefs::SetString("USER_DATA", broken);
    }
    {
        tw::TestApp app(Options());
        UserDataSave data = UserDataStore::Load(kHeroTable);
        EXPECT_EQ(data.ToJson(), UserDataStore::FirstStartRecord(kHeroTable).ToJson());
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA_BACKUP"), broken);
        EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 1);
        EXPECT_TRUE(app.log().ContainsSubstring("USER_DATA_BACKUP"));
        // Nothing is written over it until the game saves.
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA"), broken);
    }
    {
        // Read again before any save: the same text is not backed up twice.
        tw::TestApp app(Options());
        // This is a new run, so the repeat can be recognised just by comparing with the backup
        // already stored.
        UserDataStore::Load(kHeroTable);
        EXPECT_FALSE(tw::PlayerPrefs::HasKey("USER_DATA_BACKUP_2"));
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA_BACKUP"), broken);
        // A later, different breakage keeps the first backup.
        tw::PlayerPrefs::SetString("USER_DATA", "[]");
        // An empty array is valid JSON but no record, so it counts as broken too and takes the
        // next free backup name.
        UserDataStore::Load(kHeroTable);
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA_BACKUP"), broken);
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA_BACKUP_2"), "[]");
    }
    {
        tw::TestApp app(Options());
        // The stored text is still the array here, so this load gives a fresh record too. Saving
        // it replaces the broken text and makes the next run load without an error.
        UserDataSave data = UserDataStore::Load(kHeroTable);
        UserDataStore::Save(data);
        app.Step();
    }
    {
        tw::TestApp app(Options());
        UserDataStore::Load(kHeroTable);
        EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA_BACKUP"), broken);
    }
}

TEST(UserDataStore, EmptyStoredTextIsAFirstStart) {
    tw::TestApp app;
    tw::PlayerPrefs::SetString("USER_DATA", "");
    UserDataSave data = UserDataStore::Load(kHeroTable);
    EXPECT_EQ(data.Gold, 200);
    // Unlike a broken record, this text is not kept aside and logs no error.
    EXPECT_FALSE(tw::PlayerPrefs::HasKey("USER_DATA_BACKUP"));
    EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);
}

}  // namespace
