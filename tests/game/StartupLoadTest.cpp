// The start-up load through the real start-up scene: the shipped tables in local mode, and the
// data server (a real HTTP server on 127.0.0.1) in server mode, with its failures and the
// fall-back to the shipped copies.
#include <gtest/gtest.h>
#include <algorithm>

#include <chrono>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "tests/game/StartupTestUtil.h"

namespace {

using namespace std::chrono_literals;
using namespace startup_test;

TEST(StartupLoad, LocalModeFillsEveryTableAndTheRecordBeforeTheFirstFrame) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    // The frame that built the scene has ended; the scene's own first frame has not run.
    EXPECT_EQ(tw::SceneManager::GetActiveScene().name(), "Startup");
    DataGameManager& data = Data();
    EXPECT_FALSE(data.loadServer);
    EXPECT_TRUE(data.loadFinished());
    EXPECT_EQ(data.successCount(), 0);
    ExpectTables(data.Tables(), ShippedTables());
    ASSERT_TRUE(data.hasUserData());
    // A first start: the first hero-level row is the one owned hero.
    ASSERT_EQ(data.UserData().UnlockedHeroes.size(), 1u);
    EXPECT_EQ(data.UserData().UnlockedHeroes[0].id, data.Tables().heroesDatas[0].id);
    EXPECT_EQ(data.UserData().UnlockedHeroes[0].health, data.Tables().heroesDatas[0].health);
    EXPECT_TRUE(LinesStartingWith(app.log(), "http").empty());
    EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);

    // The registry covers every id the tables name.
    ASSERT_NE(data.heroesHolder, nullptr);
    EXPECT_EQ(data.heroesHolder->ListHeroes.size(), data.Tables().heroShopDatas.size());
    EXPECT_EQ(data.heroesHolder->ListWeapons.size(), data.Tables().weaponDatas.size());
    for (const EnemySpawnChapter& e : data.Tables().enemySpawns)
        EXPECT_NE(data.GetEnemyAssetWithId(e.id_enemy), nullptr) << e.id_enemy;
}

TEST(StartupLoad, LocalModeLoadsTheStoredRecordInsteadOfAFirstStart) {
    const std::string dir = tw::TestApp::MakeTempDir();
    {
        tw::TestApp first(tw::TestAppOptions{.dataDir = dir});
        StartGame(first, GameStartSettings{});
        Data().wallet().AddGold(1234);  // saves
        first.Step();
    }
    tw::TestApp second(tw::TestAppOptions{.dataDir = dir});
    StartGame(second, GameStartSettings{});
    EXPECT_EQ(Data().UserData().Gold, 200 + 1234);
    std::filesystem::remove_all(dir);
}

TEST(StartupLoad, NoWriteReachesTheStoredRecordBeforeItIsRead) {
    const std::string dir = tw::TestApp::MakeTempDir();
    {
        tw::TestApp first(tw::TestAppOptions{.dataDir = dir});
        StartGame(first, GameStartSettings{});
        Data().wallet().AddGold(1234);
        first.Step();
    }
    // The record is read once "hero_detail" has arrived; hold that table back.
    HeldAnswer held;
    TableServer server({{"hero_detail", [wait = held.Waiter()](httplib::Response& res) {
                             wait();
                             res.set_content(Shipped("hero_detail"), "application/json");
                         }}});
    tw::TestApp app(tw::TestAppOptions{.dataDir = dir});
    const HeldAnswer::ReleaseOnExit letGo = held.ReleasedOnExit();
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.successCount() == 8; }));
    ASSERT_FALSE(data.hasUserData());
    const std::string stored = tw::PlayerPrefs::GetString("USER_DATA");

    // Wallet operations and counting animations on the placeholder record write nothing.
    data.wallet().AddGold(5);
    data.wallet().SubGem(3);
    data.wallet().AddLevel(1);
    data.wallet().AddGoldWithEffect(20);
    app.RunFor(0.5);  // the count has ended
    EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA"), stored);
    EXPECT_GE(app.log().Count("SaveUserData before the record was loaded; not saved"), 4);

    held.Release();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));
    EXPECT_EQ(data.UserData().Gold, 200 + 1234);
    std::filesystem::remove_all(dir);
}

TEST(StartupLoad, ResetSpecialSpinSavesOnlyWhenASlotChanged) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    DataGameManager& data = Data();
    data.ResetSpecialSpin();
    EXPECT_FALSE(tw::PlayerPrefs::HasKey("USER_DATA"));
    data.UserData().SpecialLuckyWheel[2] = 1;
    data.ResetSpecialSpin();
    ASSERT_TRUE(tw::PlayerPrefs::HasKey("USER_DATA"));
    auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
    ASSERT_TRUE(stored.record);
    EXPECT_TRUE(stored.record->CheckSpecialSpinUnlockAll());
}

TEST(StartupLoad, ServerModeFetchesAllNineTablesAndCountsEachSuccess) {
    TableServer server;
    tw::TestApp app;
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    EXPECT_EQ(data.successCount(), 0);
    EXPECT_FALSE(data.loadFinished());
    EXPECT_FALSE(data.hasUserData());  // not before "hero_detail" has arrived
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    std::vector<std::string> urls = LinesStartingWith(app.log(), server.BaseUrl());
    std::vector<std::string> want;
    for (std::string_view name : kTableNames)
        want.push_back(server.BaseUrl() + "Tumbleweld/" + std::string(name) + ".json");
    std::sort(urls.begin(), urls.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(urls, want);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(app.log().Count("success " + std::to_string(n)), 1) << n;
    EXPECT_EQ(app.log().Count("success 10"), 0);
    EXPECT_EQ(data.successCount(), 9);
    EXPECT_TRUE(data.fallbackTables().empty());
    EXPECT_FALSE(app.log().ContainsSubstring("Loi"));
    ExpectTables(data.Tables(), ShippedTables());
    EXPECT_TRUE(data.hasUserData());
}

TEST(StartupLoad, AnUnreachableChapterIsFetchedNoFurtherButTheOtherChapterStillCounts) {
    // chapter2 is served with a changed row, so its rows are seen to come from the server.
    std::string chapter2 = Shipped("chapter2");
    const size_t hp = chapter2.find("\"hp\":");
    ASSERT_NE(hp, std::string::npos);
    const size_t end = chapter2.find_first_of(",}", hp);
    chapter2.replace(hp, end - hp, "\"hp\": 7777");
    TableServer server(
        {{"chapter1", TableServer::Status(404)}, {"chapter2", TableServer::Body(chapter2)}});
    tw::TestApp app;
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    EXPECT_EQ(app.log().Count("Loi Mang"), 1);
    EXPECT_TRUE(app.log().Contains(server.BaseUrl() + "Tumbleweld/chapter2.json"));
    EXPECT_EQ(data.successCount(), 8);
    EXPECT_EQ(data.fallbackTables(), std::vector<std::string>{"chapter1"});
    EXPECT_TRUE(app.log().ContainsSubstring("using the shipped copies: chapter1"));

    // chapter1 from the shipped copy first, then chapter2 as the server sent it.
    BalanceTables want;
    want.LoadEnemyChapters({Shipped("chapter1"), chapter2});
    EXPECT_TRUE(SameRows(data.Tables().enemySpawns, want.enemySpawns));
    BalanceTables shipped;
    shipped.LoadEnemyChapter(Shipped("chapter2"), 1);
    const int firstLevelOfChapter2 = shipped.enemySpawns.front().level;
    EXPECT_EQ(data.GetEnemysWithLevel(firstLevelOfChapter2).front().hp, 7777);
    EXPECT_FALSE(data.GetEnemysWithLevel(1).empty());
}

// One broken table at a time: how it is reported and counted, and that the shipped copy then
// stands in for it without leaving any duplicated or partial rows.
struct BrokenTableCase {
    const char* table;
    TableServer::Answer answer;
    int successCount;
    int networkErrors;  // "Loi Mang"
    int parseErrors;    // "Loi Parse du lieu:..."
};

std::string MalformedAfterTwoRows(std::string_view name, std::string_view missingKey) {
    // Two good rows of the shipped table, then one that lacks a key.
    std::string text = Shipped(name);
    size_t cut = 0;
    for (int row = 0; row < 2; ++row)
        cut = text.find('}', cut) + 1;
    std::string third = text.substr(cut, text.find('}', cut) + 1 - cut);
    const size_t k = third.find("\"" + std::string(missingKey) + "\"");
    third.replace(k, std::string(missingKey).size() + 2, "\"gone\"");
    return text.substr(0, cut) + third + "]";
}

TEST(StartupLoad, ABrokenServerTableFallsBackToTheShippedCopy) {
    const std::vector<BrokenTableCase> cases = {
        {"hero_detail", TableServer::Body(MalformedAfterTwoRows("hero_detail", "hp")), 8, 0, 1},
        {"hero", TableServer::Status(500), 8, 1, 0},
        {"spin", TableServer::Body("{\"not\": \"a list\"}"), 8, 0, 1},
        // A chapter counts when it downloads; its bad text is still replaced.
        {"chapter2", TableServer::Body(MalformedAfterTwoRows("chapter2", "atk")), 9, 0, 0},
        {"exp", TableServer::Status(404), 8, 1, 0},
    };
    const BalanceTables shipped = ShippedTables();
    for (const BrokenTableCase& c : cases) {
        SCOPED_TRACE(c.table);
        TableServer server({{c.table, c.answer}});
        tw::TestApp app;
        StartGame(app, ServerSettings(server));
        DataGameManager& data = Data();
        ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

        EXPECT_EQ(data.successCount(), c.successCount);
        EXPECT_EQ(app.log().Count("Loi Mang"), c.networkErrors);
        const std::vector<std::string> parse = LinesStartingWith(app.log(), "Loi Parse du lieu:");
        EXPECT_EQ(static_cast<int>(parse.size()), c.parseErrors);
        for (const std::string& line : parse)
            EXPECT_GT(line.size(), std::string("Loi Parse du lieu:").size());
        EXPECT_EQ(data.fallbackTables(), std::vector<std::string>{c.table});
        ExpectTables(data.Tables(), shipped);
        ASSERT_TRUE(data.hasUserData());
        ASSERT_EQ(data.UserData().UnlockedHeroes.size(), 1u);
        EXPECT_EQ(data.UserData().UnlockedHeroes[0].attack, shipped.heroesDatas[0].attack);
    }
}

TEST(StartupLoad, AServerThatDoesNotAnswerInTimeIsReplacedByTheShippedCopies) {
    HeldAnswer held;
    std::latch answered(1);  // the server has given its late answer
    TableServer server({{"exp", [wait = held.Waiter(), &answered](httplib::Response& res) {
                             wait();
                             res.set_content("[]", "application/json");
                             answered.count_down();
                         }}});
    tw::TestApp app;
    const HeldAnswer::ReleaseOnExit letGo = held.ReleasedOnExit();
    const auto loadStart = std::chrono::steady_clock::now();
    StartGame(app, ServerSettings(server, /*timeout=*/1.5f));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.successCount() == 8; }));
    EXPECT_FALSE(data.loadFinished());

    // Now time passes: a second and a half of real time later the load gives up on "exp". Game time
    // does not count (with --fast it runs far ahead of the server): frames alone never end it.
    app.Step(120);  // two seconds of game time
    if (std::chrono::steady_clock::now() - loadStart < 1400ms) {
        EXPECT_FALSE(data.loadFinished());
    }
    EXPECT_TRUE(app.RunUntil(
        [&] {
            std::this_thread::sleep_for(10ms);
            return data.loadFinished();
        },
        400));
    EXPECT_EQ(data.fallbackTables(), std::vector<std::string>{"exp"});
    EXPECT_TRUE(app.log().Contains("Data server did not answer within 1.5 s"));
    // The table still waiting is named with its address.
    EXPECT_EQ(LinesStartingWith(app.log(), "Data server table "),
              std::vector<std::string>{"Data server table exp (" + server.BaseUrl() +
                                       "Tumbleweld/exp.json): no answer within 1.5 s"});
    EXPECT_TRUE(SameRows(data.Tables().levelDataSaves, ShippedTables().levelDataSaves));
    EXPECT_EQ(data.successCount(), 8);

    // The late answer changes nothing.
    held.Release();
    answered.wait();
    app.Step(5);
    EXPECT_TRUE(SameRows(data.Tables().levelDataSaves, ShippedTables().levelDataSaves));
    EXPECT_EQ(data.successCount(), 8);
}

TEST(StartupLoad, ServerModeWithNobodyListeningStillReachesTheMenu) {
    // Every request fails at once: nine network errors, no successes, all shipped copies.
    const int port = ClosedPort();
    GameStartSettings s;
    s.loadServer = true;
    s.dataServerUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
    tw::TestApp app;
    StartGame(app, s);
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));
    EXPECT_EQ(app.log().Count("Loi Mang"), 9);
    EXPECT_EQ(data.successCount(), 0);
    EXPECT_EQ(data.fallbackTables().size(), 9u);
    ExpectTables(data.Tables(), ShippedTables());
    app.RunFor(3.2);
    EXPECT_EQ(tw::SceneManager::GetActiveScene().name(), "MainMenu");
}

}  // namespace
