// The autoplay pilot in process, on a player's phone (analytics on): over several matches of
// menus, wheels, videos, upgrades and heroes, the saved record's gold and gems are the start
// balances plus every logged payout minus every logged price.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayActor.h"
#include "app/autoplay/AutoplayObserver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/time/TestDeviceClock.h"
#include "game/content/GameContent.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/UserDataSave.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/QuillManager.h"
#include "game/ui/menus/RunStatics.h"

namespace {

constexpr int kMatches = 8;
// Works out to 72,000 frames, or 9,000 for each match at sixty frames a second. It is an upper
// bound only: the loop normally ends earlier, and the limit keeps a pilot that neither finishes
// nor reports being stuck from running forever.
constexpr int kMaxFrames = kMatches * 150 * 60;  // two and a half minutes of game a match
// Integer division gives 166,666 ticks, so sixty frames advance the clock by 9,999,960 ticks, 40
// short of a full second. Nothing below depends on that remainder.
constexpr int64_t kTicksPerFrame = 10'000'000 / 60;

// The pilot taps a share of its buttons twice in quick succession: the line holds all the same.
class AutoplayLedger : public ::testing::TestWithParam<uint64_t> {};

TEST_P(AutoplayLedger, TheRecordsBalancesAreTheStartPlusLoggedPayoutsMinusLoggedPrices) {
    const std::string dir = tw::TestApp::MakeTempDir();
    {
        tw::TestAppOptions options;
        options.dataDir = dir;
        tw::TestApp app(options);
        tw::TestDeviceClock& device =
            DeviceClockSystem::Install(std::make_unique<tw::TestDeviceClock>(
                *tw::DateTime::Parse("2026-05-04T09:00:00.0000000+02:00")));
        tw::ServiceControls controls(app.engine());
        ResetRunStatics();
        RegisterGameContent(GameStartSettings{});

        tw::GameObject& pilot = tw::GameObject::Create("AutoplayPilot");
        auto& observer = pilot.AddComponent<AutoplayObserver>();
        std::vector<std::string> lines;
        observer.print = [&lines](const std::string& line) { lines.push_back(line); };
        auto& actor = pilot.AddComponent<AutoplayActor>();
        actor.seed = GetParam();
        ASSERT_GT(actor.doubleTapShare, 0.f);
        actor.matchesWanted = kMatches;
        actor.observer = tw::Ref<AutoplayObserver>(observer);
        tw::DontDestroyOnLoad(pilot);
        const std::shared_ptr<AutoplayReport> report = observer.report;
        const std::shared_ptr<AutoplayOutcome> outcome = actor.outcome;

        app.LoadScene(std::string(kStartupSceneName));
        for (int f = 0; f < kMaxFrames && !outcome->finished && !outcome->stuck; ++f) {
            // A player's phone logs what a test device keeps to itself.
            if (QuillManager* quill = QuillManager::Instance())
                quill->quillSetting.isTestDevice = false;
            device.Advance(tw::TimeSpan::FromTicks(kTicksPerFrame));
            app.Step();
        }
        ASSERT_TRUE(outcome->finished) << "stuck at " << outcome->stuckAt;
        ASSERT_EQ(lines.size(), static_cast<size_t>(kMatches));
        EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);

        controls.analytics().WaitForCallbacks();
        GoldGemLedger ledger;
        for (const auto& e : controls.analytics().events()) {
            if (e.name != "event_gold_gem") continue;
            for (const auto& p : e.params)
                if (p.name != "level") AddToLedger(ledger, p.name, p.value);
        }
        const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
        ASSERT_TRUE(stored.record.has_value()) << stored.error;
        ASSERT_TRUE(report->startGold && report->startGems);
        EXPECT_GT(ledger.goldIn, 0);
        EXPECT_EQ(stored.record->Gold, *report->startGold + ledger.goldIn - ledger.goldOut)
            << report->Summary(ledger);
        EXPECT_EQ(stored.record->Gem, *report->startGems + ledger.gemsIn - ledger.gemsOut)
            << report->Summary(ledger);
        // The pay the match lines report is the pay the log has, apart from what the menus gave.
        int matchGold = 0;
        for (const AutoplayMatch& m : report->matches)
            matchGold += m.gold;
        long long loggedWinGold = 0;
        for (const auto& e : controls.analytics().events())
            if (e.name == "event_gold_gem")
                for (const auto& p : e.params)
                    if (p.name == "gold_in_win_level") loggedWinGold += p.value;
        EXPECT_EQ(matchGold, loggedWinGold);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayLedger, ::testing::Values(7u, 5u, 23u));

}  // namespace
