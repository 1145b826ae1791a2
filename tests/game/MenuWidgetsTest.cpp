// The menus' small widgets in the running game: balance texts counting with the wallet, badges
// that hear only while shown, the sliding switch, the pop-in, and the game's button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DelegateManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/UIButton.h"
#include "game/ui/menus/BalanceText.h"
#include "game/ui/menus/NotifyIcon.h"
#include "game/ui/menus/ScaleOnEnable.h"
#include "game/ui/menus/ToggleControl.h"
#include "tests/game/MenuTestRig.h"

namespace {

using menutest::MenuRig;

// The cast is unchecked: it holds only for objects made with a RectTransform, as the tests here
// make theirs through CreateChild<tw::RectTransform>.
tw::RectTransform& Rt(tw::GameObject& g) {
    return static_cast<tw::RectTransform&>(g.transform());
}

// A canvas above the menu for the widgets under test.
tw::GameObject& TestCanvas() {
    // The pointer tests find their buttons by paths that start with this name, such as
    // "WidgetCanvas/Live", so the two must change together.
    return tw::UiFactory::CreateCanvas("WidgetCanvas", 500);
}

// Makes a text of the given balance type. The object is switched off before its components go on,
// so the BalanceText is first shown with its type already set. "template" is what stays on screen
// when nothing writes a balance.
UI::BalanceText& Balance(tw::GameObject& parent, const std::string& name, UI::BalanceType type,
                         bool active = true) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>(name);
    g.SetActive(false);
    g.AddComponent<tw::Text>("template");
    UI::BalanceText& b = g.AddComponent<UI::BalanceText>();
    b.type = type;
    g.SetActive(active);
    return b;
}

// Needs the Text that Balance() puts on the same object; the pointer is not checked.
std::string TextOf(const UI::BalanceText& b) {
    return b.gameObject().GetComponent<tw::Text>()->text();
}

TEST(BalanceTextTest, GoldCountsWithTheWalletAndEveryShownGoldTextRefreshes) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    rig.Data().UserData().Gold = 100;  // silently: nothing shown changes yet
    tw::GameObject& canvas = TestCanvas();
    UI::BalanceText& first = Balance(canvas, "First", UI::BalanceType::GOLD);
    // No frame has run since the text was made: showing it is enough to write the balance.
    EXPECT_EQ(TextOf(first), "100");
    rig.Data().UserData().Gold = 140;
    // Showing a second gold text raises the event once: both show the balance.
    UI::BalanceText& second = Balance(canvas, "Second", UI::BalanceType::GOLD);
    // Setting Gold to 140 raised nothing by itself, so the first text can only have changed
    // through the event that showing the second one raised.
    EXPECT_EQ(TextOf(first), "140");
    EXPECT_EQ(TextOf(second), "140");

    // Back to a round start for the count. Both texts still read 140, as this write is silent too.
    rig.Data().UserData().Gold = 100;
    std::vector<std::string> seen;
    // Records what the first text reads at each event. The text has to be rewritten before this
    // listener runs, or the list would begin with the old "140" instead of "112".
    auto token = DelegateManager::OnChangeGoldCallback.Add([&] { seen.push_back(TextOf(first)); });
    // The 125 gold arrives in steps of 12: ten of them lead from 100 to 220, and the last event
    // adds the remaining 5 to make 225. That gives eleven entries, and half a second is enough for
    // all of them.
    rig.Data().wallet().AddGoldWithEffect(125);
    rig.app.RunFor(0.5);
    // The listener holds references to locals of this test, so it must be gone before they are.
    DelegateManager::OnChangeGoldCallback.Remove(token);
    EXPECT_EQ(seen, (std::vector<std::string>{"112", "124", "136", "148", "160", "172", "184",
                                              "196", "208", "220", "225"}));
    EXPECT_EQ(TextOf(second), "225");
}

TEST(BalanceTextTest, HiddenTextsAndTextsWithoutABalanceNeverChange) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    tw::GameObject& canvas = TestCanvas();
    UI::BalanceText& none = Balance(canvas, "None", UI::BalanceType::NONE);
    UI::BalanceText& energy = Balance(canvas, "Energy", UI::BalanceType::ENERGY_TIME);
    UI::BalanceText& gem = Balance(canvas, "Gem", UI::BalanceType::GEM);
    // Taken with the gem text already listening. The check is relative because other gem texts may
    // be listening as well.
    const size_t listening = DelegateManager::OnChangeGemCallback.Count();
    gem.gameObject().SetActive(false);
    EXPECT_EQ(DelegateManager::OnChangeGemCallback.Count(), listening - 1);
    // The gem text is hidden now and misses this. The gold and level changes after it give the
    // other two texts events that they must ignore.
    rig.Data().wallet().AddGem(7);
    rig.Data().wallet().AddGold(7);
    rig.Data().wallet().AddLevel(1);
    EXPECT_EQ(TextOf(none), "template");
    EXPECT_EQ(TextOf(energy), "template");
    // The text still reads the balance from when it was last shown. If that was 20, the record now
    // holds 27 and the text reads 27 - 7 = 20.
    EXPECT_EQ(TextOf(gem), std::to_string(rig.Data().UserData().Gem - 7));
    // Showing the text again catches up with the missed change, without another wallet event.
    gem.gameObject().SetActive(true);
    EXPECT_EQ(TextOf(gem), std::to_string(rig.Data().UserData().Gem));
}

// A reward button: idle look, ready look, then the badge.
struct RewardButton {
    // Plain pointers into the scene: they do not keep the objects alive, so use them only while
    // the rig is running.
    tw::GameObject* idle;
    tw::GameObject* ready;
    UI::NotifyIcon* badge;
};

// The icon is told only its type and gets no reference to the two looks, so it depends on how the
// children are laid out here. The badge is returned switched off, and the caller shows it when it
// should start to hear events.
RewardButton MakeRewardButton(tw::GameObject& parent, UI::NotifyType type) {
    tw::GameObject& button = parent.CreateChild<tw::RectTransform>("Button");
    tw::GameObject& idle = button.CreateChild<tw::RectTransform>("Idle");
    tw::GameObject& ready = button.CreateChild<tw::RectTransform>("Ready");
    tw::GameObject& badge = button.CreateChild<tw::RectTransform>("Badge");
    badge.SetActive(false);
    badge.AddComponent<tw::Image>();
    UI::NotifyIcon& icon = badge.AddComponent<UI::NotifyIcon>();
    icon.type = type;
    return {&idle, &ready, &icon};
}

TEST(NotifyIconTest, ABadgeHearsOnlyWhileShownAndRewardBadgesSwitchTheLook) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    tw::GameObject& canvas = TestCanvas();
    RewardButton daily = MakeRewardButton(canvas, UI::NotifyType::DailyReward);
    tw::Image& dot = *daily.badge->gameObject().GetComponent<tw::Image>();

    DelegateManager::OnNotifyDailyRewardCallback.Invoke(true);  // hidden: missed
    daily.badge->gameObject().SetActive(true);
    EXPECT_TRUE(dot.enabled());
    // Both looks are still on, as they were made: the badge missed the event sent while it was
    // hidden, and showing it switches nothing.
    EXPECT_TRUE(daily.idle->activeSelf());
    EXPECT_TRUE(daily.ready->activeSelf());

    DelegateManager::OnNotifyDailyRewardCallback.Invoke(true);
    EXPECT_TRUE(dot.enabled());
    EXPECT_FALSE(daily.idle->activeSelf());
    EXPECT_TRUE(daily.ready->activeSelf());
    DelegateManager::OnNotifyDailyRewardCallback.Invoke(false);
    EXPECT_FALSE(dot.enabled());
    EXPECT_TRUE(daily.idle->activeSelf());
    EXPECT_FALSE(daily.ready->activeSelf());
    // Another kind's event is not this badge's.
    DelegateManager::OnNotifyTimeRewardCallback.Invoke(true);
    EXPECT_FALSE(dot.enabled());

    RewardButton upgrade = MakeRewardButton(canvas, UI::NotifyType::Upgrade);
    upgrade.badge->gameObject().SetActive(true);
    // The dot starts enabled, so only a false event can prove that the badge heard its own kind.
    DelegateManager::OnNotifyUpgradeCallback.Invoke(false);
    EXPECT_FALSE(upgrade.badge->gameObject().GetComponent<tw::Image>()->enabled());
    EXPECT_TRUE(upgrade.idle->activeSelf());  // only the reward badges switch looks
    EXPECT_TRUE(upgrade.ready->activeSelf());
    upgrade.badge->gameObject().SetActive(false);
    // The dot is already off; a hidden badge that still listened would turn it on here.
    DelegateManager::OnNotifyUpgradeCallback.Invoke(true);
    EXPECT_FALSE(upgrade.badge->gameObject().GetComponent<tw::Image>()->enabled());
}

TEST(ToggleControlTest, TheKnobEndsOnTheSideOfTheLastStateAlsoWhilePaused) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    tw::GameObject& canvas = TestCanvas();
    tw::GameObject& track = canvas.CreateChild<tw::RectTransform>("Switch");
    Rt(track).Place({0.5f, 0.5f}, {200, 80});
    tw::GameObject& left = track.CreateChild<tw::RectTransform>("Left");
    Rt(left).Place({0.5f, 0.5f}, {1, 1}, {-60, 0});
    tw::GameObject& right = track.CreateChild<tw::RectTransform>("Right");
    Rt(right).Place({0.5f, 0.5f}, {1, 1}, {60, 0});
    tw::GameObject& knob = track.CreateChild<tw::RectTransform>("Knob");
    // The knob sits 5 above the pivots, so the test can tell that a switch moves it sideways only
    // and keeps its height.
    Rt(knob).Place({0.5f, 0.5f}, {70, 70}, {0, 5});
    tw::Image& image = knob.AddComponent<tw::Image>();
    UI::ToggleControl& toggle = track.AddComponent<UI::ToggleControl>();
    toggle.toggle = knob;
    toggle.leftPivot = left.transform();
    toggle.rightPivot = right.transform();
    toggle.onColor = tw::Color::RGBA(0, 255, 0);
    toggle.offColor = tw::Color::RGBA(255, 0, 0);
    EXPECT_TRUE(toggle.IsOn());

    // Takes effect at once: position and colour are checked with no frame run in between.
    toggle.SetValueNow(false);
    EXPECT_FLOAT_EQ(knob.transform().position().x, left.transform().position().x);
    EXPECT_FLOAT_EQ(knob.transform().position().y, track.transform().position().y + 5);
    EXPECT_EQ(image.color(), toggle.offColor);

    // With game time stopped, the knob can only arrive if the slide runs on unscaled time.
    tw::Time::SetTimeScale(0);
    toggle.SetIsOn(true);
    rig.app.RunFor(0.1);
    // The first slide, to the right, is still under way. The new one has to replace it, or the
    // knob could end on the side of the older state.
    toggle.SetIsOn(false);  // the second tap within the slide
    rig.app.RunFor(0.3);
    tw::Time::SetTimeScale(1);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_NEAR(knob.transform().position().x, left.transform().position().x, 0.01);
    EXPECT_EQ(image.color(), toggle.offColor);
    toggle.SetIsOn(true);
    rig.app.RunFor(0.25);
    EXPECT_NEAR(knob.transform().position().x, right.transform().position().x, 0.01);
    EXPECT_EQ(image.color(), toggle.onColor);
}

TEST(ScaleOnEnableTest, PopsInOnEveryShowAndWaitsAtHalfSizeWhilePaused) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    tw::GameObject& canvas = TestCanvas();
    tw::GameObject& g = canvas.CreateChild<tw::RectTransform>("Pop");
    g.AddComponent<UI::ScaleOnEnable>();
    // The pop-in starts as soon as the component is added, so the object is at half size before
    // any frame runs.
    EXPECT_EQ(g.transform().localScale(), (tw::Vec2{0.5f, 0.5f}));
    rig.app.RunFor(0.6);
    EXPECT_EQ(g.transform().localScale(), (tw::Vec2{1, 1}));

    // The pause comes before the object is shown again, so the new pop-in starts with the clock
    // stopped. Unlike the switch, it follows game time: a second of running leaves it at half size
    // until the scale is 1 again.
    tw::Time::SetTimeScale(0);
    g.SetActive(false);
    g.SetActive(true);
    rig.app.RunFor(1);
    EXPECT_EQ(g.transform().localScale(), (tw::Vec2{0.5f, 0.5f}));
    tw::Time::SetTimeScale(1);
    rig.app.RunFor(0.6);
    EXPECT_EQ(g.transform().localScale(), (tw::Vec2{1, 1}));
}

// A button made at `scale`: the scale its reactions return to.
UI::UIButton& TestButton(tw::GameObject& canvas, const std::string& name, tw::Vec2 at,
                         float scale = 1) {
    tw::GameObject& g = canvas.CreateChild<tw::RectTransform>(name);
    Rt(g).Place({0.5f, 0.5f}, {200, 200}, at);
    // Set before the UIButton is added, so the component finds the object at its resting scale.
    // The hover test relies on this with 1.2.
    g.transform().SetLocalScale({scale, scale});
    g.AddComponent<tw::Image>(tw::Color::RGBA(200, 100, 50));
    return g.AddComponent<UI::UIButton>();
}

TEST(UIButtonTest, APressAlwaysClicksButOnlyAPressableButtonShrinksAndClicks) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    tw::GameObject& canvas = TestCanvas();
    UI::UIButton& button = TestButton(canvas, "Live", {-300, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    const std::string click = AudioManager::Instance().clickBtn->name();
    // Sounds are counted from here, since the way to the menu may have played the same clip.
    const int before = rig.Played(click);

    const tw::Vec2 at = rig.ui.ScreenPoint("WidgetCanvas/Live");
    rig.ui.PointerDown(0, at);
    rig.app.RunFor(0.15);
    // The pointer is still down: the sound belongs to the press, while onClick waits for the
    // release.
    EXPECT_EQ(rig.Played(click), before + 1);
    EXPECT_NEAR(button.transform().localScale().x, 0.95f, 1e-4);
    rig.ui.PointerUp(0, at);
    rig.app.RunFor(0.15);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(button.transform().localScale().x, 1.f, 1e-4);

    // Fades the image to half and makes the button unpressable. A press then still plays the
    // sound, giving before + 2, but neither shrinks the button nor raises onClick.
    button.OnSetButtonColor(false);
    EXPECT_FLOAT_EQ(button.gameObject().GetComponent<tw::Image>()->color().a, 0.5f);
    rig.ui.PointerDown(0, at);
    rig.app.RunFor(0.15);
    EXPECT_EQ(rig.Played(click), before + 2);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.f);
    rig.ui.PointerUp(0, at);
    EXPECT_EQ(clicks, 1);
    button.OnSetButtonColor(true);
    EXPECT_FLOAT_EQ(button.gameObject().GetComponent<tw::Image>()->color().a, 1.f);
    EXPECT_TRUE(button.interactable());
}

TEST(UIButtonTest, UnderThePointerAButtonGrowsAndComesBackAlsoWhilePaused) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    tw::GameObject& canvas = TestCanvas();
    // A resting scale other than 1 shows that hovering multiplies it: 1.2 * 1.02 = 1.224, and then
    // back to 1.2 rather than to 1.
    UI::UIButton& plain = TestButton(canvas, "Plain", {-300, 0}, 1.2f);
    // The hover frame is part of the button when it is made: it is found at creation.
    tw::GameObject& framedObject = canvas.CreateChild<tw::RectTransform>("Framed");
    framedObject.SetActive(false);
    Rt(framedObject).Place({0.5f, 0.5f}, {200, 200}, {300, 0});
    framedObject.AddComponent<tw::Image>(tw::Color::RGBA(200, 100, 50));
    tw::GameObject& hover = framedObject.CreateChild<tw::RectTransform>("hover");
    hover.AddComponent<tw::Image>(tw::Color::White(), tw::Shapes::RoundedFrame(64, 64, 20, 6))
        .SetRaycastTarget(false);
    // Hidden and at half size to begin with, so the checks below can see the hover both switch it
    // on and grow it to full size.
    hover.SetActive(false);
    hover.transform().SetLocalScale({0.5f, 0.5f});
    UI::UIButton& framed = framedObject.AddComponent<UI::UIButton>();
    framedObject.SetActive(true);
    ASSERT_NE(framed.hover.Get(), nullptr);
    tw::Time::SetTimeScale(0);

    rig.ui.PointerMove(0, rig.ui.ScreenPoint("WidgetCanvas/Plain"));
    rig.app.RunFor(0.2);
    EXPECT_NEAR(plain.transform().localScale().x, 1.2f * 1.02f, 1e-4);
    // One move does two things: the pointer leaves the plain button, which shrinks back, and
    // enters the framed one.
    rig.ui.PointerMove(0, rig.ui.ScreenPoint("WidgetCanvas/Framed"));
    rig.app.RunFor(0.3);
    EXPECT_NEAR(plain.transform().localScale().x, 1.2f, 1e-4);
    EXPECT_TRUE(hover.activeSelf());
    EXPECT_NEAR(hover.transform().localScale().x, 1.f, 1e-4);
    EXPECT_FLOAT_EQ(framed.transform().localScale().x, 1.f);  // the frame shows instead
    // A screen corner away from both buttons, so the framed one loses the pointer and hides its
    // frame, still with the clock stopped.
    rig.ui.PointerMove(0, {5, 5});
    rig.app.RunFor(0.2);
    EXPECT_FALSE(hover.activeSelf());
    tw::Time::SetTimeScale(1);
}

}  // namespace
