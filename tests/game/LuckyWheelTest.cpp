// The rotating lucky wheel and the light-chase spin popup that hosts it, opened by label over the
// menu of the running game.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/progression/GameScenes.h"
#include "game/rewards/LuckyWheel.h"
#include "game/rewards/SpinItem.h"
#include "game/rewards/SpinPopup.h"
#include "game/ui/framework/PopupManager.h"

namespace {

using Label = UI::PopupManager::labels;

// A row's place in the list is its slot number. Gold is the same 100 in each, so the rows differ
// in percent alone.
std::vector<SpinDataSave> Rows(const std::vector<int>& percents) {
    std::vector<SpinDataSave> rows;
    for (int p : percents) {
        SpinDataSave row;
        row.gold = 100;
        row.percent = p;
        rows.push_back(row);
    }
    return rows;
}

// The slot won is the first whose running total of percents is above r. With 50, 30, 20 the totals
// are 50, 80 and 100: r = 49 wins slot 0, r = 50 slot 1, r = 80 slot 2. With 10, 20, 30 nothing
// covers 60 to 99, and those draws go to slot 0.
TEST(LuckyWheelDraw, PercentsAreWeightsOutOfAHundredAndShortSumsFallBackToSlotZero) {
    struct Case {
        std::vector<int> percents;
        int r;
        int slot;
    };
    const std::vector<int> weighted{50, 30, 20, 0, 0, 0, 0, 0};
    const std::vector<int> short60{10, 20, 30, 0};
    // The draws sit on both sides of the totals, where a "less than" turned into "less or equal"
    // would show: 49 and 50, 79 and 80, 9 and 10, 59 and 60.
    for (const Case& c :
         {Case{weighted, 0, 0}, Case{weighted, 49, 0}, Case{weighted, 50, 1}, Case{weighted, 79, 1},
          Case{weighted, 80, 2}, Case{weighted, 99, 2}, Case{short60, 9, 0}, Case{short60, 10, 1},
          Case{short60, 59, 2}, Case{short60, 60, 0}, Case{short60, 99, 0}}) {
        EXPECT_EQ(UI::LuckyWheel::PickSlot(Rows(c.percents), c.r), c.slot) << "r = " << c.r;
    }
    // Over every draw the slots win 50, 30 and 20 times.
    std::vector<int> wins(8);
    for (int r = 0; r < 100; ++r)
        ++wins[static_cast<size_t>(UI::LuckyWheel::PickSlot(Rows(weighted), r))];
    EXPECT_EQ(wins, (std::vector<int>{50, 30, 20, 0, 0, 0, 0, 0}));
}

// The result is how far the slot must turn counter-clockwise, 0 to 359, to point where the arrow
// does. An arrow at -90 is a quarter turn clockwise, so 270. Half degrees go up: 22.5 gives 23,
// and a slot at 22.5 needs 337.5, which gives 338.
TEST(LuckyWheelDraw, TheAngleToTheArrowIsCounterClockwiseInWholeDegrees) {
    auto up = [](float deg) {
        const float r = deg * 3.14159265f / 180.f;
        return tw::Vec2{-std::sin(r), std::cos(r)};
    };
    // The unsigned angle between two up vectors is the same for 90 and 270; the slot's right
    // vector tells on which side the arrow lies.
    auto right = [](float deg) {
        const float r = deg * 3.14159265f / 180.f;
        return tw::Vec2{std::cos(r), std::sin(r)};
    };
    struct Case {
        float slot, arrow;
        int b;
    };
    for (Case c : {Case{0, 0, 0}, Case{0, 90, 90}, Case{0, -90, 270}, Case{0, 180, 180},
                   Case{-22.5f, 0, 23}, Case{22.5f, 0, 338}, Case{-337.5f, 0, 338}}) {
        EXPECT_EQ(UI::LuckyWheel::CounterClockwiseDegrees(up(c.slot), up(c.arrow), right(c.slot)),
                  c.b)
            << c.slot << " -> " << c.arrow;
    }
}

// The wheel's own draw, from the shared random source, over many spins' worth of draws.
TEST(LuckyWheelDraw, TheRealDrawWinsEachSlotAsOftenAsItsPercent) {
    tw::TestApp app;
    tw::GameObject& host = tw::GameObject::Create("Wheel");
    UI::LuckyWheel& wheel = host.AddComponent<UI::LuckyWheel>();
    // Short of a hundred: the rest goes to slot 0; the draw 59 is the last that wins slot 2.
    const std::vector<int> percents{10, 0, 50};
    wheel.datas = Rows(percents);
    // Slot 0 wins on its own 10 percent and on the 40 left over, slot 2 on 50, so each expects
    // 10,000 wins. The tolerance of 300 is about four standard deviations (one is near 71), wide
    // enough for a random source without a fixed seed.
    constexpr int kDraws = 20000;
    std::vector<int> wins(3);
    for (int i = 0; i < kDraws; ++i) {
        const int slot = wheel.Rand();
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 3);
        ++wins[static_cast<size_t>(slot)];
    }
    EXPECT_NEAR(wins[0], kDraws * 0.5, kDraws * 0.015);
    EXPECT_EQ(wins[1], 0);
    EXPECT_NEAR(wins[2], kDraws * 0.5, kDraws * 0.015);
}

// Each test gets the game started from its first scene, with the spin popup open and its wheel at
// hand. The popup and wheel belong to the running scene, so the fixture holds them as references
// and must keep the app declared ahead of the driver built on it.
class LuckyWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        ASSERT_TRUE(app.RunUntil(
            [] {
                return tw::SceneManager::GetActiveScene().name() == "MainMenu" &&
                       UI::PopupManager::Instance().ready();
            },
            3000));
        app.Step();
        UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(Label::SpinNewPopup);
        ASSERT_NE(p, nullptr);
        p->SetIsCompleted(true);
        popup = dynamic_cast<UI::SpinPopup*>(p);
        ASSERT_TRUE(popup);
        ASSERT_TRUE(app.RunUntil(
            [] { return UI::PopupManager::Instance().IsOpen(Label::SpinNewPopup); }, 30));
        app.RunFor(0.5);
        wheel = popup->luckyWheel;
        ASSERT_TRUE(wheel);
    }

    static float Up(const tw::Transform& t) { return t.rotation(); }
    // Degrees from the arrow's up to the slot's up, -180 to 180.
    float OffArrow(int slot) const {
        // The remainder lies between -360 and 360, so one correction is enough to fold it: a slot
        // at 350 with the arrow at 0 gives 350, then -10.
        float d = std::fmod(wheel->slots[static_cast<size_t>(slot)]->transform().rotation() -
                                wheel->arrow->rotation(),
                            360.f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    }
    // Spins through the popup's button; the slot won, or -1 when the wheel never stopped.
    int SpinToTheEnd(float& turned) {
        // Slots count from 0, so -1 can stand for "no prize yet"; the wait below ends when the
        // callback replaces it.
        int won = -1;
        const float start = wheel->pivot->localRotation();
        EXPECT_TRUE(wheel->Spin([&won](int i, const SpinDataSave&) { won = i; }));
        EXPECT_FALSE(wheel->Spin(nullptr)) << "a second spin while one runs";
        app.RunUntil([&] { return won >= 0; }, 60 * 30);
        // The pivot's rotation isn't folded into one turn, so the difference holds the full turns
        // too: ten of them read as 3,600, not 0.
        turned = wheel->pivot->localRotation() - start;
        return won;
    }

    tw::TestApp app;
    tw::UiTestDriver ui{app};
    tw::Ref<UI::SpinPopup> popup;
    tw::Ref<UI::LuckyWheel> wheel;
};

TEST_F(LuckyWheelTest, SlotsAreBuiltClockwiseFromHalfAStepPastTheTop) {
    ASSERT_EQ(wheel->slots.size(), 8u);
    for (size_t i = 0; i < wheel->slots.size(); ++i) {
        // Measured clockwise from the top, which is why x takes the sine and y the cosine. Slot 0
        // is at 22.5, slot 1 at 67.5, slot 7 at 337.5. Rotation grows counter-clockwise, hence the
        // minus sign below.
        const float a = 22.5f + 45.f * static_cast<float>(i);
        const tw::Transform& t = wheel->slots[i]->transform();
        EXPECT_NEAR(t.localPosition().x, std::sin(a * 3.14159265f / 180) * wheel->adjusted, 0.5f);
        EXPECT_NEAR(t.localPosition().y, std::cos(a * 3.14159265f / 180) * wheel->adjusted, 0.5f);
        EXPECT_NEAR(t.localRotation(), -a, 1e-3f);
        EXPECT_EQ(wheel->slots[i]->RewardAmount(), wheel->datas[i].gold);
    }
    EXPECT_EQ(wheel->slots[0]->amountText->text(), "X100");
}

TEST_F(LuckyWheelTest, ASpinTurnsTenTimesAndStopsWithThePrizeUnderTheArrow) {
    float turned = 0;
    const int won = SpinToTheEnd(turned);
    ASSERT_GE(won, 0);
    EXPECT_NEAR(OffArrow(won), 0, 2.5f);
    // Ten turns are 3,600 degrees; bringing the prize to the arrow adds up to one more. The spare
    // degree on each side allows for rounding.
    EXPECT_GE(turned, 3600 - 1);
    EXPECT_LT(turned, 3600 + 361);

    // The same slot again, now under the arrow: still ten full turns.
    for (size_t i = 0; i < wheel->datas.size(); ++i)
        wheel->datas[i].percent = static_cast<int>(i) == won ? 100 : 0;
    app.RunFor(1.0);  // the hub coasts to rest
    const int again = SpinToTheEnd(turned);
    EXPECT_EQ(again, won);
    // The first spin may have left the slot up to 2.5 degrees past the arrow, so the second can
    // fall that much short of ten turns.
    EXPECT_GE(turned, 3600 - 2.5f);
    EXPECT_NEAR(OffArrow(won), 0, 2.5f);
}

// This wheel is put together by hand with three rows. Its fields are set before the app steps,
// because the slots are built from them during those frames. The half step is 60 degrees here, so
// slot 1 stands at 60 + 120 = 180.
TEST_F(LuckyWheelTest, ARowWithNeitherGoldNorGemsShowsOneGold) {
    tw::GameObject& host = tw::GameObject::Create("Wheel");
    tw::GameObject& hub = host.CreateChild("Pivot");
    UI::LuckyWheel& w = host.AddComponent<UI::LuckyWheel>();
    w.ItemCount = 3;
    w.pivot = hub.transform();
    w.arrow = host.transform();
    w.spritesHolder = wheel->spritesHolder;
    SpinDataSave gold, gem, empty;
    gold.gold = 500;
    gem.gem = 20;
    w.datas = {gold, gem, empty};
    // Runs for each slot object and gives it the item and the text that the checks below read.
    w.slotTemplate = [](tw::GameObject& slot) {
        UI::SpinItem& item = slot.AddComponent<UI::SpinItem>();
        item.amountText = slot.AddComponent<tw::Text>("");
    };
    tw::Ref<UI::LuckyWheel> ref(w);
    app.Step(2);
    ASSERT_EQ(ref->slots.size(), 3u);
    EXPECT_EQ(ref->slots[0]->amountText->text(), "X500");
    EXPECT_EQ(ref->slots[1]->amountText->text(), "X20");
    EXPECT_EQ(ref->slots[1]->IconSprite(), ref->spritesHolder.Gem);
    EXPECT_EQ(ref->slots[2]->amountText->text(), "X1");
    EXPECT_EQ(ref->slots[2]->IconSprite(), ref->spritesHolder.Gold);
    // Three slots are 120 degrees apart; seven would be 51.
    EXPECT_NEAR(ref->slots[1]->transform().localRotation(), -180.f, 1e-3f);
}

// A draw takes its light out of rdList, so the list goes 5, 4, 3, 2, 1, 0 over six spins. The
// seventh finds it empty, refills it with six and takes one, leaving 5.
TEST_F(LuckyWheelTest, TheLightsAreDrawnWithoutRepeatsAndTheSeventhSpinStartsOver) {
    std::set<std::string> firstSix;
    for (int spin = 0; spin < 7; ++spin) {
        ASSERT_TRUE(ui.Tap("PopupCanvas/PopupParent/SpinNewPopup/Panel/LightRing/SpinButton"))
            << ui.lastError();
        ASSERT_TRUE(app.RunUntil([&] { return !popup->IsSpinning(); }, 600));
        if (spin < 6) {
            std::string text = popup->resultText->text();
            // The insert reports false for a text already in the set, which is how a repeated
            // light is caught.
            EXPECT_TRUE(firstSix.insert(text).second) << "drawn twice: " << text;
            EXPECT_EQ(popup->rdList.size(), static_cast<size_t>(5 - spin));
        }
    }
    EXPECT_EQ(firstSix.size(), 6u);
    EXPECT_EQ(popup->rdList.size(), 5u) << "refilled, then one drawn";
    int logged = 0;
    for (const tw::LogLine& line : app.log().Lines())
        logged += line.text.rfind("Qua so: ", 0) == 0;
    EXPECT_EQ(logged, 7);
}

// The slot is random, so only the start of the result text is checked. The extra frame after the
// stop gives the popup time to show it.
TEST_F(LuckyWheelTest, TheWheelsButtonSpinsItAndShowsThePrize) {
    ASSERT_TRUE(ui.Tap("PopupCanvas/PopupParent/SpinNewPopup/Panel/LuckyWheel/SpinButton"))
        << ui.lastError();
    EXPECT_TRUE(wheel->IsSpining());
    ASSERT_TRUE(app.RunUntil([&] { return !wheel->IsSpining(); }, 60 * 30));
    app.Step();
    EXPECT_EQ(popup->resultText->text().rfind("Slot ", 0), 0u) << popup->resultText->text();
}

}  // namespace
