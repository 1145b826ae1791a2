/*
 * Checks a prize wheel at two levels: first the plain slot-picking and caption functions with
 * hand-made rows, then a whole wheel running inside a test app. In the second part a spin picks a
 * slot, runs for several seconds, clears isSpining and only later hands the slot index and its row
 * to a delegate, so the tests move frames forward by hand and look at the state in between. Taken
 * slots live in the user record's SpecialLuckyWheel, which the draw, the lock display and the
 * tests share. A test that wants slots shown as taken from the start fills that record before it
 * builds the wheel.
 */
#include "game/rewards/SpinEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestApp.h"
#include "engine/time/TestDeviceClock.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/rewards/WheelView.h"

namespace {

std::vector<SpinDataSave> Rows(std::vector<int> percents) {
    std::vector<SpinDataSave> rows;
    for (int p : percents)
        rows.push_back(SpinDataSave{.gold = 10, .percent = p});
    return rows;
}

TEST(SpinDraw, LuckyDrawsByWeightAndSendsTheRestBelowHundredToSlotZero) {
    // The running sums give each slot a range of r: 0-9 is slot 0, 10-29 slot 1, 30-59 slot 2,
    // 60-84 slot 4 and 85-89 slot 5. Slots with 0 percent have an empty range. The cases below are
    // the two ends of each range, plus the uncovered 90-99.
    const auto rows = Rows({10, 20, 30, 0, 25, 5, 0, 0});  // 90 in all
    struct Case {
        int r;
        int slot;
    };
    for (Case c : {Case{0, 0},
                   {9, 0},
                   {10, 1},
                   {29, 1},
                   {30, 2},
                   {59, 2},
                   {60, 4},
                   {84, 4},
                   {85, 5},
                   {89, 5},
                   {90, 0},
                   {99, 0}})
        EXPECT_EQ(SpinEngine::DrawLucky(rows, c.r), c.slot) << "r = " << c.r;
    // Drawn over all of [0, 100): each slot wins as often as its percent, slot 0 also the rest.
    std::vector<int> wins(8);
    for (int r = 0; r < 100; ++r)
        ++wins[static_cast<size_t>(SpinEngine::DrawLucky(rows, r))];
    // Slot 0 gets its own 10 draws and the 10 left over, hence 20.
    EXPECT_EQ(wins, (std::vector<int>{20, 20, 30, 0, 25, 5, 0, 0}));
}

TEST(SpinDraw, SpecialSkipsTakenSlotsAndTheirWeight) {
    const auto rows = Rows({20, 18, 15, 14, 10, 10, 8, 5});
    // A 1 marks a taken slot, here slots 2 and 5 with weights 15 and 10.
    const std::array<int32_t, 8> taken{0, 0, 1, 0, 0, 1, 0, 0};
    const int total = SpinEngine::OpenTotal(rows, taken);
    EXPECT_EQ(total, 100 - 15 - 10);
    std::vector<int> wins(8);
    // r must stay below the open total, 75 here. With slot 2 skipped, slots 0 and 1 cover 0-37 and
    // r = 38 is already slot 3.
    for (int r = 0; r < total; ++r)
        ++wins[static_cast<size_t>(SpinEngine::DrawSpecial(rows, taken, r))];
    EXPECT_EQ(wins, (std::vector<int>{20, 18, 0, 14, 10, 0, 8, 5}));

    // One open slot always wins, whatever its weight; none open falls back to slot 0.
    const std::array<int32_t, 8> oneOpen{1, 1, 1, 1, 1, 1, 0, 1};
    for (int r : {0, 3, 7})
        EXPECT_EQ(SpinEngine::DrawSpecial(rows, oneOpen, r), 6);
    // With all weights at 0 no r falls inside a range, yet the one open slot must still be chosen
    // rather than slot 0.
    EXPECT_EQ(SpinEngine::DrawSpecial(Rows({0, 0, 0, 0, 0, 0, 0, 0}), oneOpen, 0), 6);
    EXPECT_EQ(SpinEngine::DrawSpecial(rows, {1, 1, 1, 1, 1, 1, 1, 1}, 0), 0);
}

TEST(SpinDraw, ResetCaptionHasTheTimeInGreenWithLeadingZeros) {
    EXPECT_EQ(SpinEngine::TimerCaption(0, 9, 5), "Reset in:\n<color=green>00:09:05</color>");
    EXPECT_EQ(SpinEngine::TimerCaption(12, 10, 59), "Reset in:\n<color=green>12:10:59</color>");
}

// A wheel drawn as the end-of-match popup draws it, with the data manager and the reward clock.
struct WheelFixture : ::testing::Test {
    tw::TestApp app;
    // Members are built in the order written, so the app exists first and the fixed device time is
    // installed before the data manager and the reward clock are fetched.
    tw::TestDeviceClock& device = DeviceClockSystem::Install(std::make_unique<tw::TestDeviceClock>(
        *tw::DateTime::Parse("2026-05-04T10:00:00.0000000+02:00")));
    DataGameManager& data = DataGameManager::Instance();
    UI::TimeRewardCore& clock = UI::TimeRewardCore::Instance();
    tw::GameObject& canvas = tw::UiFactory::CreateCanvas("Canvas");
    std::vector<std::pair<int, SpinDataSave>> prizes;

    SpinEngine& Wheel(SpinEngine::Type type) {
        SpinEngine& wheel = WheelView::Build(canvas, type);
        // One frame runs before the wheel is handed back, because tests read slot texts and locks
        // straight away.
        app.Step();
        return wheel;
    }
    // The lambda keeps a pointer to the fixture, so the fixture has to outlive any payout still
    // pending.
    SpinEngine::GetRewardDelegate Receiver() {
        return [this](int i, SpinDataSave row) { prizes.emplace_back(i, row); };
    }
    static std::string SlotText(SpinEngine& w, int i) {
        return w.itemList[static_cast<size_t>(i)]->txtValue->text();
    }
    // Reads the lock shown on the slot, not the user record, so it tests what the player sees.
    static bool Taken(SpinEngine& w, int i) {
        return w.itemList[static_cast<size_t>(i)]->objLock->activeSelf();
    }
};

TEST_F(WheelFixture, LuckyWheelPaysOnceAboutOneAndAHalfSecondsAfterItStops) {
    SpinEngine& wheel = Wheel(SpinEngine::Type::Lucky);
    ASSERT_EQ(wheel.datas.size(), 8u);
    EXPECT_EQ(SlotText(wheel, 0), "+100");
    EXPECT_TRUE(wheel.Spin(Receiver()));
    EXPECT_FALSE(wheel.Spin(Receiver()));  // refused while it runs
    // The lower bound checked below is 3.6 s for 24 steps of 0.15 s plus 0.01 * 276 = 2.76 s of
    // slowing down, 6.36 s together.
    const double started = tw::Time::time();
    ASSERT_TRUE(app.RunUntil([&] { return !wheel.isSpining; }, 60 * 20));
    // Three full circuits at least: 24 steps from 0.15 s, each 0.01 s longer.
    EXPECT_GT(tw::Time::time() - started, 24 * 0.15 + 0.01 * 23 * 24 / 2);
    EXPECT_TRUE(prizes.empty());
    // 1.45 s and then 0.1 s more bracket the payout: nothing at 1.45 s, exactly one prize by 1.55
    // s.
    app.RunFor(1.45);
    EXPECT_TRUE(prizes.empty());
    app.RunFor(0.1);
    ASSERT_EQ(prizes.size(), 1u);
    const int won = prizes[0].first;
    EXPECT_EQ(prizes[0].second.gold, wheel.datas[static_cast<size_t>(won)].gold);
    EXPECT_TRUE(wheel.itemList[static_cast<size_t>(won)]->objLight->activeSelf());
    EXPECT_TRUE(wheel.itemList[static_cast<size_t>(won)]->objHighLight->activeSelf());
    // A lucky wheel takes nothing; a second spin of the same wheel is refused.
    EXPECT_TRUE(data.UserData().CheckSpecialSpinUnlockAll());
    EXPECT_FALSE(wheel.Spin(Receiver()));
    // Longer than the shortest spin and its payout delay, about 7.9 s, so a wrongly accepted
    // second spin would have time to pay.
    app.RunFor(12);
    EXPECT_EQ(prizes.size(), 1u);
}

TEST_F(WheelFixture, SpecialWheelTakesItsSlotsAndReopensAfterTheLastOne) {
    // Only slot 2 is open, which makes the random draw certain and its win the one that fills the
    // wheel.
    data.UserData().SpecialLuckyWheel = {1, 1, 0, 1, 1, 1, 1, 1};
    SpinEngine& wheel = Wheel(SpinEngine::Type::Special);
    EXPECT_TRUE(Taken(wheel, 0));
    EXPECT_FALSE(Taken(wheel, 2));
    ASSERT_TRUE(wheel.Spin(Receiver()));
    // Not the first spin of a cycle: no countdown starts.
    EXPECT_FALSE(tw::PlayerPrefs::HasKey(UI::KeySaveTime::SPECIAL_SPIN));
    ASSERT_TRUE(app.RunUntil([&] { return !wheel.isSpining; }, 60 * 20));
    // Taken at once, before the prize is handed over.
    EXPECT_EQ(data.UserData().SpecialLuckyWheel[2], 1);
    EXPECT_TRUE(prizes.empty());
    app.RunFor(1.55);
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0].first, 2);
    EXPECT_EQ(prizes[0].second.gold, 500);
    // The record was full when the wheel stopped; by the payout all eight entries are open again,
    // and the locks must follow.
    EXPECT_TRUE(data.UserData().CheckSpecialSpinUnlockAll());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(Taken(wheel, i)) << i;
    EXPECT_FALSE(wheel.specialTimer->gameObject().activeSelf());
}

TEST_F(WheelFixture, FirstSpecialSpinStartsTheCountdownShownOnTheWheel) {
    SpinEngine& wheel = Wheel(SpinEngine::Type::Special);
    ASSERT_TRUE(wheel.Spin(Receiver()));
    app.Step();
    EXPECT_EQ(tw::PlayerPrefs::GetString(UI::KeySaveTime::SPECIAL_SPIN), device.Now().Format());
    EXPECT_TRUE(wheel.specialTimer->gameObject().activeSelf());
    // rfind with position 0 matches only at the start of the text, so anything after the caption
    // is allowed.
    EXPECT_EQ(wheel.specialTimer->text().rfind("Reset in:\n<color=green>00:59:59</color>", 0), 0u);
    // Waits for the prize itself. The winning slot is random, so the check below counts taken
    // entries instead of naming one.
    ASSERT_TRUE(app.RunUntil([&] { return !prizes.empty(); }, 60 * 20));
    EXPECT_EQ(std::count(data.UserData().SpecialLuckyWheel.begin(),
                         data.UserData().SpecialLuckyWheel.end(), 1),
              1);
}

// How often each slot wins over many real draws from the shared random source.
std::vector<int> Wins(SpinEngine& wheel, int draws) {
    std::vector<int> wins(8);
    for (int i = 0; i < draws; ++i) {
        const int slot = wheel.Draw();
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, 8);
        // A failed EXPECT does not stop the test, so this guard keeps a bad slot from indexing
        // outside the vector.
        if (slot >= 0 && slot < 8) ++wins[static_cast<size_t>(slot)];
    }
    return wins;
}

TEST_F(WheelFixture, TheLuckyDrawWinsEachSlotAsOftenAsItsPercent) {
    SpinEngine& wheel = Wheel(SpinEngine::Type::Lucky);
    // The top of the range counts: only the draw 99 wins the last slot.
    wheel.datas = Rows({40, 0, 30, 0, 20, 0, 9, 1});
    constexpr int kDraws = 20000;
    const std::vector<int> wins = Wins(wheel, kDraws);
    const std::vector<int> percents{40, 0, 30, 0, 20, 0, 9, 1};
    for (size_t i = 0; i < 8; ++i) {
        const double expected = kDraws * percents[i] / 100.0;
        // The tolerance is 300 wins of 20000: slot 0 may get 8000 give or take 300. That is too
        // loose for small shares, since slot 7 expects only 200, so zero-percent slots and slot 7
        // have exact checks of their own.
        EXPECT_NEAR(wins[i], expected, kDraws * 0.015) << "slot " << i;
        if (percents[i] == 0) {
            EXPECT_EQ(wins[i], 0) << "slot " << i;
        }
    }
    EXPECT_GT(wins[7], 0);
}

TEST_F(WheelFixture, TheSpecialDrawNeverLandsOnATakenSlot) {
    SpinEngine& wheel = Wheel(SpinEngine::Type::Special);
    wheel.datas = Rows({20, 18, 15, 14, 10, 10, 8, 5});
    data.UserData().SpecialLuckyWheel = {0, 1, 1, 0, 1, 1, 1, 0};
    constexpr int kDraws = 12000;
    const std::vector<int> wins = Wins(wheel, kDraws);
    // The open slots share every draw by their weights: 20, 14 and 5 out of 39.
    const std::vector<int> open{20, 0, 0, 14, 0, 0, 0, 5};
    // For example, slot 0 expects 12000 * 20 / 39, about 6154, give or take 180. The sum below
    // then demands exactly 0 for taken slots, which this tolerance would not.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(wins[i], kDraws * open[i] / 39.0, kDraws * 0.015) << "slot " << i;
    EXPECT_EQ(wins[1] + wins[2] + wins[4] + wins[5] + wins[6], 0);
    // Drawing takes nothing: the record is changed only by the spin's payout.
    EXPECT_EQ(data.UserData().SpecialLuckyWheel, (std::array<int32_t, 8>{0, 1, 1, 0, 1, 1, 1, 0}));
}

TEST_F(WheelFixture, SlotsShowHeroPrizesUntilTheHeroIsOwned) {
    SpinEngine& wheel = Wheel(SpinEngine::Type::Special);
    ASSERT_FALSE(data.UserData().CheckHeroUnlocked(2));
    EXPECT_EQ(SlotText(wheel, 4), "+800 GOLD");
    EXPECT_EQ(wheel.itemList[4]->imgIcon->sprite(), data.GetHeroAssetWithID(2).HeroIcon);
    EXPECT_EQ(SlotText(wheel, 1), "+10");
    EXPECT_EQ(wheel.itemList[1]->imgIcon->sprite(), wheel.spritesHolder.Gem);

    // Adding the hero to the record does not by itself redraw the slots; LoadSpinItem does, and
    // slot 4 then changes from the hero's icon to plain gold.
    data.UserData().UnlockedHeroes.push_back(HeroesDataSave{.id = 2, .level = 1});
    // With no gold or gem amount set, the slot falls back to "+1" and the gold icon.
    wheel.datas[0] = SpinDataSave{.type = 2};  // neither gold nor gems
    wheel.LoadSpinItem();
    EXPECT_EQ(SlotText(wheel, 4), "+800");
    EXPECT_EQ(wheel.itemList[4]->imgIcon->sprite(), wheel.spritesHolder.Gold);
    EXPECT_EQ(SlotText(wheel, 0), "+1");
    EXPECT_EQ(wheel.itemList[0]->imgIcon->sprite(), wheel.spritesHolder.Gold);
}

}  // namespace
