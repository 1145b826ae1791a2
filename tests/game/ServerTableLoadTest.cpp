// Tables from the data server (a real HTTP server on 127.0.0.1) are checked before they replace
// the shipped copies, and every failure is logged so that a person can tell what went wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/ServiceControls.h"
#include "game/data/UserDataStore.h"
#include "game/services/IAPManager.h"
#include "tests/game/StartupTestUtil.h"

namespace {

using namespace startup_test;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// The shipped table `name` with `change` applied, as the server would send it.
std::string Changed(std::string_view name, const std::function<void(json&)>& change) {
    json table = json::parse(Shipped(name));
    change(table);
    return table.dump(1);
}

std::string TableUrl(const TableServer& server, std::string_view name) {
    return server.BaseUrl() + "Tumbleweld/" + std::string(name) + ".json";
}

// Lines naming a table's failure: "Data server table <name> (<url>): <reason>".
std::vector<std::string> FailureLines(const tw::LogCapture& log, std::string_view name) {
    return LinesStartingWith(log, "Data server table " + std::string(name) + " (");
}

struct BadTableCase {
    const char* table;
    std::function<std::string()> text;
    const char* problem;  // the first problem, as --check-tables names it
};

// Tables that read cleanly but that no designer would ship: each is counted as downloaded, then
// refused by the check, and the shipped copy stands in for it alone.
TEST(ServerTableLoad, ATableThatFailsTheCheckFallsBackToItsShippedCopy) {
    const BadTableCase cases[] = {
        {"shop", [] { return Changed("shop", [](json& t) { t[1]["gem"] = -500; }); },
         R"(shop.json: row 2: key "gem" is -500; it must not be negative)"},
        {"shop", [] { return Changed("shop", [](json& t) { t[0]["price_gem"] = "-30"; }); },
         R"(shop.json: row 1: key "price_gem" is -30; it must not be negative)"},
        {"hero_detail", [] { return Changed("hero_detail", [](json& t) { t[0]["hp"] = -100; }); },
         R"(hero_detail.json: row 1: key "hp" is -100; it must not be negative)"},
        {"hero", [] { return std::string("[]"); }, "hero.json: has no rows"},
        {"hero", [] { return Changed("hero", [](json& t) { t[4]["buy_gem"] = -150; }); },
         R"(hero.json: row 5: key "buy_gem" is -150; it must not be negative)"},
        {"spin", [] { return Changed("spin", [](json& t) { t[0]["gold"] = 2000000000; }); },
         R"(spin.json: row 1: key "gold" is 2000000000, far above any balance value (at most 1000000))"},
        {"daily_rewad", [] { return Changed("daily_rewad", [](json& t) { t[1]["gem"] = -5; }); },
         R"(daily_rewad.json: row 2: key "gem" is -5; it must not be negative)"},
        {"weapons", [] { return Changed("weapons", [](json& t) { t[0]["atk"] = -5; }); },
         R"(weapons.json: row 1: key "atk" is -5; it must not be negative)"},
        {"chapter1", [] { return Changed("chapter1", [](json& t) { t[0]["hp"] = -50; }); },
         R"(chapter1.json: row 1: key "hp" is -50; it must not be negative)"},
        {"exp", [] { return Changed("exp", [](json& t) { t[3]["exp"] = 0; }); },
         R"(exp.json: row 4: key "exp" is 0; it must be above 0 (the level-up divides by it))"},
    };
    const BalanceTables shipped = ShippedTables();
    for (const BadTableCase& c : cases) {
        SCOPED_TRACE(c.problem);
        TableServer server({{c.table, TableServer::Body(c.text())}});
        tw::TestApp app;
        StartGame(app, ServerSettings(server));
        DataGameManager& data = Data();
        ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

        EXPECT_EQ(data.successCount(), 9) << "it downloaded and read";
        EXPECT_FALSE(app.log().ContainsSubstring("Loi "));
        EXPECT_EQ(
            FailureLines(app.log(), c.table),
            std::vector<std::string>{
                "Data server table " + std::string(c.table) + " (" + TableUrl(server, c.table) +
                "): fails the table check, using the shipped copy: " + c.problem});
        EXPECT_EQ(data.fallbackTables(), std::vector<std::string>{c.table});
        ExpectTables(data.Tables(), shipped);
        // A first start's hero is a copy of the checked first hero-level row.
        ASSERT_TRUE(data.hasUserData());
        ASSERT_EQ(data.UserData().UnlockedHeroes.size(), 1u);
        EXPECT_EQ(data.UserData().UnlockedHeroes[0].health, shipped.heroesDatas[0].health);
        EXPECT_GT(data.UserData().UnlockedHeroes[0].health, 0);
    }
}

// The shop's store packs pay what the checked table says: never negative or absurd gems, in the
// record or on disk.
TEST(ServerTableLoad, APurchaseAfterABadServerShopPaysTheShippedGems) {
    const std::string shop = Changed("shop", [](json& t) {
        t[1]["gem"] = -500;        // pack 2
        t[3]["gem"] = 2000000000;  // pack 4
    });
    TableServer server({{"shop", TableServer::Body(shop)}});
    const std::string dir = tw::TestApp::MakeTempDir();
    {
        tw::TestApp app(tw::TestAppOptions{.dataDir = dir});
        tw::ServiceControls controls(app.engine());
        StartGame(app, ServerSettings(server));
        DataGameManager& data = Data();
        ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));
        app.Step(3);  // the store is ready
        IAPManager* iap = IAPManager::InstanceIfExists();
        ASSERT_NE(iap, nullptr);
        ASSERT_TRUE(iap->IsInitialized());

        const int before = data.UserData().Gem;
        controls.SetAutomaticPurchaseOutcome(tw::PurchaseOutcome::Success);
        iap->BuyProductID(IAPManager::GEM_2, {});  // no callback: paid by the shop table
        app.Step(3);
        EXPECT_EQ(data.UserData().Gem, before + 330);
        iap->BuyProductID(IAPManager::GEM_4, {});
        app.Step(3);
        EXPECT_EQ(data.UserData().Gem, before + 330 + 1500);
        EXPECT_TRUE(
            app.log().ContainsSubstring("330 gems granted for com.velquin.Tumbleweld.gem2"));
    }
    // What the next start finds.
    {
        tw::TestApp app(tw::TestAppOptions{.dataDir = dir});
        const auto stored =
            UserDataSave::FromJson(tw::PlayerPrefs::GetString(UserDataStore::kUserDataKey));
        ASSERT_TRUE(stored.record);
        EXPECT_EQ(stored.record->Gem, 50 + 330 + 1500);
    }
    std::filesystem::remove_all(dir);
}

// Values that do not parse keep their meaning: the sheet's empty cell is none (0, or -1 for a
// weapon), and such a table is used as the server sends it.
TEST(ServerTableLoad, AnEmptyCellIsNoneAndTheServerTableIsUsed) {
    const std::string shop = Changed("shop", [](json& t) { t[0]["price_video"] = ""; });
    const std::string hero = Changed("hero", [](json& t) {
        t[3]["id_weapons"] = "";
        t[3]["buy_gold"] = 4321;
    });
    TableServer server({{"shop", TableServer::Body(shop)}, {"hero", TableServer::Body(hero)}});
    tw::TestApp app;
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    EXPECT_TRUE(data.fallbackTables().empty());
    EXPECT_EQ(data.GetShopDataWithID(1)->price_video, 0);
    const std::optional<HeroShopDataSave> hero3 = data.GetHeroShopDataWithID(3);
    ASSERT_TRUE(hero3);
    EXPECT_EQ(hero3->id_weapon, -1);
    EXPECT_EQ(hero3->buy_gold, 4321);
}

// A changed table that breaks a table it does not name itself is given up, not the one that
// reports the problem (the server sent that one unchanged).
TEST(ServerTableLoad, AServerTableThatBreaksAnotherFallsBackAlone) {
    // Weapon 9 goes, but hero 9 and a chapter-2 enemy hold it.
    const std::string weapons = Changed("weapons", [](json& t) { t.erase(t.size() - 1); });
    TableServer server({{"weapons", TableServer::Body(weapons)}});
    tw::TestApp app;
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    EXPECT_EQ(data.fallbackTables(), std::vector<std::string>{"weapons"});
    EXPECT_EQ(FailureLines(app.log(), "weapons"),
              std::vector<std::string>{
                  "Data server table weapons (" + TableUrl(server, "weapons") +
                  "): does not fit the other tables, using the shipped copy: hero.json: row 10: "
                  "key \"id_weapons\" names weapon 9, which is not in weapons.json"});
    ExpectTables(data.Tables(), ShippedTables());
}

// When two changed tables both have problems, the one the other names goes first, and the other
// is kept when it then fits.
TEST(ServerTableLoad, AnEmptyHeroTableDoesNotTakeTheGoodHeroStatsWithIt) {
    const std::string detail = Changed("hero_detail", [](json& t) { t[0]["atk"] = 11; });
    TableServer server(
        {{"hero", TableServer::Body("[]")}, {"hero_detail", TableServer::Body(detail)}});
    tw::TestApp app;
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    EXPECT_EQ(data.fallbackTables(), std::vector<std::string>{"hero"});
    EXPECT_EQ(data.Tables().heroesDatas.front().attack, 11);
    EXPECT_EQ(data.UserData().UnlockedHeroes.at(0).attack, 11);
    EXPECT_TRUE(SameRows(data.Tables().heroShopDatas, ShippedTables().heroShopDatas));
}

// Next to the fixed lines "Loi Mang" and "Loi Parse du lieu:", one line names the table, its
// address and what the server or the transfer said.
TEST(ServerTableLoad, EachFailureNamesTheTableItsAddressAndTheCause) {
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    TableServer server({{"hero", TableServer::Status(500)},
                        {"spin", TableServer::Body(R"({"not": "a list"})")},
                        {"exp", TableServer::Body(deep)},
                        {"chapter2", TableServer::Status(404)}});
    tw::TestApp app;
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    EXPECT_EQ(app.log().Count("Loi Mang"), 2);
    std::vector<std::string> parse = LinesStartingWith(app.log(), "Loi Parse du lieu:");
    std::sort(parse.begin(), parse.end());  // in the order the answers came
    EXPECT_EQ(parse, (std::vector<std::string>{
                         "Loi Parse du lieu:nested deeper than 64 levels (at byte 65)",
                         "Loi Parse du lieu:the top level is not an array of rows"}));
    const auto line = [&](std::string_view name, const std::string& reason) {
        return std::vector<std::string>{"Data server table " + std::string(name) + " (" +
                                        TableUrl(server, name) + "): " + reason};
    };
    EXPECT_EQ(FailureLines(app.log(), "hero"), line("hero", "HTTP status 500"));
    EXPECT_EQ(FailureLines(app.log(), "chapter2"), line("chapter2", "HTTP status 404"));
    EXPECT_EQ(FailureLines(app.log(), "spin"),
              line("spin", "HTTP status 200, but its 17 bytes do not read as the table"));
    EXPECT_EQ(FailureLines(app.log(), "exp"),
              line("exp", "HTTP status 200, but its 120000 bytes do not read as the table"));
    for (const tw::LogLine& l : app.log().Lines())
        EXPECT_LT(l.text.size(), 400u) << "no line carries the served text";
    EXPECT_EQ(data.fallbackTables(), (std::vector<std::string>{"hero", "spin", "chapter2", "exp"}));
    ExpectTables(data.Tables(), ShippedTables());
}

TEST(ServerTableLoad, ATransferErrorIsNamedWithItsText) {
    GameStartSettings s;
    s.loadServer = true;
    s.dataServerUrl = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    tw::TestApp app;
    StartGame(app, s);
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));
    const std::vector<std::string> lines = FailureLines(app.log(), "hero");
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix =
        "Data server table hero (" + s.dataServerUrl + "Tumbleweld/hero.json): ";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), prefix.size()) << "the transfer's error text";
    EXPECT_THAT(lines[0], HasSubstr("onnect")) << "curl's words for a refused connection";
}

// A user name, password or query in the server's address never reaches the log.
TEST(ServerTableLoad, CredentialsInTheAddressAreNotLogged) {
    TableServer server({{"exp", TableServer::Status(403)}});
    const std::string base = server.BaseUrl();  // http://127.0.0.1:<port>/
    GameStartSettings s = ServerSettings(server);
    s.dataServerUrl = "http://reader:s3cret@" + base.substr(std::string("http://").size());
    tw::TestApp app;
    StartGame(app, s);
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.loadFinished(); }));

    EXPECT_EQ(data.successCount(), 8) << "the tables still come with the credentials";
    for (const tw::LogLine& l : app.log().Lines()) {
        EXPECT_THAT(l.text, Not(HasSubstr("s3cret")));
        EXPECT_THAT(l.text, Not(HasSubstr("reader")));
    }
    EXPECT_EQ(FailureLines(app.log(), "exp"),
              std::vector<std::string>{"Data server table exp (" + TableUrl(server, "exp") +
                                       "): HTTP status 403"});
    EXPECT_TRUE(app.log().Contains(TableUrl(server, "hero")));
}

}  // namespace
