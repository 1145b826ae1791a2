// The daily reward popup in the running game: its tiles, claims and the countdown to midnight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/time/TestDeviceClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceClockSystem.h"
#include "game/core/ObjectPool.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroesHolder.h"
#include "game/progression/GameScenes.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/KeySaveTime.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/Toast.h"
#include "tests/game/RewardPopupFixture.h"

namespace {

using Label = UI::PopupManager::labels;
using Popup = UI::DailyRewardPopup;

// A tile has room for one reward, taken from the first kind the row holds in the order gold, gems,
// energy, boosters. The first case has 100 gold, 5 gems and a booster, and shows only the gold.
TEST(DailyRewardTiles, ATileShowsTheFirstKindAndDaySevenItsGoldAndGems) {
    const SpritesHolder s = SpritesHolder::Create();
    struct Case {
        DailyRewardSave row;
        tw::SpriteRef sprite;
        int amount;
    };
    for (const Case& c :
         {Case{{1, 100, 5, 0, 0, 1, 0, -1}, s.Gold, 100}, Case{{1, 0, 5, 0, 0, 0, 0, -1}, s.Gem, 5},
          Case{{1, 0, 0, 4, 0, 0, 0, -1}, s.Energy, 4},
          Case{{1, 0, 0, 0, 0, 0, 3, -1}, s.Booster3, 3}}) {
        // The result may be empty, so it is tested before it is read; a row without any reward
        // gives no tile at all.
        auto shown = Popup::TileRewardOf(c.row, s);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->sprite, c.sprite);
        EXPECT_EQ(shown->amount, c.amount);
    }
    EXPECT_FALSE(Popup::TileRewardOf(DailyRewardSave{}, s));
    // Each kind brings its own trailing space, and the plus sign appears only when both are there.
    EXPECT_EQ(Popup::Day7Text({7, 500, 10, 0, 0, 0, 0, -1}), "500 GOLD + 10 GEM ");
    EXPECT_EQ(Popup::Day7Text({7, 0, 10, 0, 0, 0, 0, -1}), "10 GEM ");
    EXPECT_EQ(Popup::Day7Text({7, 500, 0, 0, 0, 0, 0, -1}), "500 GOLD ");
    // Hours, minutes and seconds are padded to two digits, so 5 minutes and 9 seconds read 05:09.
    EXPECT_EQ(Popup::ComeBackText(tw::TimeSpan(13, 5, 9)),
              "COME BACK IN:\n<color=green>13:05:09</color>");
}

// Opens the popup on a chosen day in the running game and taps its real buttons. The app, the tap
// driver and the service controls come through the base fixture. A test sets the day first, then
// opens, then claims, and compares the player's record before and after.
class DailyRewardPopupTest : public RewardPopupFixture {
protected:
    static constexpr const char* kPanel = "PopupCanvas/PopupParent/DailyRewardPopup/Panel/";

    void SetUp() override {
        RewardPopupFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the set-up would go on with a half-built game.
        if (HasFatalFailure()) return;
        RunFor(0.2);
    }
    // The day state the reward clock keeps: c is due next, o was opened today.
    static void SetDays(int c, int o) {
        // The tests pass the same number twice for a day that is due and not yet claimed:
        // SetDays(5, 5) opens with tiles "ttttn--".
        tw::PlayerPrefs::SetInt(UI::KeySaveTime::DR_CURRENT_DAILYREWARD, c);
        tw::PlayerPrefs::SetInt(UI::KeySaveTime::DR_CLAIMED, o);
    }
    static int Due() { return tw::PlayerPrefs::GetInt(UI::KeySaveTime::DR_CURRENT_DAILYREWARD, 0); }

    // Returns an empty reference when no popup came up or it is of another type. ASSERT cannot be
    // used in a function that returns a value, so callers have to check the result.
    tw::Ref<Popup> Open() {
        UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(Label::DailyRewardPopup);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->SetIsCompleted(true);
        tw::Ref<Popup> popup(dynamic_cast<Popup*>(p));
        RunFor(0.5);
        return popup;
    }
    // A failed tap ends only this function, not the test that called it.
    void Close() { ASSERT_TRUE(ui.Tap(std::string(kPanel) + "CloseButton")) << ui.lastError(); }
    // n: due today, t: taken, -: to come.
    static std::string Tiles(const tw::Ref<Popup>& p) {
        std::string s;
        // The due mark is looked at first, so a tile with both marks on would read as 'n'.
        for (const Popup::DailyItem& d : p->days)
            s += d.nowObj->activeSelf() ? 'n' : d.claimedObj->activeSelf() ? 't' : '-';
        return s;
    }
    // Counts only portraits that are switched on below the day-7 icon (index 6), so one put away
    // but still attached does not count.
    static int Portraits(const tw::Ref<Popup>& p) {
        int n = 0;
        for (const auto& child : p->days[6].icon->gameObject().children())
            n += child->name() == "HeroPortrait" && child->activeSelf();
        return n;
    }
};

TEST_F(DailyRewardPopupTest, TodaysClaimPaysMarksTheTileAndCountsDownToMidnight) {
    SetDays(1, 1);
    // Read before the claim, so the test checks the amount paid and does not depend on the
    // starting balance.
    const int gold = DataGameManager::Instance().UserData().Gold;
    tw::Ref<Popup> p = Open();
    ASSERT_TRUE(p);
    EXPECT_EQ(Tiles(p), "n------");
    EXPECT_EQ(p->days[0].amount->text(), "100");
    EXPECT_EQ(p->days[2].icon->sprite(), p->spriteHolder.Booster1);
    EXPECT_EQ(p->days[6].amount->text(), "1000 GOLD + 30 GEM ");
    EXPECT_TRUE(p->claimBtn->activeSelf());
    // The plain claim button opens at scale 0 and comes in later, which is why the test waits 3.2
    // s before tapping it.
    EXPECT_EQ(p->normalClaimBtn->transform().localScale().x, 0.f);
    RunFor(3.2);
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/NormalClaimButton")) << ui.lastError();
    RunFor(0.5);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gold, gold + 100);
    EXPECT_EQ(Due(), 2);
    // Day 2 is next, but its tile is not marked as due, because today's reward has been taken.
    EXPECT_EQ(Tiles(p), "t------");
    ASSERT_NE(UI::Toast::Current(), nullptr);
    EXPECT_EQ(UI::Toast::Current()->shownText(), "Day 1 claimed: +100 gold");
    // TAKEN is where the amount was, not under it.
    EXPECT_FALSE(p->days[0].amount->gameObject().activeInHierarchy());
    EXPECT_TRUE(p->days[1].amount->gameObject().activeInHierarchy());
    EXPECT_FALSE(p->claimBtn->activeSelf());
    ASSERT_TRUE(p->waitBtn->activeSelf());
    // 10:00 and a few seconds on the device: nearly fourteen hours to local midnight.
    EXPECT_EQ(p->waitText->text().rfind("COME BACK IN:\n<color=green>13:59:", 0), 0u)
        << p->waitText->text();
    // A second claim the same day pays nothing.
    ASSERT_FALSE(ui.IsTappable(std::string(kPanel) + "ClaimBtn/NormalClaimButton"));
}

TEST_F(DailyRewardPopupTest, ADoubledClaimPaysTwiceEveryKindOfTheRow) {
    SetDays(5, 5);  // two of booster 2
    // Boosters are stored from index 0, so booster 2 is at index 1.
    const int boosters = DataGameManager::Instance().UserData().Boosters[1];
    RunFor(1.0);  // the doubled-reward video loads
    tw::Ref<Popup> p = Open();
    ASSERT_TRUE(p);
    EXPECT_EQ(Tiles(p), "ttttn--");
    // Tapped without the 3.2 s wait that the plain claim needs.
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/X2ClaimButton")) << ui.lastError();
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    controls.WatchRewardedAdToEnd();
    RunFor(0.2);
    // Two boosters doubled make four, and nothing is paid before the video has been watched to its
    // end.
    EXPECT_EQ(DataGameManager::Instance().UserData().Boosters[1], boosters + 4);
    EXPECT_EQ(Due(), 6);
    // Must come before the events are read, or the claim's event might not have arrived yet.
    controls.analytics().WaitForCallbacks();
    const auto collected = controls.analytics().EventsNamed("event_booster_collect");
    // The doubled claim is logged as one event with the value 4, not as two events of 2.
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].params.back().name, "in_booster_2");
    EXPECT_EQ(collected[0].params.back().value, 4);
    ASSERT_EQ(controls.analytics().EventsNamed("event_open_ads").size(), 1u);
}

TEST_F(DailyRewardPopupTest, DaySevenShowsOnePortraitAcrossOpeningsAndItsClaimGivesTheHero) {
    SetDays(7, 7);
    // The hero must still be missing here, or the check after the claim would prove nothing.
    ASSERT_FALSE(DataGameManager::Instance().UserData().CheckHeroUnlocked(4));
    // Opening again must not add a second portrait to the one from before; the icon behind it
    // stays fully transparent.
    for (int i = 0; i < 3; ++i) {
        tw::Ref<Popup> p = Open();
        ASSERT_TRUE(p);
        EXPECT_EQ(Portraits(p), 1) << "opening " << i + 1;
        EXPECT_EQ(p->days[6].icon->color().a, 0.f);
        Close();
    }
    const int gold = DataGameManager::Instance().UserData().Gold;
    tw::Ref<Popup> p = Open();
    RunFor(3.2);
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/NormalClaimButton")) << ui.lastError();
    RunFor(0.5);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gold, gold + 1000);
    EXPECT_TRUE(DataGameManager::Instance().UserData().CheckHeroUnlocked(4));
    // After day 7 the round begins again at day 1, while the tiles go on showing the finished
    // week.
    EXPECT_EQ(Due(), 1);
    EXPECT_EQ(Tiles(p), "ttttttt");
    // With the hero given, the portrait goes and the plain icon is visible again.
    EXPECT_EQ(Portraits(p), 0);
    EXPECT_EQ(p->days[6].icon->color().a, 1.f);
}

// The hero screen and the menu park the hero models they put away by hero id; the day-7 portrait
// of the same hero is a different kind of object and must not be taken for one.
TEST_F(DailyRewardPopupTest, DaySevenPortraitIsNotMistakenForAParkedHeroModel) {
    SetDays(7, 7);
    tw::GameObject& model = tw::GameObject::Create("HeroModel");
    // Switched off and stored under the hero's own key, as a put-away model would be; hero 4 is
    // the one day 7 gives.
    model.SetActive(false);
    const std::string modelKey = std::string(HeroesHolder::HERO_UI_OBJECTPOOL) + "4";
    ObjectPool::Set(modelKey, model);
    tw::Ref<Popup> p = Open();
    ASSERT_TRUE(p);
    EXPECT_EQ(Portraits(p), 1);
    EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);
    Close();
    RunFor(0.5);
    // Getting an object back is not enough, so its name is compared as well: a portrait left under
    // this key would also be non-null.
    tw::GameObject* parked = ObjectPool::Get<tw::GameObject>(modelKey);
    ASSERT_NE(parked, nullptr) << "the model stays parked";
    EXPECT_EQ(parked->name(), "HeroModel");
}

// The table has no day 9, so the claim logs an error, leaves the gold alone and does not move on
// to another day.
TEST_F(DailyRewardPopupTest, ADayWithoutARowPaysNothingAndSaysSo) {
    SetDays(9, 9);
    ASSERT_TRUE(Open());
    RunFor(3.2);
    const int gold = DataGameManager::Instance().UserData().Gold;
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/NormalClaimButton")) << ui.lastError();
    RunFor(0.3);
    EXPECT_TRUE(app.log().Contains("ERROR DATA DAILY REWARD"));
    EXPECT_EQ(DataGameManager::Instance().UserData().Gold, gold);
    EXPECT_EQ(Due(), 9);
}

}  // namespace
