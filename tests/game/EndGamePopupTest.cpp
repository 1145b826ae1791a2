// The end-of-match popup opened the way the match opens it, in the real "MainGameplay" scene of
// a started game, with the local ad network and analytics of the test app.
#include "game/progression/EndGamePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/progression/LossLevelLine.h"
#include "game/progression/StartGameBar.h"
#include "game/progression/WinRewardNotes.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenManager.h"
#include "tests/game/ScreenRects.h"

namespace {

using UI::EndGamePopup;
using Label = UI::PopupManager::labels;

// Prefix of the element paths for this popup: a test appends the branch and the button, such as
// "/Win/LuckyWheelPanel/SpinLuckyButton", so a move of the panel in the hierarchy is followed
// here.
constexpr const char* kPopup = "PopupCanvas/PopupParent/EndGamePopup/Panel";

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

// One analytics event cut down to its name and its last parameter. The defaulted equality compares
// all three fields, which lets whole vectors of events be compared in order.
struct Logged {
    std::string name;
    std::string parameter;
    int64_t value;
    bool operator==(const Logged&) const = default;
};
// GoogleTest finds this operator when a comparison fails and prints, for example,
// event_gold_gem(gem_in_spin=0) instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Logged& l) {
    return o << l.name << "(" << l.parameter << "=" << l.value << ")";
}

struct EndGameFixture : ::testing::Test {
    tw::TestApp app;
    tw::ServiceControls controls{app.engine()};
    tw::UiTestDriver ui{app};

    EndGameFixture() {
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        app.RunFor(StartGameBar::kHoldSeconds + 0.5);
        EXPECT_EQ(ActiveScene(), "MainMenu");
        QuillManager::Instance()->quillSetting.isTestDevice = false;  // log the events
        for (int i = 0; i < 3; ++i) {
            controls.WaitForWorkers();
            app.Step();
        }
        controls.FinishAdLoads();
        app.Step(2);
        app.LoadScene(std::string(kMainGameplaySceneName));
        app.Step();
    }

    DataGameManager& data() { return DataGameManager::Instance(); }
    UserDataSave& user() { return data().UserData(); }

    // As the match does it: open, hand over the result, declare it complete, all in one frame.
    EndGamePopup& Open(bool isWin) {
        // SetPopup returns the base type, through which the result and the completion are handed
        // over; the cast to the concrete popup comes last. LoadData takes a list of std::any, and
        // its single entry must hold a bool. The two frames at the end let the popup act before a
        // test looks at it.
        UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(Label::EndGamePopup);
        EXPECT_NE(p, nullptr);
        p->LoadData({std::any(isWin)});
        p->SetIsCompleted(true);
        app.Step(2);
        auto* popup = dynamic_cast<EndGamePopup*>(p);
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    // The popup's events since `from`, without the ad network's own.
    std::vector<Logged> Events(size_t from = 0) const {
        // The start index refers to the unfiltered log, so it must come from EventCount and not
        // from the size of an earlier result. An rfind with position 0 is a test for a prefix, and
        // an event with several parameters is represented by its last one.
        std::vector<Logged> out;
        const auto all = controls.analytics().events();
        for (size_t i = from; i < all.size(); ++i) {
            const auto& e = all[i];
            if (e.name.rfind("event_", 0) != 0 && e.name.rfind("behaviour_", 0) != 0) continue;
            const auto& p = e.params.back();
            out.push_back({e.name, p.name, p.value});
        }
        return out;
    }
    // Counts the ad network's events too, which makes the number a valid start index for Events.
    size_t EventCount() const { return controls.analytics().events().size(); }

    // Needs the object and all its parents to be active, so a button inside a hidden panel counts
    // as not shown. A reference whose object is gone gives false as well.
    bool Shown(const tw::Ref<tw::GameObject>& g) const { return g && g->activeInHierarchy(); }
    // The reveal grows rows and buttons from scale 0 to 1, so an element can be active and still
    // invisible. Reading x alone is enough to follow that.
    static float ScaleOf(const tw::Ref<tw::GameObject>& g) { return g->transform().localScale().x; }

    // The slot of a wheel that won (its highlight is on).
    static int WonSlot(SpinEngine& wheel) {
        // Reads each highlight's own flag rather than its state in the hierarchy, so the winner
        // can still be found after the wheel's panel has been switched off. Gives -1 when no slot
        // is highlighted.
        for (size_t i = 0; i < wheel.itemList.size(); ++i)
            if (wheel.itemList[i]->objHighLight->activeSelf()) return static_cast<int>(i);
        return -1;
    }

    // Taps the lucky wheel's button and runs until the special wheel is up; returns the prize.
    SpinDataSave SpinLucky(EndGamePopup& p) {
        EXPECT_TRUE(ui.Tap(std::string(kPopup) + "/Win/LuckyWheelPanel/SpinLuckyButton"))
            << ui.lastError();
        EXPECT_FALSE(Shown(p.parts.spinLuckyBtn));
        EXPECT_TRUE(app.RunUntil([&] { return !p.parts.luckyWheelObj->activeSelf(); }, 60 * 20));
        const int won = WonSlot(*p.parts.luckyWheelScript);
        EXPECT_GE(won, 0);
        return p.parts.luckyWheelScript->datas[static_cast<size_t>(std::max(won, 0))];
    }

    // Watches the special wheel's video and runs until its prize is handed over.
    void SpinSpecial(EndGamePopup& p) {
        EXPECT_TRUE(ui.Tap(std::string(kPopup) + "/Win/SpecialWheelPanel/SpinSpecialButton"))
            << ui.lastError();
        EXPECT_TRUE(controls.AdShowing());
        controls.WatchRewardedAdToEnd();
        app.Step(2);
        EXPECT_FALSE(p.spinSpecialWheel);
        EXPECT_TRUE(p.parts.specialWheelScript->isSpining);
        EXPECT_FALSE(Shown(p.parts.spinSpecialBtn));
        EXPECT_TRUE(app.RunUntil([&] { return Shown(p.parts.CongratulationObj); }, 60 * 20));
    }

    // Only `slot` of the special wheel is open.
    void OnlySpecialSlot(int slot) {
        // A 1 marks a slot as taken and a 0 as open. With one open slot the draw has a single
        // possible result, so a test knows the prize in advance. The record is changed before the
        // popup is opened.
        user().SpecialLuckyWheel.fill(1);
        user().SpecialLuckyWheel[static_cast<size_t>(slot)] = 0;
    }
};

TEST_F(EndGameFixture, WinWithTheSpecialWheelSkippedPaysTheLuckyPrizeOnce) {
    user().CurrentGameLevel = 4;
    const UserDataSave before = user();
    EndGamePopup& p = Open(true);
    EXPECT_TRUE(Shown(p.parts.winObj));
    EXPECT_FALSE(Shown(p.parts.loseObj));
    EXPECT_TRUE(Shown(p.parts.luckyWheelObj));
    EXPECT_FALSE(Shown(p.parts.SpecialWheelObj));
    EXPECT_EQ(tw::Time::timeScale(), 1.f);

    const size_t mark = EventCount();
    const SpinDataSave prize = SpinLucky(p);
    EXPECT_TRUE(Shown(p.parts.SpecialWheelObj));
    EXPECT_FALSE(Shown(p.parts.CloseSpecialWheelBtn));  // no way past it for the first 3 s
    app.RunFor(3.05);
    ASSERT_TRUE(Shown(p.parts.CloseSpecialWheelBtn));

    // A double tap: the reward panel starts, and pays, once.
    p.OnClickGoToReward();
    p.OnClickGoToReward();
    app.Step();
    p.OnClickGoToReward();
    EXPECT_TRUE(Shown(p.parts.rewardObj));
    EXPECT_FALSE(p.parts.goldText->gameObject().parent()->transform().localScale().x > 0.f);
    EXPECT_EQ(user().Gold, before.Gold + prize.gold);
    EXPECT_EQ(user().Gem, before.Gem);
    EXPECT_EQ(user().CurrentGameLevel, 5);
    EXPECT_EQ(p.parts.goldText->text(), "+" + std::to_string(prize.gold));
    EXPECT_EQ(p.parts.expText->text(), "+" + std::to_string(prize.level_up));
    EXPECT_FALSE(p.parts.gemText->gameObject().parent()->activeSelf());
    EXPECT_EQ(Events(mark),
              (std::vector<Logged>{{"event_gold_gem", "gold_in_spin", prize.gold},
                                   {"event_gold_gem", "gem_in_spin", 0},
                                   {"event_gold_gem", "gold_in_win_level", prize.gold}}));

    // The reveal: rows, then the doubled-reward offer with its 2 s ring, then the way on.
    app.RunFor(1.9);
    EXPECT_NEAR(ScaleOf(p.parts.PopupWinBtns[0]), 1.f, 0.01f);
    EXPECT_GT(p.parts.outline->fillAmount(), 0.f);
    EXPECT_EQ(ScaleOf(p.parts.PopupWinBtns[1]), 0.f);
    app.RunFor(2.5);
    EXPECT_EQ(p.parts.outline->fillAmount(), 0.f);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(ScaleOf(p.parts.PopupWinBtns[static_cast<size_t>(i)]), 1.f, 0.01f) << i;
    EXPECT_EQ(user().Gold, before.Gold + prize.gold);
}

TEST_F(EndGameFixture, SpecialGemPrizePaysGemsWithThePlainNumberAndMovesOnAfterThreeSeconds) {
    OnlySpecialSlot(1);  // 10 gems
    const UserDataSave before = user();
    EndGamePopup& p = Open(true);
    const SpinDataSave lucky = SpinLucky(p);
    const size_t mark = EventCount();
    SpinSpecial(p);
    EXPECT_EQ(p.parts.CongratulationCountText->text(), "10");
    EXPECT_EQ(p.parts.specialRewardIcon->sprite(), p.parts.spritesHolder.Gem);
    EXPECT_EQ(Events(mark).front(), (Logged{"event_open_ads", "spin", 1}));
    // Left alone, it goes on by itself.
    app.RunFor(2.9);
    EXPECT_TRUE(Shown(p.parts.CongratulationObj));
    app.RunFor(0.2);
    EXPECT_FALSE(Shown(p.parts.CongratulationObj));
    EXPECT_TRUE(Shown(p.parts.rewardObj));
    EXPECT_EQ(user().Gem, before.Gem + 10);
    EXPECT_EQ(user().Gold, before.Gold + lucky.gold);
    EXPECT_EQ(p.parts.gemText->text(), "+10");
    EXPECT_TRUE(p.parts.gemText->gameObject().parent()->activeSelf());
    // The special wheel was spun once: a second spin is refused.
    EXPECT_FALSE(p.parts.specialWheelScript->Spin(nullptr));
}

TEST_F(EndGameFixture, HeroPrizeUnlocksALockedHeroAndPaysOnlyGoldForAnOwnedOne) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "locked");
        app.LoadScene(std::string(kMainGameplaySceneName));
        OnlySpecialSlot(4);  // 800 gold with hero 2
        user().CurrentGameLevel = 1;
        if (owned && !data().UserData().CheckHeroUnlocked(2))
            user().UnlockedHeroes.push_back({.id = 2, .level = 1});
        const size_t heroes = user().UnlockedHeroes.size();
        const int gem = user().Gem;
        EndGamePopup& p = Open(true);
        SpinLucky(p);
        SpinSpecial(p);
        EXPECT_EQ(p.parts.CongratulationCountText->text(), owned ? "800" : "+800 GOLD");
        // The hero comes with the rest of the pay, in its commit, not with the panel.
        EXPECT_EQ(data().UserData().CheckHeroUnlocked(2), owned);
        if (owned) {
            EXPECT_EQ(p.parts.specialRewardIcon->sprite(), p.parts.spritesHolder.Gold);
        }
        // Tapping the panel goes on at once.
        ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/Congratulation/TapArea")) << ui.lastError();
        EXPECT_TRUE(Shown(p.parts.rewardObj));
        EXPECT_TRUE(data().UserData().CheckHeroUnlocked(2));
        EXPECT_EQ(user().UnlockedHeroes.size(), owned ? heroes : heroes + 1);
        EXPECT_EQ(user().Gem, gem);
        // The panel's own 3 s wait then finds it gone: nothing is paid twice.
        const int gold = user().Gold;
        app.RunFor(3.5);
        EXPECT_EQ(user().Gold, gold);
        EXPECT_EQ(user().CurrentGameLevel, 2);
    }
}

TEST_F(EndGameFixture, PayoutRaisesSeveralPlayerLevelsAndNeverPassesLevelThirty) {
    user().CurrentGameLevel = 30;
    user().Level = 1;
    // The Exp needed to leave level 1. The arithmetic of this test takes level 2 to need the same
    // amount.
    const int threshold = data().GetLevelDataWithLevel(1)->exp;
    // With a threshold of 100 the player starts at 190; a prize of 25 makes 215, which pays for
    // two levels and leaves 15. A payout that raised one level per call would stop at level 2.
    user().Exp = 2 * threshold - 10;  // every lucky prize gives at least 10
    EndGamePopup& p = Open(true);
    SpinLucky(p);
    app.RunFor(3.1);
    p.OnClickGoToReward();
    app.Step();
    // Winning level 30 would lead to 31, so the level has to stay where it is.
    EXPECT_EQ(user().CurrentGameLevel, 30);
    EXPECT_EQ(user().Level, 3);
    // The start value plus the prize, less two thresholds: 190 + 25 - 200 = 15 in the example
    // above.
    EXPECT_EQ(user().Exp, 2 * threshold - 10 + p.exp - 2 * threshold);
}

// Gems won on the special wheel are paid again by the doubled reward: both payments are logged.
TEST_F(EndGameFixture, TheDoubledRewardLogsTheGemsItPaysAgain) {
    const UserDataSave before = user();
    EndGamePopup& p = Open(true);
    SpinLucky(p);
    app.RunFor(3.1);
    p.gem = 20;  // as a gem slot of the special wheel leaves it
    const size_t mark = EventCount();
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/SpecialWheelPanel/NoThanksButton"))
        << ui.lastError();
    // The offer needs this time to grow in before it can be tapped.
    app.RunFor(1.9);
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/RewardPanel/X2Group/X2On")) << ui.lastError();
    controls.WatchRewardedAdToEnd();
    app.Step(2);
    // 20 gems from skipping to the reward and 20 more from the doubled reward.
    EXPECT_EQ(user().Gem, before.Gem + 40);
    int64_t logged = 0;
    // Sums by the prefix gem_in_ whatever the rest of the parameter is, so the total holds
    // whichever source each of the two payments is logged under.
    for (const Logged& e : Events(mark))
        if (e.name == "event_gold_gem" && e.parameter.rfind("gem_in_", 0) == 0) logged += e.value;
    EXPECT_EQ(logged, 40);
}

TEST_F(EndGameFixture, DoubledRewardDuringTheCountdownPaysAgainAndEndsTheCountdown) {
    const UserDataSave before = user();
    EndGamePopup& p = Open(true);
    const SpinDataSave lucky = SpinLucky(p);
    app.RunFor(3.1);
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/SpecialWheelPanel/NoThanksButton"))
        << ui.lastError();
    app.RunFor(1.9);  // the offer is up, its ring running
    ASSERT_GT(p.parts.outline->fillAmount(), 0.5f);
    const size_t mark = EventCount();
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/RewardPanel/X2Group/X2On")) << ui.lastError();
    controls.WatchRewardedAdToEnd();
    app.Step(2);
    EXPECT_FALSE(Shown(p.parts.x2RewardOnBtn));
    EXPECT_TRUE(Shown(p.parts.x2RewardOffBtn));
    EXPECT_EQ(user().Gold, before.Gold + 2 * lucky.gold);
    EXPECT_EQ(user().CurrentGameLevel, before.CurrentGameLevel + 1);
    const std::vector<Logged> events = Events(mark);
    EXPECT_EQ(events.front(), (Logged{"behaviour_win", "bt_claim_x2", 1}));
    EXPECT_NE(std::find(events.begin(), events.end(), Logged{"event_open_ads", "x2_win", 1}),
              events.end());
    EXPECT_EQ(events.back(), (Logged{"event_gold_gem", "gold_in_win_level", lucky.gold}));
    app.RunFor(0.5);  // well before the 2 s would have run out
    EXPECT_EQ(p.parts.outline->fillAmount(), 0.f);
    EXPECT_NEAR(ScaleOf(p.parts.PopupWinBtns[1]), 1.f, 0.01f);
    // A second video pays nothing more.
    p.OnClickX2Reward();
    controls.WatchRewardedAdToEnd();
    app.Step(2);
    EXPECT_EQ(user().Gold, before.Gold + 2 * lucky.gold);
}

TEST_F(EndGameFixture, LossAtACrownLevelKeepsItAndOffersNothingToKeep) {
    for (int level : {5, 1}) {  // a crown level; the lowest level, which cannot fall
        SCOPED_TRACE(level);
        app.LoadScene(std::string(kMainGameplaySceneName));
        user().CurrentGameLevel = level;
        data().RuntimeData().CheckGameLevel(data().UserData().CurrentGameLevel);
        EndGamePopup& p = Open(false);
        EXPECT_TRUE(Shown(p.parts.loseObj));
        EXPECT_FALSE(Shown(p.parts.winObj));
        EXPECT_EQ(user().CurrentGameLevel, level);
        EXPECT_FALSE(Shown(p.parts.PopupLoseBtns[0]));
        app.RunFor(0.5);
        for (int i = 1; i < 4; ++i)
            EXPECT_NEAR(ScaleOf(p.parts.PopupLoseBtns[static_cast<size_t>(i)]), 1.f, 0.01f) << i;
        EXPECT_EQ(p.parts.gateManager->gates[1].level->text(), std::to_string(level));
    }
}

TEST_F(EndGameFixture, LossLowersTheLevelStepsTheGateBackAndAVideoKeepsIt) {
    user().CurrentGameLevel = 7;
    data().RuntimeData().CheckGameLevel(
        data().UserData().CurrentGameLevel);  // the menu showed level 7
    EndGamePopup& p = Open(false);
    EXPECT_EQ(user().CurrentGameLevel, 6);
    EXPECT_EQ(p.parts.keepLevelText->text(), "KEEP LEVEL 7");
    EXPECT_EQ(p.parts.gateManager->gates[1].level->text(), "7");  // the lost level's layout first
    app.RunFor(0.7);
    EXPECT_EQ(p.parts.gateManager->gates[1].level->text(), "7");
    app.RunFor(0.6);  // stepped back after 0.75 s
    EXPECT_EQ(p.parts.gateManager->gates[1].level->text(), "6");
    EXPECT_EQ(p.parts.gateManager->gates[2].level->text(), "5");
    EXPECT_TRUE(Shown(p.parts.PopupLoseBtns[0]));
    app.RunFor(1.0);
    EXPECT_EQ(p.parts.loseVideoOutline->fillAmount(), 0.f);

    const size_t mark = EventCount();
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Lose/KeepLevel/KeepLevelButton")) << ui.lastError();
    controls.WatchRewardedAdToEnd();
    app.Step(2);
    EXPECT_EQ(user().CurrentGameLevel, 7);
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    EXPECT_EQ(LoadingBar::toSceneName, "MainGameplay");
    EXPECT_EQ(Events(mark), (std::vector<Logged>{{"behaviour_lose", "bt_keep_level", 1},
                                                 {"event_open_ads", "keep_level", 1}}));
}

// After a loss the popup says in words where the level rule has put the player.
TEST_F(EndGameFixture, ALossSaysTheNewLevelOrThatItWasKept) {
    const struct {
        int level;
        const char* line;
    } cases[] = {
        {7, "Level dropped to 6"},
        {2, "Level dropped to 1"},
        {5, "Crown level: you keep level 5"},  // a crown level
        {1, "You keep level 1"},               // the lowest level cannot fall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        app.LoadScene(std::string(kMainGameplaySceneName));
        user().CurrentGameLevel = c.level;
        data().RuntimeData().CheckGameLevel(user().CurrentGameLevel);
        EndGamePopup& p = Open(false);
        tw::GameObject* line = ui.Find(std::string(kPopup) + "/Lose/LevelLine");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(line->GetComponent<tw::Text>()->text(), c.line);
        EXPECT_EQ(p.parts.gateManager->gates[1].level->text(), std::to_string(c.level));
    }
    // A level the tables hold no enemies for stays as it is, and is said to.
    EXPECT_EQ(LossLevelLine::Text(31, 31, false), "You keep level 31");
}

// The lucky prize is said as soon as the wheel stops and stays said on the special wheel; once
// the special wheel is spun nothing offers to refuse it any more; the doubled reward shows the
// doubled amounts beside the lines of the first payout.
TEST_F(EndGameFixture, ThePanelsSayWhatWasWonAndWhatTheDoublingPaid) {
    EndGamePopup& p = Open(true);
    const SpinDataSave lucky = SpinLucky(p);
    const std::string won = WinRewardNotes::PrizeText(lucky.gold, lucky.level_up);
    EXPECT_EQ(won, "+" + std::to_string(lucky.gold) + " gold, +" + std::to_string(lucky.level_up) +
                       " EXP");
    tw::GameObject* line = ui.Find(std::string(kPopup) + "/Win/SpecialWheelPanel/LuckyPrizeLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy());
    EXPECT_EQ(line->GetComponent<tw::Text>()->text(), "Won: " + won);
    tw::GameObject* card = ui.Find(std::string(kPopup) + "/Win/LuckyWheelPanel/LuckyPrize/Text");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetComponent<tw::Text>()->text(), won);

    app.RunFor(3.1);
    EXPECT_TRUE(ui.IsTappable(std::string(kPopup) + "/Win/SpecialWheelPanel/NoThanksButton"));
    SpinSpecial(p);
    EXPECT_FALSE(Shown(p.parts.CloseSpecialWheelBtn)) << "NO THANKS after the spin";
    app.RunFor(3.5);  // the congratulation moves on by itself
    ASSERT_TRUE(Shown(p.parts.rewardObj));
    app.RunFor(2.5);
    const std::string gold = "+" + std::to_string(p.gold);
    EXPECT_EQ(p.parts.goldText->text(), gold);
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/RewardPanel/X2Group/X2On")) << ui.lastError();
    controls.WatchRewardedAdToEnd();
    app.Step(2);
    EXPECT_EQ(p.parts.goldText->text(), gold) << "the line keeps the first payout";
    tw::GameObject* doubled = ui.Find(std::string(kPopup) + "/Win/RewardPanel/GoldRow/Doubled");
    ASSERT_NE(doubled, nullptr);
    EXPECT_TRUE(doubled->activeInHierarchy());
    EXPECT_EQ(doubled->GetComponent<tw::Text>()->text(), "x2 = +" + std::to_string(2 * p.gold));
    tw::GameObject* exp = ui.Find(std::string(kPopup) + "/Win/RewardPanel/ExpRow/Doubled");
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->GetComponent<tw::Text>()->text(), "x2 = +" + std::to_string(2 * p.exp));
}

TEST_F(EndGameFixture, NoVideoLoadedLeavesTheOffersAsTheyAre) {
    controls.MakeAdUnitFail("video-a");
    user().CurrentGameLevel = 7;
    data().RuntimeData().CheckGameLevel(data().UserData().CurrentGameLevel);
    const size_t mark = EventCount();
    EndGamePopup& p = Open(false);
    app.RunFor(3);
    // Whether or not a video plays, the keep-level earns nothing until it is watched to the end.
    p.OnClickKeepLevel();
    controls.CloseAdEarly();
    app.Step(3);
    EXPECT_EQ(user().CurrentGameLevel, 6);
    EXPECT_EQ(ActiveScene(), "MainGameplay");
    EXPECT_TRUE(Shown(p.parts.PopupLoseBtns[0]));
    EXPECT_EQ(Events(mark).front(), (Logged{"behaviour_lose", "bt_keep_level", 1}));
}

TEST_F(EndGameFixture, EveryWayOutGoesWhereItSaysAndLogsItsButton) {
    struct Case {
        bool win;
        void (EndGamePopup::*handler)();
        const char* scene;  // active right after the tap
        const char* next;   // the loading scene's target, when it goes through it
        Logged event;
    };
    const Case cases[] = {
        {true,
         &EndGamePopup::OnClickNextLevel,
         "LoadingScene",
         "MainGameplay",
         {"behaviour_win", "bt_next", 1}},
        {true,
         &EndGamePopup::OnClickReturnHome,
         "LoadingScene",
         "MainMenu",
         {"behaviour_win", "bt_home", 1}},
        {true,
         &EndGamePopup::OnClickReturnHeroScreen,
         "LoadingScene",
         "MainMenu",
         {"behaviour_win", "bt_hero", 1}},
        {false,
         &EndGamePopup::OnClickReplay,
         "MainGameplay",
         nullptr,
         {"behaviour_lose", "bt_replay", 1}},
        {false,
         &EndGamePopup::OnClickReturnHome,
         "LoadingScene",
         "MainMenu",
         {"behaviour_lose", "bt_home", 1}},
        {false,
         &EndGamePopup::OnClickReturnHeroScreen,
         "LoadingScene",
         "MainMenu",
         {"behaviour_lose", "bt_hero", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.parameter + (c.win ? " win" : " loss"));
        app.LoadScene(std::string(kMainGameplaySceneName));
        LoadingBar::toSceneName = "nowhere";
        UI::ScreenManager::Instance().FirstScreen = UI::ScreenManager::labels::MainMenuScreen;
        EndGamePopup& p = Open(c.win);
        tw::Time::SetTimeScale(0.2f);
        const size_t mark = EventCount();
        const tw::Ref<EndGamePopup> popup(p);
        (p.*c.handler)();
        app.Step();
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_FALSE(popup);  // the popup went with its scene
        EXPECT_EQ(tw::Time::timeScale(), 1.f);
        EXPECT_EQ(LoadingBar::toSceneName, c.next ? c.next : "nowhere");
        EXPECT_EQ(Events(mark),
                  c.event.name.empty() ? std::vector<Logged>{} : std::vector<Logged>{c.event});
        EXPECT_EQ(UI::ScreenManager::Instance().FirstScreen,
                  c.handler == &EndGamePopup::OnClickReturnHeroScreen
                      ? UI::ScreenManager::labels::HeroScreen
                      : UI::ScreenManager::labels::MainMenuScreen);
    }
}

// The card of the popup stays on the screen and above the banner, on a 16:9 and a 21:9 phone
// (a 21:9 canvas is lower than the 1080 of the reference), and the first view's button lies on it.
TEST_F(EndGameFixture, TheCardStaysBetweenTheTopEdgeAndTheBannerOn16x9And21x9) {
    Open(true);
    app.RunFor(1);  // the popup has grown in
    // The same popup is kept open while the screen changes, so its layout has to follow the new
    // size. 2520 / 1080 equals 21 / 9.
    for (const tw::Vec2 size : {tw::Vec2{1920, 1080}, tw::Vec2{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        screenrects::PlayScreen(app, size);
        app.Step();
        const tw::Rect banner = screenrects::Banner(app);
        // Without a banner of some height the comparison with the card's lower edge would say
        // nothing, so the test stops here.
        ASSERT_GT(banner.height, 0) << "no banner";
        const tw::Rect card = screenrects::Of(app, std::string(kPopup) + "/Win/Card");
        ASSERT_GT(card.height, 0);
        EXPECT_GE(card.y, 0) << screenrects::Describe(card);
        // y grows downwards from the top edge, so y plus height is the lower edge of the card. The
        // half pixel allows for rounding.
        EXPECT_LE(card.y + card.height, banner.y + 0.5f) << screenrects::Describe(card);
        const tw::Rect spin =
            screenrects::Of(app, std::string(kPopup) + "/Win/LuckyWheelPanel/SpinLuckyButton");
        EXPECT_GE(spin.y, card.y);
        EXPECT_LE(spin.y + spin.height, card.y + card.height);
    }
}

}  // namespace

namespace {

// From the menu's fight button into the match and out through the popup's next-level button, the
// way a player goes: the record shows the payout and the next level, the analytics log the
// popup's events in order.
TEST(EndGamePlayThrough, WinSpinSkipTakeTheRewardAndGoOn) {
    tw::TestApp app;
    tw::ServiceControls controls(app.engine());
    tw::UiTestDriver ui(app);
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
    app.RunFor(StartGameBar::kHoldSeconds + 0.5);
    ASSERT_EQ(ActiveScene(), "MainMenu");
    QuillManager::Instance()->quillSetting.isTestDevice = false;
    DataGameManager& data = DataGameManager::Instance();
    const UserDataSave before = data.UserData();

    // The reward clock the start-up scene made has been counting since its first frame.
    UI::TimeRewardCore* clock = UI::TimeRewardCore::InstanceIfExists();
    ASSERT_NE(clock, nullptr);
    const tw::Ref<UI::TimeRewardCore> clockRef(clock);
    EXPECT_TRUE(clock->IsInitialized());
    EXPECT_GT(clock->totalPlaytime, StartGameBar::kHoldSeconds);

    ASSERT_TRUE(ui.Tap("ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/FightPulse/FightButton"))
        << ui.lastError();
    app.RunFor(LoadingBar::kHoldSeconds + 0.2);
    ASSERT_EQ(ActiveScene(), "MainGameplay");
    EXPECT_TRUE(clockRef);  // the same one, through both scene loads
    EXPECT_GT(clockRef->totalPlaytime, StartGameBar::kHoldSeconds + LoadingBar::kHoldSeconds);
    const size_t mark = controls.analytics().events().size();

    // The match is over and won.
    UI::PopupDefinition* opened = UI::PopupManager::Instance().SetPopup(Label::EndGamePopup);
    ASSERT_NE(opened, nullptr);
    opened->LoadData({std::any(true)});
    opened->SetIsCompleted(true);
    app.Step(2);
    auto* popup = dynamic_cast<EndGamePopup*>(opened);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/LuckyWheelPanel/SpinLuckyButton"))
        << ui.lastError();
    ASSERT_TRUE(app.RunUntil(
        [&] {
            return ui.IsTappable(std::string(kPopup) + "/Win/SpecialWheelPanel/NoThanksButton");
        },
        60 * 30));
    const int gold = popup->gold, exp = popup->exp;
    EXPECT_GT(gold, 0);
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/SpecialWheelPanel/NoThanksButton"))
        << ui.lastError();
    ASSERT_TRUE(app.RunUntil(
        [&] { return ui.IsTappable(std::string(kPopup) + "/Win/RewardPanel/NextLevelButton"); },
        60 * 10));
    ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/Win/RewardPanel/NextLevelButton")) << ui.lastError();
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    EXPECT_EQ(LoadingBar::toSceneName, "MainGameplay");

    // What the next run will read back.
    const UserDataSave& after = data.UserData();
    EXPECT_EQ(after.CurrentGameLevel, before.CurrentGameLevel + 1);
    EXPECT_EQ(after.Gold, before.Gold + gold);
    EXPECT_EQ(after.Gem, before.Gem);
    EXPECT_EQ(after.Exp + 100 * (after.Level - before.Level), before.Exp + exp);
    const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
    ASSERT_TRUE(stored.record.has_value()) << stored.error;
    EXPECT_EQ(stored.record->ToJson(), after.ToJson());

    std::vector<Logged> events;
    const auto all = controls.analytics().events();
    for (size_t i = mark; i < all.size(); ++i)
        if (all[i].name.rfind("event_", 0) == 0 || all[i].name.rfind("behaviour_", 0) == 0)
            events.push_back({all[i].name, all[i].params.back().name, all[i].params.back().value});
    EXPECT_EQ(events, (std::vector<Logged>{{"event_gold_gem", "gold_in_spin", gold},
                                           {"event_gold_gem", "gem_in_spin", 0},
                                           {"event_gold_gem", "gold_in_win_level", gold},
                                           {"behaviour_win", "bt_next", 1}}));
    app.RunFor(LoadingBar::kHoldSeconds + 0.2);
    EXPECT_EQ(ActiveScene(), "MainGameplay");
}

}  // namespace
