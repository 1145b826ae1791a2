#pragma once
// Helpers of the start-up tests: the shipped tables, a real data server on 127.0.0.1 and
// stepping the game while the network answers.

#include "engine/testing/LocalHttpServer.h"
//
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/TextFile.h"
#include "engine/testing/NetworkTestUtil.h"
#include "engine/testing/TestApp.h"
#include "game/content/GameContent.h"
#include "game/data/AssetPaths.h"
#include "game/data/BalanceTables.h"
#include "game/data/DataGameManager.h"
#include "game/data/TableNames.h"
#include "game/data/TableSchema.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/ui/menus/RunStatics.h"

namespace startup_test {
using namespace std::chrono_literals;

inline std::string Shipped(std::string_view name) {
    std::string text;
    EXPECT_TRUE(tw::ReadTextFile(AssetDir() / "tables" / (std::string(name) + ".json"), text))
        << name;
    return text;
}

inline BalanceTables ShippedTables() {
    BalanceTables t;
    t.LoadHeroShopData(Shipped("hero"));
    t.LoadHeroesData(Shipped("hero_detail"));
    t.LoadSpinData(Shipped("spin"));
    t.LoadDailyRewardData(Shipped("daily_rewad"));
    t.LoadShopData(Shipped("shop"));
    t.LoadWeaponData(Shipped("weapons"));
    t.LoadEnemyChapters({Shipped("chapter1"), Shipped("chapter2")});
    t.LoadLevelData(Shipped("exp"));
    return t;
}

// Row-by-row equality over every field the table reads.
template <typename Record>
::testing::AssertionResult SameRows(const std::vector<Record>& got,
                                    const std::vector<Record>& want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows instead of " << want.size();
    for (size_t i = 0; i < got.size(); ++i) {
        for (const auto& key : TableSchema<Record>::keys) {
            if (got[i].*key.field != want[i].*key.field)
                return ::testing::AssertionFailure()
                       << "row " << i + 1 << " \"" << key.key << "\": " << got[i].*key.field
                       << " instead of " << want[i].*key.field;
        }
    }
    return ::testing::AssertionSuccess();
}

inline void ExpectTables(const BalanceTables& got, const BalanceTables& want) {
    EXPECT_TRUE(SameRows(got.heroShopDatas, want.heroShopDatas)) << "hero";
    EXPECT_TRUE(SameRows(got.heroesDatas, want.heroesDatas)) << "hero_detail";
    EXPECT_TRUE(SameRows(got.spinDatas, want.spinDatas)) << "spin";
    EXPECT_TRUE(SameRows(got.dailyRewardDatas, want.dailyRewardDatas)) << "daily_rewad";
    EXPECT_TRUE(SameRows(got.shopDatas, want.shopDatas)) << "shop";
    EXPECT_TRUE(SameRows(got.weaponDatas, want.weaponDatas)) << "weapons";
    EXPECT_TRUE(SameRows(got.enemySpawns, want.enemySpawns)) << "chapters";
    EXPECT_TRUE(SameRows(got.levelDataSaves, want.levelDataSaves)) << "exp";
}

// Serves "/Tumbleweld/<name>.json" for the nine tables, from the shipped copies unless a test
// gives a table its own answer.
class TableServer {
public:
    using Answer = std::function<void(httplib::Response&)>;

    explicit TableServer(std::map<std::string, Answer> answers = {})
        : answers_(std::move(answers)) {
        for (std::string_view name : kTableNames) {
            const std::string n(name);
            Answer answer = answers_.count(n) ? answers_[n] : Body(Shipped(n));
            server_.routes.Get(
                "/Tumbleweld/" + n + ".json",
                [answer](const httplib::Request&, httplib::Response& res) { answer(res); });
        }
        EXPECT_TRUE(server_.Start());
    }

    static Answer Body(std::string text) {
        return [text](httplib::Response& res) { res.set_content(text, "application/json"); };
    }
    static Answer Status(int status) {
        return [status](httplib::Response& res) {
            res.status = status;
            res.set_content("nope", "text/plain");
        };
    }

    std::string BaseUrl() const { return server_.Url("/"); }

private:
    std::map<std::string, Answer> answers_;
    tw::testing::LocalHttpServer server_;
};

// An answer the test holds back until it lets it go. It waits on the test alone, never on a
// length of wall time: on a loaded machine a time limit let the table through while the test
// still counted on it being held.
class HeldAnswer {
public:
    // Lets the answer go when the test leaves, passed or failed, so neither the game's worker nor
    // the server's thread is left waiting; keep it after the app and the server.
    class ReleaseOnExit {
    public:
        explicit ReleaseOnExit(std::shared_ptr<std::atomic<bool>> released)
            : released_(std::move(released)) {}
        ReleaseOnExit(const ReleaseOnExit&) = delete;
        ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;
        ~ReleaseOnExit() { released_->store(true); }

    private:
        std::shared_ptr<std::atomic<bool>> released_;
    };

    void Release() { released_->store(true); }
    [[nodiscard]] ReleaseOnExit ReleasedOnExit() const { return ReleaseOnExit(released_); }
    // For the server's handler: waits, on the server's thread, until the test lets go.
    std::function<void()> Waiter() const {
        return [released = released_] {
            while (!released->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }

private:
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
};

// The server's answers reach the game only while frames run. The clock is held still meanwhile,
// so the load's time-out and the start bar see no time pass however long the network takes.
inline bool StepWhileWaiting(tw::TestApp& app, const std::function<bool()>& done,
                             int maxFrames = 20000) {
    const double step = app.clock().autoStep();
    app.clock().SetAutoStep(0);
    bool ok = false;
    for (int i = 0; i < maxFrames && !ok; ++i) {
        app.Step();
        ok = done();
        if (!ok) std::this_thread::sleep_for(1ms);
    }
    app.clock().SetAutoStep(step);
    return ok;
}

using tw::ClosedPort;

inline DataGameManager& Data() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    EXPECT_NE(data, nullptr);
    return *data;
}

// Starts the game as a new process would: the run-wide statics back at their defaults.
inline void StartGame(tw::TestApp& app, const GameStartSettings& settings) {
    ResetRunStatics();
    RegisterGameContent(settings);
    app.LoadScene(std::string(kStartupSceneName));
}

inline GameStartSettings ServerSettings(const TableServer& server, float timeout = 15.f) {
    GameStartSettings s;
    s.loadServer = true;
    s.dataServerUrl = server.BaseUrl();
    s.dataServerTimeoutSeconds = timeout;
    return s;
}

inline std::vector<std::string> LinesStartingWith(const tw::LogCapture& log,
                                                  std::string_view prefix) {
    std::vector<std::string> out;
    for (const tw::LogLine& line : log.Lines())
        if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
    return out;
}

}  // namespace startup_test
