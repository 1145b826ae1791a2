// What the start-up says about the player's record it found, and the record (with a paid purchase
// not yet granted) surviving a start on a disk that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalInAppStore.h"
#include "engine/testing/FaultyDisk.h"
#include "engine/testing/ServiceControls.h"
#include "game/services/IAPManager.h"
#include "tests/game/StartupTestUtil.h"

namespace {

namespace fs = std::filesystem;
using namespace startup_test;

struct DataFolder : ::testing::Test {
    std::string dir = tw::TestApp::MakeTempDir();
    std::string store = dir + "/tumbleweld.db";
    void TearDown() override { fs::remove_all(dir); }
    tw::TestAppOptions Options() const { return tw::TestAppOptions{.dataDir = dir}; }

    // A player at level 4 with 1200 gold and 35 gems, saved by the game itself.
    void PlayToLevel4() const {
        tw::TestApp app(Options());
        StartGame(app, GameStartSettings{});
        Data().wallet().AddLevel(3);
        Data().wallet().AddGold(1000);
        Data().wallet().SubGem(15);
        app.Step();
    }

    std::vector<std::string> KeptAside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("tumbleweld.db.corrupt-", 0) == 0) names.push_back(name);
        }
        return names;
    }
};

struct FoundAtStartUp {
    const char* name;
    // Runs before the app under test exists and leaves the folder in the state to be found. The
    // expected lines are a function too, because the store's path is known only once the fixture
    // has made its folder.
    std::function<void(const DataFolder&)> prepare;
    // The "Player data:" lines, each given by its beginning.
    std::function<std::vector<std::string>(const DataFolder&)> lines;
};

const FoundAtStartUp kFound[] = {
    {"NewPlayer", [](const DataFolder&) {},
     [](const DataFolder&) { return std::vector<std::string>{"Player data: new player"}; }},
    {"SavedRecord", [](const DataFolder& f) { f.PlayToLevel4(); },
     [](const DataFolder&) {
         return std::vector<std::string>{"Player data: level 4, gold 1200, gems 35"};
     }},
    {"DamagedRecord",
     [](const DataFolder& f) {
         tw::TestApp app(f.Options());
         tw::PlayerPrefs::SetString("USER_DATA", R"({"Level":4,"Gold":)");
     },
     [](const DataFolder&) {
         return std::vector<std::string>{"Player data: USER_DATA unreadable (",
                                         "Player data: new player"};
     }},
    {"NumberRecord",
     [](const DataFolder& f) {
         tw::TestApp app(f.Options());
         tw::PlayerPrefs::SetInt("USER_DATA", 1200);
     },
     [](const DataFolder&) {
         return std::vector<std::string>{"Player data: USER_DATA unreadable (an integer, 1200",
                                         "Player data: new player"};
     }},
    {"DamagedStore",
     [](const DataFolder& f) {
         std::ofstream(f.store, std::ios::binary) << std::string(5000, 'x');
     },
     [](const DataFolder& f) {
         return std::vector<std::string>{
             "Player data: the damaged store was kept aside as " + f.store + ".corrupt-",
             "Player data: new player"};
     }},
};

struct PlayerDataLog : DataFolder, ::testing::WithParamInterface<FoundAtStartUp> {};

INSTANTIATE_TEST_SUITE_P(Found, PlayerDataLog, ::testing::ValuesIn(kFound),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PlayerDataLog, StartUpNamesWhatWasLoaded) {
    tw::Log::SetStderrEnabled(false);
    GetParam().prepare(*this);
    tw::TestApp app(Options());
    StartGame(app, GameStartSettings{});
    tw::Log::SetStderrEnabled(true);
    const std::vector<std::string> got = LinesStartingWith(app.log(), "Player data:");
    const std::vector<std::string> want = GetParam().lines(*this);
    // The count has to match first: a surplus or lacking line fails here, and stopping keeps
    // want[i] in range below.
    ASSERT_EQ(got.size(), want.size()) << (got.empty() ? "no line" : got[0]);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].rfind(want[i], 0), 0u) << got[i];
}

TEST_F(DataFolder, ADamagedRecordLineNamesWhereItWasKept) {
    {
        tw::TestApp app(Options());
        // Valid JSON, but an array instead of an object with fields. The block ends this app, so
        // the next one reads the text from disk.
        tw::PlayerPrefs::SetString("USER_DATA", "[]");
    }
    tw::TestApp app(Options());
    StartGame(app, GameStartSettings{});
    EXPECT_TRUE(app.log().ContainsSubstring("kept under USER_DATA_BACKUP in " + store));
    EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA_BACKUP"), "[]");
}

// A record of the wrong type (a number where the record's text belongs, or JSON that is no
// object) is kept as any damaged record: under the backup key, with its type, and said so.
TEST_F(DataFolder, ARecordOfTheWrongTypeIsKeptUnderTheBackupKey) {
    const struct {
        const char* name;
        std::function<void()> store;
        std::function<bool()> keptAsBackup;
    } cases[] = {
        {"an integer", [] { tw::PlayerPrefs::SetInt("USER_DATA", 1200); },
         [] { return tw::PlayerPrefs::GetInt("USER_DATA_BACKUP", -1) == 1200; }},
        {"a float", [] { tw::PlayerPrefs::SetFloat("USER_DATA", 2.5f); },
         [] { return tw::PlayerPrefs::GetFloat("USER_DATA_BACKUP", -1) == 2.5f; }},
        {"a JSON number", [] { tw::PlayerPrefs::SetString("USER_DATA", "1200"); },
         [] { return tw::PlayerPrefs::GetString("USER_DATA_BACKUP") == "1200"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            tw::TestApp app(Options());
            c.store();
        }
        tw::Log::SetStderrEnabled(false);
        tw::TestApp app(Options());
        StartGame(app, GameStartSettings{});
        tw::Log::SetStderrEnabled(true);
        EXPECT_TRUE(app.log().ContainsSubstring("kept under USER_DATA_BACKUP in " + store));
        EXPECT_TRUE(c.keptAsBackup());
        EXPECT_EQ(Data().UserData().Gold, 200);  // a new player
        // The first save writes the new record; the backup stays.
        Data().wallet().AddGold(5);
        app.Step();
        EXPECT_TRUE(c.keptAsBackup());
        EXPECT_TRUE(tw::PlayerPrefs::GetString("USER_DATA").find("\"Gold\":205") !=
                    std::string::npos);
    }
}

// --- a start on a disk that cannot be written ---

// The game from its start-up scene, with the local in-app store.
struct GameRun {
    // Members are built in the order app, controls, and the body runs after both, so the controls
    // already exist when the start-up scene runs.
    explicit GameRun(const tw::TestAppOptions& options) : app(options) {
        StartGame(app, GameStartSettings{});
    }
    tw::TestApp app;
    tw::ServiceControls controls{app.engine()};
};

constexpr int kPack3Gems = 700;

struct DiskRecovery {
    const char* name;
    bool recoversDuringTheRun;
};

const DiskRecovery kRecovery[] = {{"SpaceFreedWhilePlaying", true}, {"StillFullAtQuit", false}};

struct FullDisk : DataFolder, ::testing::WithParamInterface<DiskRecovery> {};

INSTANTIATE_TEST_SUITE_P(Recovery, FullDisk, ::testing::ValuesIn(kRecovery),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FullDisk, KeepsTheRecordAndAPaidPurchaseNotYetGranted) {
    PlayToLevel4();
    {
        // Paid, but the app stops before the store hands the purchase to the game.
        GameRun run(Options());
        run.app.Step(2);
        IAPManager::Instance().BuyProductID(*IAPManager::GetPackageID(3), [] {});
        run.controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
        // The purchase is paid and pending, and the block ends without another Step, so the gems
        // on disk are still 35.
        ASSERT_EQ(run.controls.store().PendingPurchases().size(), 1u);
    }
    {
        tw::FaultyDisk disk;  // outlives the run's store
        disk.Set(tw::FaultyDisk::Fault::Full);
        tw::Log::SetStderrEnabled(false);
        auto run = std::make_unique<GameRun>(Options());
        const tw::LogCapture& log = run->app.log();
        EXPECT_TRUE(log.Contains("Player data: level 4, gold 1200, gems 35"));
        EXPECT_TRUE(log.ContainsSubstring(store + " cannot be written"));
        EXPECT_TRUE(log.ContainsSubstring("saving is retried"));
        // A full disk is not damage: the store file must stay in place, without a corrupt- copy.
        EXPECT_TRUE(KeptAside().empty());
        run->app.Step(3);
        // The purchase is granted in this run, from memory.
        EXPECT_EQ(Data().UserData().Gem, 35 + kPack3Gems);
        if (GetParam().recoversDuringTheRun) {
            disk.Set(tw::FaultyDisk::Fault::None);
            run->app.engine().SendApplicationPause(true);  // the player leaves the app
            EXPECT_TRUE(tw::PlayerPrefs::Store().IsPersistent());
        }
        // Ends the run while disk is still in scope, so in StillFullAtQuit the fault lasts through
        // shutdown. The log reference must not be used after this.
        run.reset();
        tw::Log::SetStderrEnabled(true);
    }
    // SpaceFreedWhilePlaying loads 735 gems with nothing left to grant; StillFullAtQuit loads 35
    // and gets 700 from the pending purchase, again 735. A second grant in the first case would
    // show as 1435.
    GameRun run(Options());
    EXPECT_TRUE(run.app.log().Contains(
        "Player data: level 4, gold 1200, gems " +
        std::to_string(GetParam().recoversDuringTheRun ? 35 + kPack3Gems : 35)));
    run.app.Step(3);
    // Granted exactly once: in the run that could save, or now from the purchase still waiting.
    EXPECT_EQ(Data().UserData().Gem, 35 + kPack3Gems);
    EXPECT_EQ(Data().UserData().Level, 4);
    EXPECT_EQ(Data().UserData().Gold, 1200);
    EXPECT_TRUE(run.controls.store().PendingPurchases().empty());
    EXPECT_TRUE(KeptAside().empty());
}

}  // namespace
