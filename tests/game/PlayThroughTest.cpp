// The game played headless from its start-up scene the way a player plays it: taps on buttons, a
// finger on the joystick, the back key. Only what a player can do drives the game; the record in
// the store and the analytics log are read back to check every step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/time/TestDeviceClock.h"
#include "engine/ui/Text.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/PilotSteering.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "game/progression/EndGamePopup.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/rewards/KeySaveTime.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/rewards/TimeRewardPopup.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/SettingPopup.h"

namespace {

using Label = UI::PopupManager::labels;
using tw::Vec2;

constexpr const char* kMenu = "ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/";
constexpr const char* kJoystick = "GameplayUI/PlayerUI/LeftControl/Joystick";
constexpr int kMaxMatchFrames = 90 * 60;  // a minute and a half of game time
constexpr int64_t kTicksPerFrame = 10'000'000 / 60;

std::string Popup(Label id, const std::string& rest) {
    return "PopupCanvas/PopupParent/" + std::string(UI::PopupManager::LabelName(id)) + "/Panel/" +
           rest;
}
std::string EndPopup(const std::string& rest) {
    return Popup(Label::EndGamePopup, rest);
}

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

struct Logged {
    std::string name;
    std::string parameter;
    int64_t value;
    bool operator==(const Logged&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Logged& l) {
    return o << l.name << "(" << l.parameter << "=" << l.value << ")";
}

UserDataSave StoredRecord() {
    const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
    EXPECT_TRUE(stored.record.has_value()) << stored.error;
    return stored.record.value_or(UserDataSave{});
}

class PlayThrough : public ::testing::Test {
protected:
    PlayThrough() : dir_(tw::TestApp::MakeTempDir()) {}
    ~PlayThrough() override {
        Quit();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A new run of the game on the same data folder, the device showing `now`, up to the menu.
    void Launch(const tw::DateTime& now) {
        Quit();
        tw::TestAppOptions options;
        options.dataDir = dir_;
        app.emplace(options);
        device = &DeviceClockSystem::Install(std::make_unique<tw::TestDeviceClock>(now));
        ui.emplace(*app);
        controls.emplace(app->engine());
        // As a new process starts: the loading bar's run-wide target at its default.
        LoadingBar::toSceneName = "MainMenu";
        RegisterGameScenes(GameStartSettings{});
        MenuScreens::Register();
        app->LoadScene(std::string(kStartupSceneName));
        ASSERT_TRUE(RunUntil([] { return InMenu(); }, 3000));
        // The test device logs nothing; a player's phone does.
        QuillManager::Instance()->quillSetting.isTestDevice = false;
        RunFor(0.5);
        // An ad shown at the start: the player closes it.
        if (controls->AdShowing()) {
            controls->CloseAdEarly();
            Frame();
        }
    }
    void Quit() {
        ui.reset();
        controls.reset();
        app.reset();
        device = nullptr;
    }

    static bool InMenu() {
        return ActiveScene() == "MainMenu" && UI::PopupManager::InstanceIfExists() &&
               UI::PopupManager::Instance().ready();
    }
    static UserDataSave& User() { return DataGameManager::Instance().UserData(); }

    // One frame, the device's clock keeping pace with the game's.
    void Frame() {
        device->Advance(tw::TimeSpan::FromTicks(kTicksPerFrame));
        app->Step();
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            Frame();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Tap(const std::string& path) {
        RunUntil([&] { return ui->IsTappable(path); }, 60 * 30);
        ASSERT_TRUE(ui->Tap(path)) << path << ": " << ui->lastError();
    }

    // The menu's fight button, through the loading scene, to the match's first frame.
    void Fight() {
        Tap(std::string(kMenu) + "FightPulse/FightButton");
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600));
        Frame();
    }
    // The match played to its end: a finger steering at the enemy round the saw, or no finger.
    void PlayMatch(bool steer) {
        ASSERT_NE(GameplayManager::Instance(), nullptr);
        const Vec2 press = ui->ScreenPoint(kJoystick);
        if (steer) ui->PointerDown(1, press);
        for (int f = 0; f < kMaxMatchFrames && !GameplayManager::EndGame; ++f) {
            GameplayManager* m = GameplayManager::Instance();
            ASSERT_NE(m, nullptr);
            if (!steer) {
                Frame();
                continue;
            }
            const Vec2 dir = PilotSteering::Direction(*m);
            device->Advance(tw::TimeSpan::FromTicks(kTicksPerFrame));
            ui->PointerMove(1, press + Vec2{dir.x * 120, -dir.y * 120});  // screen y is down
        }
        if (steer) ui->PointerUp(1, press);
        ASSERT_TRUE(GameplayManager::EndGame) << "no end of the match";
        ASSERT_TRUE(
            RunUntil([] { return UI::PopupManager::Instance().IsOpen(Label::EndGamePopup); }, 600));
        // The interstitial shown after a match: the player closes it.
        RunFor(0.5);
        if (controls->AdShowing()) controls->CloseAdEarly();
        Frame();
    }
    UI::EndGamePopup& EndGame() {
        auto* p = dynamic_cast<UI::EndGamePopup*>(
            UI::PopupManager::Instance().GetPopupDefinition(Label::EndGamePopup));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Spins the lucky wheel and passes the special one by; what the popup will pay.
    std::pair<int, int> SpinAndSkip() {
        Tap(EndPopup("Win/LuckyWheelPanel/SpinLuckyButton"));
        Tap(EndPopup("Win/SpecialWheelPanel/NoThanksButton"));
        UI::EndGamePopup& p = EndGame();
        return {p.gold, p.exp};
    }

    // The game's own events (not the ad network's) since `from`.
    std::vector<Logged> Events(size_t from = 0) const {
        controls->analytics().WaitForCallbacks();
        std::vector<Logged> out;
        const auto all = controls->analytics().events();
        for (size_t i = from; i < all.size(); ++i) {
            const auto& e = all[i];
            if (e.name.rfind("event_", 0) != 0 && e.name.rfind("behaviour_", 0) != 0) continue;
            const auto& p = e.params.back();
            out.push_back({e.name, p.name, p.value});
        }
        return out;
    }
    size_t EventCount() const {
        controls->analytics().WaitForCallbacks();
        return controls->analytics().events().size();
    }

    std::optional<tw::TestApp> app;
    std::optional<tw::UiTestDriver> ui;
    std::optional<tw::ServiceControls> controls;
    tw::TestDeviceClock* device = nullptr;

private:
    std::string dir_;
};

const tw::DateTime kMorning = *tw::DateTime::Parse("2026-05-04T09:00:00.0000000+02:00");

TEST_F(PlayThrough, WinLevelOneSpinSkipTakeTheRewardAndGoToTheNextLevel) {
    Launch(kMorning);
    const UserDataSave before = User();
    ASSERT_EQ(before.CurrentGameLevel, 1);
    Fight();
    PlayMatch(true);
    UI::EndGamePopup& p = EndGame();
    ASSERT_TRUE(p.winObj->activeInHierarchy()) << "the scripted finger lost";
    const size_t mark = EventCount();
    const int gold = SpinAndSkip().first;
    EXPECT_GT(gold, 0);
    Tap(EndPopup("Win/RewardPanel/NextLevelButton"));
    EXPECT_EQ(ActiveScene(), "LoadingScene");

    const UserDataSave stored = StoredRecord();
    EXPECT_EQ(stored.CurrentGameLevel, before.CurrentGameLevel + 1);
    EXPECT_EQ(stored.Gold, before.Gold + gold);
    EXPECT_EQ(stored.Gem, before.Gem);
    EXPECT_EQ(stored.ToJson(), User().ToJson());
    EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_gold_gem", "gold_in_spin", gold},
                                                 {"event_gold_gem", "gem_in_spin", 0},
                                                 {"event_gold_gem", "gold_in_win_level", gold},
                                                 {"behaviour_win", "bt_next", 1}}));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600));
    Frame();
    EXPECT_EQ(User().CurrentGameLevel, 2);
    EXPECT_FALSE(GameplayManager::EndGame);
}

// A day of the game: the daily reward, a match lost by standing still, a match won, the play-time
// reward once its period has run on the device's clock, the music switched off, the back key's
// quit, and the next start reading it all back.
TEST_F(PlayThrough, ADayOfTheGameIsSavedAndLoggedStepByStepAndSurvivesARestart) {
    namespace KeySaveTime = UI::KeySaveTime;
    Launch(kMorning);
    UserDataSave want = User();
    ASSERT_EQ(want.CurrentGameLevel, 1);
    const auto stored = [] {
        const UserDataSave r = StoredRecord();
        return std::tuple{r.Gold, r.Gem, r.CurrentGameLevel, r.Level, r.Exp};
    };
    const auto expected = [&] {
        return std::tuple{want.Gold, want.Gem, want.CurrentGameLevel, want.Level, want.Exp};
    };

    // The daily reward: ready on the first morning, day 1 pays 100 gold.
    ASSERT_TRUE(UI::TimeRewardCore::DailyRewardReady());
    size_t mark = EventCount();
    Tap(std::string(kMenu) + "DailyRewardButton");
    RunFor(3.2);  // the plain claim shows after 3 s
    Tap(Popup(Label::DailyRewardPopup, "ClaimBtn/NormalClaimButton"));
    RunFor(0.5);
    want.Gold += 100;
    EXPECT_EQ(stored(), expected()) << "daily reward";
    EXPECT_FALSE(UI::TimeRewardCore::DailyRewardReady());
    EXPECT_EQ(tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 0), 2);
    EXPECT_EQ(Events(mark),
              (std::vector<Logged>{{"event_start_game", "bt_daily", 1},
                                   {"event_gold_gem", "gold_in_upgrade_daily", 100}}));
    Tap(Popup(Label::DailyRewardPopup, "CloseButton"));
    RunFor(0.5);

    // A match lost by standing still: level 1 cannot fall, nothing is paid.
    mark = EventCount();
    Fight();
    PlayMatch(false);
    ASSERT_TRUE(EndGame().loseObj->activeInHierarchy());
    RunFor(1.0);
    Tap(EndPopup("Lose/HomeButton"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 600));
    EXPECT_EQ(stored(), expected()) << "lost match";
    EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_fight", 1},
                                                 {"behaviour_lose", "bt_home", 1}}));

    // A match won: the lucky wheel's prize and the next level.
    mark = EventCount();
    Fight();
    PlayMatch(true);
    ASSERT_TRUE(EndGame().winObj->activeInHierarchy()) << "the scripted finger lost";
    const int gold = SpinAndSkip().first;
    Tap(EndPopup("Win/RewardPanel/HomeButton"));
    ASSERT_TRUE(RunUntil([] { return InMenu(); }, 600));
    want.Gold += gold;
    want.CurrentGameLevel = 2;
    want.Level = User().Level;
    want.Exp = User().Exp;
    EXPECT_EQ(stored(), expected()) << "won match";
    EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_fight", 1},
                                                 {"event_gold_gem", "gold_in_spin", gold},
                                                 {"event_gold_gem", "gem_in_spin", 0},
                                                 {"event_gold_gem", "gold_in_win_level", gold},
                                                 {"behaviour_win", "bt_home", 1}}));

    // The play-time reward: counting down until an hour has gone by on the device.
    Tap(std::string(kMenu) + "FreeGemButton");
    RunFor(0.5);
    {
        auto* p = dynamic_cast<UI::TimeRewardPopup*>(
            UI::PopupManager::Instance().GetPopupDefinition(Label::TimeRewardPopup));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->claimBtn->activeSelf());
        EXPECT_TRUE(p->remainingBtn->activeSelf());
    }
    Tap(Popup(Label::TimeRewardPopup, "CloseButton"));
    RunFor(0.5);
    // The phone put away for an hour, then the game brought back.
    app->engine().SendApplicationFocus(false);
    app->engine().SendApplicationPause(true);
    Frame();
    device->Advance(tw::TimeSpan::FromHours(1));
    app->engine().SendApplicationPause(false);
    app->engine().SendApplicationFocus(true);
    RunFor(0.5);
    mark = EventCount();
    Tap(std::string(kMenu) + "FreeGemButton");
    RunFor(3.2);
    int timeGold = 0, timeGems = 0;
    {
        auto* p = dynamic_cast<UI::TimeRewardPopup*>(
            UI::PopupManager::Instance().GetPopupDefinition(Label::TimeRewardPopup));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->claimBtn->activeSelf())
            << p->remainingTimeText->text() << " last claimed "
            << tw::PlayerPrefs::GetString(KeySaveTime::TR_LAST_CLAIMED) << " now "
            << device->Now().Format();
        timeGold = std::stoi(p->totalGoldText->text());
        timeGems = std::stoi(p->totalGemText->text());
    }
    const int minutes = static_cast<int>(UI::TimeRewardCore::Instance().totalPlaytime) / 60;
    EXPECT_EQ(timeGold, UI::TimeRewardPopup::GoldFor(minutes, false));
    Tap(Popup(Label::TimeRewardPopup, "ClaimBtn/NormalClaimButton"));
    RunFor(0.5);
    want.Gold += timeGold;
    want.Gem += timeGems;
    EXPECT_EQ(stored(), expected()) << "play-time reward";
    EXPECT_EQ(Events(mark),
              (std::vector<Logged>{{"event_start_game", "bt_free_gem", 1},
                                   {"event_gold_gem", "gold_in_time_reward", timeGold},
                                   {"event_gold_gem", "gem_in_time_reward", timeGems}}));
    Tap(Popup(Label::TimeRewardPopup, "CloseButton"));
    RunFor(0.5);

    // The music off.
    mark = EventCount();
    Tap(std::string(kMenu) + "TopBar/SettingsButton");
    RunFor(0.5);
    Tap(Popup(Label::SettingPopup, "MusicToggle"));
    EXPECT_EQ(tw::PlayerPrefs::GetInt(UI::SettingPopup::SettingKey::ST_MUSIC, -1), 0);
    Tap(Popup(Label::SettingPopup, "CloseButton"));
    RunFor(0.5);
    EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_setting", 1}}));

    // The back key asks, yes quits.
    ui->PressKey(tw::KeyCode::Escape);
    ASSERT_TRUE(RunUntil(
        [] { return UI::PopupManager::Instance().IsOpen(Label::ExitGameConfirmPopup); }, 120));
    RunFor(0.5);
    if (controls->AdShowing()) controls->CloseAdEarly();
    Tap(Popup(Label::ExitGameConfirmPopup, "YesButton"));
    EXPECT_TRUE(app->engine().quitRequested());
    const tw::DateTime quitAt = device->Now();

    // The next start, a minute later, finds the day as it was left.
    Launch(quitAt.Add(tw::TimeSpan::FromMinutes(1)));
    EXPECT_EQ(stored(), expected()) << "after the restart";
    EXPECT_EQ(std::tuple(User().Gold, User().Gem, User().CurrentGameLevel),
              std::tuple(want.Gold, want.Gem, want.CurrentGameLevel));
    EXPECT_EQ(tw::PlayerPrefs::GetInt(UI::SettingPopup::SettingKey::ST_MUSIC, -1), 0);
    EXPECT_FALSE(UI::TimeRewardCore::DailyRewardReady());
    EXPECT_EQ(tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 0), 2);
    Tap(std::string(kMenu) + "FreeGemButton");
    RunFor(0.5);
    auto* p = dynamic_cast<UI::TimeRewardPopup*>(
        UI::PopupManager::Instance().GetPopupDefinition(Label::TimeRewardPopup));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->remainingBtn->activeSelf()) << "the new period still runs";
    EXPECT_FALSE(p->claimBtn->activeSelf());
}

}  // namespace
