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
#include <string_view>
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
#include "game/content/GameContent.h"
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
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/RunStatics.h"
#include "game/ui/menus/SettingPopup.h"

namespace {

using Label = UI::PopupManager::labels;
using tw::Vec2;

constexpr const char* kMenu = "ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/";
constexpr const char* kHero = "ScreenCanvas/ScreenParent/HeroScreen/SafeArea/";
constexpr const char* kAdStatus = "ServiceOverlay/Ad/Status";
constexpr const char* kAdClose = "ServiceOverlay/Ad/Close";
constexpr const char* kJoystick = "GameplayUI/PlayerUI/LeftControl/Joystick";
constexpr int kMaxMatchFrames = 90 * 60;  // a minute and a half of game time
// A tried hero meets an enemy of 1000 health and little attack: a long fight, mostly lost.
constexpr int kMaxTryOutFrames = 240 * 60;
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

// One player's game on one data folder, launched, quit and launched again.
class GameRun : public ::testing::Test {
protected:
    GameRun() : dir_(tw::TestApp::MakeTempDir()) {}
    ~GameRun() override {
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
        // As a new process starts: the run-wide statics at their defaults.
        ResetRunStatics();
        RegisterGameContent(GameStartSettings{});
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
    // `end` is the popup that closes it: the end-of-match popup, or the unlock offer of a try-out.
    void PlayMatch(bool steer, Label end = Label::EndGamePopup, int maxFrames = kMaxMatchFrames) {
        ASSERT_NE(GameplayManager::Instance(), nullptr);
        const Vec2 press = ui->ScreenPoint(kJoystick);
        if (steer) ui->PointerDown(1, press);
        for (int f = 0; f < maxFrames && !GameplayManager::EndGame; ++f) {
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
        ASSERT_TRUE(RunUntil([end] { return UI::PopupManager::Instance().IsOpen(end); }, 600));
        // The interstitial shown after a match: the player closes it.
        RunFor(0.5);
        if (controls->AdShowing()) controls->CloseAdEarly();
        Frame();
    }
    // A button that asks for a rewarded video, tapped once a video has loaded; the player watches
    // the video until it has earned its reward and closes it.
    void TapForVideo(const std::string& path) {
        ASSERT_TRUE(RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600))
            << "no video loaded";
        Tap(path);
        ASSERT_TRUE(RunUntil([this] { return controls->AdShowing(); }, 60)) << path << ": no video";
        ASSERT_TRUE(RunUntil([this] { return TextOf(kAdStatus) == "Reward earned"; }, 60 * 10))
            << TextOf(kAdStatus);
        Tap(kAdClose);
        ASSERT_TRUE(RunUntil([this] { return !controls->AdShowing(); }, 60));
        controls->WaitForWorkers();
        RunFor(0.2);  // the reward reaches the game on the main thread
    }
    std::string TextOf(const std::string& path) const {
        const tw::GameObject* g = ui->Find(path);
        const tw::Text* t = g ? g->GetComponent<tw::Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    bool Shown(const std::string& path) const {
        const tw::GameObject* g = ui->Find(path);
        return g && g->activeInHierarchy();
    }
    static bool OnScreen(UI::ScreenManager::labels id) {
        const UI::ScreenDefinition* s = UI::ScreenManager::Instance().currentScreen();
        return s && s->ID == id;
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
    // How often the ads manager logged `name` since `from`: one "ShowRewardInGame" per video shown.
    int AdsLogged(std::string_view name, size_t from) const {
        controls->analytics().WaitForCallbacks();
        const auto all = controls->analytics().events();
        int n = 0;
        for (size_t i = from; i < all.size(); ++i)
            n += all[i].name == name ? 1 : 0;
        return n;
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

// A day of the game, step by step: the daily reward, a match lost by standing still, a try-out of
// a hero bought for watched videos, its upgrade paid with the missing gold in gems, a match won
// with the special wheel after a video, the play-time reward once its period has run on the
// device's clock, the music switched off, the back key's quit, and the next start reading it all
// back. Every step checks the whole record read back from the store and the events it logged.
class PlayThrough : public GameRun {
protected:
    UserDataSave want;  // the record as the day so far should have left it

    // The stored record is the expected one (a wallet's counting may still be saving it).
    void ExpectStored(const char* step) {
        const std::string expected = want.ToJson();
        RunUntil([&] { return StoredRecord().ToJson() == expected; }, 120);
        EXPECT_EQ(StoredRecord().ToJson(), expected) << step;
    }

    void Start() {
        Launch(kMorning);
        want = User();
        ASSERT_EQ(want.CurrentGameLevel, 1);
        ASSERT_EQ(want.UnlockedHeroes.size(), 1u);
        // A first start keeps its record in memory until something changes it.
        EXPECT_EQ(tw::PlayerPrefs::GetString("USER_DATA"), "");
    }

    // Ready on the first morning; day 1 pays 100 gold.
    void ClaimTheDailyReward() {
        namespace KeySaveTime = UI::KeySaveTime;
        ASSERT_TRUE(UI::TimeRewardCore::DailyRewardReady());
        const size_t mark = EventCount();
        Tap(std::string(kMenu) + "DailyRewardButton");
        RunFor(3.2);  // the plain claim shows after 3 s
        Tap(Popup(Label::DailyRewardPopup, "ClaimBtn/NormalClaimButton"));
        RunFor(0.5);
        want.Gold += 100;
        ExpectStored("daily reward");
        EXPECT_FALSE(UI::TimeRewardCore::DailyRewardReady());
        EXPECT_EQ(tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 0), 2);
        EXPECT_EQ(Events(mark),
                  (std::vector<Logged>{{"event_start_game", "bt_daily", 1},
                                       {"event_gold_gem", "gold_in_upgrade_daily", 100}}));
        Tap(Popup(Label::DailyRewardPopup, "CloseButton"));
        RunFor(0.5);
    }

    // Level 1 cannot fall, nothing is paid.
    void LoseAMatchByStandingStill() {
        const size_t mark = EventCount();
        Fight();
        PlayMatch(false);
        ASSERT_TRUE(EndGame().parts.loseObj->activeInHierarchy());
        RunFor(1.0);
        Tap(EndPopup("Lose/HomeButton"));
        ASSERT_TRUE(RunUntil([] { return InMenu(); }, 600));
        ExpectStored("lost match");
        EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_fight", 1},
                                                     {"behaviour_lose", "bt_home", 1}}));
    }

    // The heroes screen, a locked hero sold for videos (the price a new player can pay by
    // watching), its try-out after a video, and the offer at its end paid with watched videos.
    // `hero` is the one bought, now the current one, with the heroes screen showing it.
    void TryAHeroAndBuyItForVideos(int& hero) {
        DataGameManager& data = DataGameManager::Instance();
        int price = 0;
        hero = -1;
        for (const HeroShopDataSave& row : data.Tables().heroShopDatas)
            if (row.buy_gold == 0 && row.buy_gem == 0 && row.buy_video > 0 &&
                !want.CheckHeroUnlocked(row.id)) {
                hero = row.id;
                price = row.buy_video;
                break;
            }
        ASSERT_GE(hero, 0) << "no hero sold for videos only";
        const std::string slot =
            std::string(kHero) + "HeroList/Viewport/Content/Hero" + std::to_string(hero);
        const size_t mark = EventCount();
        Tap(std::string(kMenu) + "HeroesButton");
        ASSERT_TRUE(RunUntil([] { return OnScreen(UI::ScreenManager::labels::HeroScreen); }, 300));
        Tap(slot);
        EXPECT_TRUE(Shown(slot + "/Lock"));
        TapForVideo(std::string(kHero) + "Selected/TryButton");
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600));
        Frame();
        EXPECT_TRUE(data.RuntimeData().IsTryGame);
        ASSERT_NO_FATAL_FAILURE(PlayMatch(true, Label::UnlockHeroPopup, kMaxTryOutFrames));
        EXPECT_FALSE(UI::PopupManager::Instance().IsOpen(Label::EndGamePopup));
        ExpectStored("try-out match: nothing paid, nothing lost");

        // Not enough watched videos: each tap on the price shows one more.
        const std::string buy = Popup(Label::UnlockHeroPopup, "YesButton");
        const auto count = [price](int watched) {
            return std::to_string(watched) + "/" + std::to_string(price);
        };
        ASSERT_TRUE(RunUntil([&] { return TextOf(buy + "/PriceText") == count(want.Video); }, 120))
            << TextOf(buy + "/PriceText");
        while (want.Video < price) {
            ASSERT_NO_FATAL_FAILURE(TapForVideo(buy));
            ++want.Video;
            EXPECT_EQ(TextOf(buy + "/PriceText"), count(want.Video));
            ExpectStored("a video watched for the tried hero");
        }
        EXPECT_FALSE(data.UserData().CheckHeroUnlocked(hero));
        // Paid: the hero is the player's, and the menu opens on the heroes screen.
        Tap(buy);
        ASSERT_TRUE(RunUntil(
            [] { return InMenu() && OnScreen(UI::ScreenManager::labels::HeroScreen); }, 600));
        want.Video -= price;
        want.CurrentHeroID = hero;
        want.UnlockedHeroes.push_back(data.GetHeroDataWithID(hero, 1).value());
        ExpectStored("hero bought after its try-out");
        RunFor(0.5);
        EXPECT_FALSE(Shown(slot + "/Lock"));
        EXPECT_EQ(TextOf(std::string(kHero) + "Selected/Level"), "LEVEL 1");
        EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_change_hero", 1}}));
        EXPECT_EQ(AdsLogged("ShowRewardInGame", mark), 1 + price)
            << "the try-out's and the price's";
    }

    // The first upgrade costs more gold than the player has: the missing gold is paid in gems.
    void UpgradeItWithTheMissingGold(int hero) {
        DataGameManager& data = DataGameManager::Instance();
        const std::string upgrade = std::string(kHero) + "Selected/UpgradePanel/GoldUpgradeButton";
        ASSERT_TRUE(RunUntil([&] { return ui->IsTappable(upgrade); }, 300));
        ASSERT_EQ(TextOf(upgrade + "/Price"), "1000");
        ASSERT_LT(want.Gold, 1000) << "the day should leave the player short of gold here";
        const size_t mark = EventCount();
        Tap(upgrade);
        ASSERT_TRUE(RunUntil(
            [] {
                return UI::PopupManager::Instance().IsOpen(Label::MissingGoldPopup) &&
                       UI::PopupManager::Instance().ready();
            },
            120));
        RunFor(0.5);
        const int missing = std::stoi(TextOf(Popup(Label::MissingGoldPopup, "GoldText")));
        const int gems = std::stoi(TextOf(Popup(Label::MissingGoldPopup, "GemText")));
        EXPECT_EQ(missing, 1000 - want.Gold);
        // 40 gold to the gem, rounded up: the last gem covers the rest of the shortfall.
        constexpr int kRate = 40;
        EXPECT_TRUE(missing <= gems * kRate && missing > (gems - 1) * kRate)
            << missing << " gold for " << gems << " gems";
        ASSERT_LE(gems, want.Gem) << "the day should leave the player gems enough";
        EXPECT_EQ(data.UserData().GetUnlockedHeroInfo(hero)->level,
                  1);  // nothing paid by opening it

        Tap(Popup(Label::MissingGoldPopup, "TransferButton"));
        want.Gold = 0;
        want.Gem -= gems;
        for (HeroesDataSave& h : want.UnlockedHeroes)
            if (h.id == hero) h = data.GetHeroDataWithID(hero, 2).value();
        ExpectStored("upgrade paid with the missing gold in gems");
        EXPECT_FALSE(UI::PopupManager::Instance().IsOpen(Label::MissingGoldPopup));
        // The upgrade's effect, then the panel offers the next level.
        EXPECT_TRUE(RunUntil(
            [&] { return ui->IsTappable(upgrade) && TextOf(upgrade + "/Price") == "3000"; }, 300))
            << TextOf(upgrade + "/Price");
        EXPECT_EQ(TextOf(std::string(kHero) + "Selected/Level"), "LEVEL 2");
        // All the gold the player had and the gems for the rest go out, each logged once.
        EXPECT_EQ(Events(mark),
                  (std::vector<Logged>{{"event_gold_gem", "gold_out_missing_gold", 1000 - missing},
                                       {"event_gold_gem", "gem_out_missing_gold", gems}}));
        Tap(std::string(kHero) + "TopBar/BackButton");
        EXPECT_TRUE(
            RunUntil([] { return OnScreen(UI::ScreenManager::labels::MainMenuScreen); }, 300));
    }

    // Won with the new hero: the lucky wheel, then the special wheel after a video, its prize on
    // the congratulation panel tapped away, the payout of both, and home.
    void WinAMatchWithTheSpecialWheel() {
        DataGameManager& data = DataGameManager::Instance();
        ASSERT_TRUE(want.CheckSpecialSpinUnlockAll());
        const size_t mark = EventCount();
        Fight();
        PlayMatch(true);
        ASSERT_TRUE(EndGame().parts.winObj->activeInHierarchy()) << "the scripted finger lost";
        Tap(EndPopup("Win/LuckyWheelPanel/SpinLuckyButton"));
        const std::string spin = EndPopup("Win/SpecialWheelPanel/SpinSpecialButton");
        ASSERT_TRUE(RunUntil([&] { return ui->IsTappable(spin); }, 60 * 30));
        RunFor(0.5);  // its slide in ends
        const int luckyGold = EndGame().gold, luckyExp = EndGame().exp;
        EXPECT_GT(luckyGold, 0);
        EXPECT_EQ(EndGame().gem, 0);
        TapForVideo(spin);
        ASSERT_TRUE(RunUntil([&] { return EndGame().parts.CongratulationObj->activeInHierarchy(); },
                             60 * 30))
            << "the special wheel paid nothing";

        // The slot it stopped on stays open in the store while the prize shows: the payout
        // takes it in the commit that pays the prize, so a kill now loses neither.
        EXPECT_TRUE(StoredRecord().CheckSpecialSpinUnlockAll());
        const int slot = EndGame().parts.specialWheelScript->drawnSlot();
        ASSERT_GE(slot, 0);
        const std::vector<SpinDataSave> rows = data.GetSpinDataWithType(2);
        ASSERT_LT(static_cast<size_t>(slot), rows.size());
        const SpinDataSave prize = rows[static_cast<size_t>(slot)];
        EXPECT_EQ(EndGame().gold, luckyGold + prize.gold);
        EXPECT_EQ(EndGame().gem, prize.gem);
        EXPECT_EQ(EndGame().exp, luckyExp + prize.level_up);
        const bool newHero = prize.hero >= 0 && !want.CheckHeroUnlocked(prize.hero);
        const std::string caption = TextOf(EndPopup("Win/Congratulation/Count"));
        if (newHero)
            EXPECT_EQ(caption, "+" + std::to_string(prize.gold) + " GOLD");
        else
            EXPECT_EQ(caption, std::to_string(prize.gold != 0 ? prize.gold : prize.gem));
        EXPECT_FALSE(tw::PlayerPrefs::GetString(UI::KeySaveTime::SPECIAL_SPIN).empty())
            << "the first spin of a cycle starts the reset countdown";
        const int gold = EndGame().gold, gems = EndGame().gem;

        Tap(EndPopup("Win/Congratulation/TapArea"));
        Tap(EndPopup("Win/RewardPanel/HomeButton"));
        ASSERT_TRUE(RunUntil([] { return InMenu(); }, 600));
        want.Gold += gold;
        want.Gem += gems;
        want.CurrentGameLevel = 2;
        want.Level = User().Level;
        want.Exp = User().Exp;
        want.SpecialLuckyWheel[static_cast<size_t>(slot)] = 1;
        if (newHero) want.UnlockedHeroes.push_back(data.GetHeroDataWithID(prize.hero, 1).value());
        ExpectStored("won match with the special wheel");
        EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_fight", 1},
                                                     {"event_open_ads", "spin", 1},
                                                     {"event_gold_gem", "gold_in_spin", gold},
                                                     {"event_gold_gem", "gem_in_spin", gems},
                                                     {"event_gold_gem", "gold_in_win_level", gold},
                                                     {"behaviour_win", "bt_home", 1}}));
        EXPECT_EQ(AdsLogged("ShowRewardInGame", mark), 1);
    }

    // Counting down until an hour has gone by on the device.
    void ClaimThePlayTimeRewardAfterAnHourAway() {
        namespace KeySaveTime = UI::KeySaveTime;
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
        // The hour also ran out the special wheel's countdown: its slots are open again.
        want.SpecialLuckyWheel = {};
        ExpectStored("the special wheel's reset");
        EXPECT_EQ(tw::PlayerPrefs::GetString(KeySaveTime::SPECIAL_SPIN), "");
        const size_t mark = EventCount();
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
        ExpectStored("play-time reward");
        EXPECT_EQ(Events(mark),
                  (std::vector<Logged>{{"event_start_game", "bt_free_gem", 1},
                                       {"event_gold_gem", "gold_in_time_reward", timeGold},
                                       {"event_gold_gem", "gem_in_time_reward", timeGems}}));
        Tap(Popup(Label::TimeRewardPopup, "CloseButton"));
        RunFor(0.5);
    }

    void TurnTheMusicOff() {
        const size_t mark = EventCount();
        Tap(std::string(kMenu) + "TopBar/SettingsButton");
        RunFor(0.5);
        Tap(Popup(Label::SettingPopup, "MusicToggle"));
        EXPECT_EQ(tw::PlayerPrefs::GetInt(UI::SettingPopup::SettingKey::ST_MUSIC, -1), 0);
        Tap(Popup(Label::SettingPopup, "CloseButton"));
        RunFor(0.5);
        ExpectStored("settings: not in the record");
        EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_setting", 1}}));
    }

    // The back key asks, yes quits; `at` is when.
    void QuitByTheBackKey(tw::DateTime& at) {
        ui->PressKey(tw::KeyCode::Escape);
        ASSERT_TRUE(RunUntil(
            [] { return UI::PopupManager::Instance().IsOpen(Label::ExitGameConfirmPopup); }, 120));
        RunFor(0.5);
        if (controls->AdShowing()) controls->CloseAdEarly();
        Tap(Popup(Label::ExitGameConfirmPopup, "YesButton"));
        EXPECT_TRUE(app->engine().quitRequested());
        at = device->Now();
    }

    // The next start, a minute later, finds the day as it was left.
    void RestartAMinuteLater(const tw::DateTime& quitAt) {
        namespace KeySaveTime = UI::KeySaveTime;
        Launch(quitAt.Add(tw::TimeSpan::FromMinutes(1)));
        ExpectStored("after the restart");
        EXPECT_EQ(User().ToJson(), want.ToJson()) << "the record the game loaded";
        EXPECT_EQ(tw::PlayerPrefs::GetInt(UI::SettingPopup::SettingKey::ST_MUSIC, -1), 0);
        EXPECT_FALSE(UI::TimeRewardCore::DailyRewardReady());
        EXPECT_EQ(tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 0), 2);
        const size_t mark = EventCount();
        Tap(std::string(kMenu) + "FreeGemButton");
        RunFor(0.5);
        EXPECT_EQ(Events(mark), (std::vector<Logged>{{"event_start_game", "bt_free_gem", 1}}));
        auto* p = dynamic_cast<UI::TimeRewardPopup*>(
            UI::PopupManager::Instance().GetPopupDefinition(Label::TimeRewardPopup));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->remainingBtn->activeSelf()) << "the new period still runs";
        EXPECT_FALSE(p->claimBtn->activeSelf());
    }
};

TEST_F(PlayThrough, WinLevelOneSpinSkipTakeTheRewardAndGoToTheNextLevel) {
    Launch(kMorning);
    const UserDataSave before = User();
    ASSERT_EQ(before.CurrentGameLevel, 1);
    Fight();
    PlayMatch(true);
    UI::EndGamePopup& p = EndGame();
    ASSERT_TRUE(p.parts.winObj->activeInHierarchy()) << "the scripted finger lost";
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

TEST_F(PlayThrough, ADayOfTheGameIsSavedAndLoggedStepByStepAndSurvivesARestart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ClaimTheDailyReward());
    ASSERT_NO_FATAL_FAILURE(LoseAMatchByStandingStill());
    int hero = -1;
    ASSERT_NO_FATAL_FAILURE(TryAHeroAndBuyItForVideos(hero));
    ASSERT_NO_FATAL_FAILURE(UpgradeItWithTheMissingGold(hero));
    ASSERT_NO_FATAL_FAILURE(WinAMatchWithTheSpecialWheel());
    ASSERT_NO_FATAL_FAILURE(ClaimThePlayTimeRewardAfterAnHourAway());
    ASSERT_NO_FATAL_FAILURE(TurnTheMusicOff());
    tw::DateTime quitAt;
    ASSERT_NO_FATAL_FAILURE(QuitByTheBackKey(quitAt));
    RestartAMinuteLater(quitAt);
}

}  // namespace
