// The small popups in the running game: opened by label through the popup manager in the menu
// or the match, and played through their buttons and the back key.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/hud/GameplayUI.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/MissingGoldPopup.h"
#include "game/ui/menus/PausePopup.h"
#include "game/ui/menus/SettingPopup.h"
#include "game/ui/menus/UnlockHeroPopup.h"

namespace {

using Label = UI::PopupManager::labels;

// Runs the whole game from its start-up scene and plays the small popups over the menu or a match.
// Open() goes through the same steps as the game's callers: request the popup by label, hand it
// its data, then mark it completed, after which it shows. Tests then tap paths built by Path() and
// check the popup stack, the clock, the wallet in the user data, the stored preferences and the
// analytics log. Waits inside popups are measured in real time, since the pause popup stops the
// game clock.
std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

UI::PopupManager& Popups() {
    return UI::PopupManager::Instance();
}

DataGameManager& Data() {
    return DataGameManager::Instance();
}

// Popups sit under the object named after their label, so one helper builds the path to any
// control on a popup's panel.
std::string Path(Label id, const std::string& rest) {
    return "PopupCanvas/PopupParent/" + std::string(UI::PopupManager::LabelName(id)) + "/Panel/" +
           rest;
}

class SmallPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        // The scene alone isn't enough: the popup manager has to be ready too before a popup can
        // be requested.
        ASSERT_TRUE(
            app.RunUntil([] { return ActiveScene() == "MainMenu" && Popups().ready(); }, 3000));
        app.Step();
        // Analytics is recorded so the tests can read what was logged.
        QuillManager::Instance()->quillSetting.isTestDevice = false;
    }

    // Goes straight to the match, past the menu's buttons and the loading scene, and keeps hold of
    // this match's HUD.
    void GoToMatch() {
        app.LoadScene("MainGameplay");
        app.Step(2);
        hud = GameplayUI::Instance();
        ASSERT_TRUE(hud);
    }

    // The opening protocol of every caller, then frames until the popup shows and its bounce
    // has ended.
    template <class P = UI::PopupDefinition>
    tw::Ref<P> Open(Label id, std::vector<std::any> data = {}) {
        UI::PopupDefinition* p = Popups().SetPopup(id);
        if (!p) return nullptr;
        // The data has to be in before the popup is marked completed, as it shows from then on.
        if (!data.empty()) p->LoadData(data);
        p->SetIsCompleted(true);
        // Gives an empty reference when the popup is of another type than asked for, which the
        // callers' ASSERTs catch.
        tw::Ref<P> opened(dynamic_cast<P*>(p));
        Settle(id);
        return opened;
    }
    // Also used alone, for popups that a button or key opened instead of Open().
    void Settle(Label id) {
        EXPECT_TRUE(app.RunUntil([id] { return Popups().IsOpen(id); }, 30));
        Realtime(0.4);
    }
    // Frames for `seconds` of real time (the game clock may stand still).
    void Realtime(double seconds) {
        // Unscaled time goes on while the time scale is 0; waiting on game time would stand still
        // under the pause popup.
        const double until = tw::Time::unscaledTime() + seconds;
        app.RunUntil([until] { return tw::Time::unscaledTime() >= until; }, 1000);
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui.Tap(path)) << path << ": " << ui.lastError();
    }
    // Labels in opening order, the topmost popup last.
    static std::vector<Label> Stack() { return Popups().PopupIdStack(); }

    std::vector<tw::LocalAnalytics::Event> Events(std::string_view name) {
        // Events arrive through callbacks, so they are waited for first; otherwise a fresh event
        // could be missed.
        controls.analytics().WaitForCallbacks();
        return controls.analytics().EventsNamed(name);
    }
    // Returns -1 for an absent parameter, which none of the amounts expected here equals.
    static int Param(const tw::LocalAnalytics::Event& e, std::string_view name) {
        for (const tw::AnalyticsParameter& p : e.params)
            if (p.name == name) return static_cast<int>(p.value);
        return -1;
    }

    // Declared before the driver and the service controls, which are both built from it.
    tw::TestApp app;
    tw::UiTestDriver ui{app};
    tw::ServiceControls controls{app.engine()};
    // Turns false once its object is destroyed, which the replay test uses to tell an old match
    // from a new one.
    tw::Ref<GameplayUI> hud;
};

// --- settings ---

TEST_F(SmallPopupsTest, SettingsTogglesStoreOneZeroOneAndAreReadAtEveryOpening) {
    auto settings = Open<UI::SettingPopup>(Label::SettingPopup);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->musicToggle.IsOn);
    EXPECT_TRUE(settings->soundToggle.IsOn);
    struct Case {
        const char* button;
        const char* key;
    };
    // Both switches start on, so three taps store 0, 1, 0 and leave each of them off.
    for (Case c : {Case{"MusicToggle", "ST_MUSIC"}, Case{"SoundToggle", "ST_SOUND"}}) {
        SCOPED_TRACE(c.key);
        Tap(Path(Label::SettingPopup, c.button));
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(tw::PlayerPrefs::GetInt(c.key, -1), 0);
        Tap(Path(Label::SettingPopup, c.button));
        EXPECT_EQ(tw::PlayerPrefs::GetInt(c.key, -1), 1);
        Tap(Path(Label::SettingPopup, c.button));
        EXPECT_EQ(tw::PlayerPrefs::GetInt(c.key, -1), 0);
    }
    EXPECT_FALSE(settings->musicToggle.IsOn);
    EXPECT_EQ(settings->musicToggle.label->text(), "OFF");

    // The stored values come back at the next opening, whatever the switches showed.
    Tap(Path(Label::SettingPopup, "CloseButton"));
    EXPECT_TRUE(Stack().empty());
    // Written behind the popup's back: the switch was left off, so only a fresh read at opening
    // can show it on.
    tw::PlayerPrefs::SetInt("ST_SOUND", 1);
    settings = Open<UI::SettingPopup>(Label::SettingPopup);
    ASSERT_TRUE(settings);
    // The music switch still has the 0 from its third tap.
    EXPECT_FALSE(settings->musicToggle.IsOn);
    EXPECT_TRUE(settings->soundToggle.IsOn);
}

// The switches sound as they move: the click of the tap, then "on" or "off"; the close button
// clicks. Turning the sound off is heard (before it goes); turning it on again too (after).
TEST_F(SmallPopupsTest, SettingsSwitchesSoundTheirWayAndTheCloseButtonClicks) {
    // Set up before the popup opens, so that the clips of the taps are recorded.
    tw::NullAudioMixer& mixer = tw::UseNullAudio(app.engine());
    auto settings = Open<UI::SettingPopup>(Label::SettingPopup);
    ASSERT_TRUE(settings);
    struct Case {
        const char* button;
        std::vector<std::string> heard;
    };
    // The order matters: each switch goes off and on again, and the close button comes last
    // because it takes the popup away.
    const std::vector<Case> cases = {
        {"MusicToggle", {"clickBtn", "ToggleOff"}},
        {"MusicToggle", {"clickBtn", "ToggleOn"}},
        {"SoundToggle", {"clickBtn", "ToggleOff"}},
        {"SoundToggle", {"clickBtn", "ToggleOn"}},
        {"CloseButton", {"clickBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The mixer keeps everything it has played, so each case looks only at what came after
        // this point.
        const size_t before = mixer.played().size();
        Tap(Path(Label::SettingPopup, c.button));
        std::vector<std::string> heard;
        // Clips whose name starts with Bg are left out, as music may start or change along with a
        // switch.
        for (size_t i = before; i < mixer.played().size(); ++i)
            if (mixer.played()[i].clip.rfind("Bg", 0) != 0)
                heard.emplace_back(mixer.played()[i].clip);
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_TRUE(Stack().empty());
}

TEST_F(SmallPopupsTest, TheLayoutChoiceShowsItsChosenLookAndIsStored) {
    auto settings = Open<UI::SettingPopup>(Label::SettingPopup);
    ASSERT_TRUE(settings);
    // Left and right each have two objects, and one of the two is active. The chosen side shows
    // its btnOff object: with left chosen the four flags read false, true, true, false.
    auto shown = [&] {
        return std::vector<bool>{
            settings->btnLeftHanded->activeSelf(), settings->btnOffLeftHanded->activeSelf(),
            settings->btnRightHanded->activeSelf(), settings->btnOffRightHanded->activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false}));  // left by default
    Tap(Path(Label::SettingPopup, "RightHanded"));
    // The stored value is 1 for right and 0 for left.
    EXPECT_EQ(tw::PlayerPrefs::GetInt("ST_CONTROL", -1), 1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true}));
    Tap(Path(Label::SettingPopup, "LeftHanded"));
    EXPECT_EQ(tw::PlayerPrefs::GetInt("ST_CONTROL", -1), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false}));
}

// --- pause ---

TEST_F(SmallPopupsTest, PauseHoldsTheMatchAndContinueShowsBoostersAndTheLayoutChosen) {
    GoToMatch();
    // Enough for one pack at 20 gems, with 5 left over.
    Data().UserData().Gem = 25;
    const int boosters = Data().UserData().Boosters[0];
    auto pause = Open<UI::PausePopup>(Label::PausePopup);
    ASSERT_TRUE(pause);
    // The match stands still through the time scale, so everything below waits in real time.
    EXPECT_EQ(tw::Time::timeScale(), 0.f);
    EXPECT_FALSE(hud->parts.playerUI->activeSelf());
    // The count is the size of the pack on sale, not what the player owns.
    EXPECT_EQ(pause->boosterItems[0].countText->text(), "X3");
    EXPECT_EQ(pause->boosterItems[0].priceText->text(), "20");
    EXPECT_EQ(pause->boosterItems[2].countText->text(), "X2");

    // 25 gems buy one pack of three for 20; the second is refused.
    Tap(Path(Label::PausePopup, "Booster1/BuyButton"));
    Realtime(0.5);
    Tap(Path(Label::PausePopup, "Booster1/BuyButton"));
    Realtime(0.5);
    // One pack of three arrived from two taps, and 25 - 20 leaves 5 gems.
    EXPECT_EQ(Data().UserData().Boosters[0], boosters + 3);
    EXPECT_EQ(Data().UserData().Gem, 5);
    // A single event for two taps: the refused purchase must not be logged.
    ASSERT_EQ(Events("event_booster_collect").size(), 1u);
    EXPECT_EQ(Param(Events("event_booster_collect")[0], "in_booster_1"), 3);
    ASSERT_EQ(Events("event_gold_gem").size(), 1u);
    EXPECT_EQ(Param(Events("event_gold_gem")[0], "gem_out_booster"), 20);

    // Settings open above the pause popup; their close button leaves the pause popup open.
    Tap(Path(Label::PausePopup, "SettingButton"));
    // The button opened this popup, so the test has to wait for it here.
    Settle(Label::SettingPopup);
    EXPECT_EQ(Stack(), (std::vector<Label>{Label::PausePopup, Label::SettingPopup}));
    Tap(Path(Label::SettingPopup, "RightHanded"));
    Tap(Path(Label::SettingPopup, "CloseButton"));
    EXPECT_EQ(Stack(), (std::vector<Label>{Label::PausePopup}));
    // Closing the upper popup must not start the match again while the pause popup is still open.
    EXPECT_EQ(tw::Time::timeScale(), 0.f);

    Tap(Path(Label::PausePopup, "ContinueButton"));
    EXPECT_EQ(tw::Time::timeScale(), 1.f);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(hud->parts.playerUI->activeSelf());
    // The layout chosen while paused shows at once.
    EXPECT_TRUE(hud->parts.RightControl->activeSelf());
    // Right was chosen in the settings above, so the left controls have to be gone.
    EXPECT_FALSE(hud->parts.LeftControl->activeSelf());
}

TEST_F(SmallPopupsTest, APauseVideoPaysItsBoosterOnlyWhenWatched) {
    GoToMatch();
    app.RunFor(1.0);  // the rewarded slots load
    const int boosters = Data().UserData().Boosters[1];
    ASSERT_TRUE(Open(Label::PausePopup));
    Tap(Path(Label::PausePopup, "Booster2/VideoButton"));
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    // Closing the video before its end earns no reward, so the booster count has to stay as it
    // was.
    controls.CloseAdEarly();
    app.Step(3);
    EXPECT_EQ(Data().UserData().Boosters[1], boosters);

    // The condition is never true, so the call runs to its full limit.
    app.RunUntil([] { return false; }, 90);  // a new video loads
    Tap(Path(Label::PausePopup, "Booster2/VideoButton"));
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    controls.WatchRewardedAdToEnd();
    app.Step(3);
    EXPECT_EQ(Data().UserData().Boosters[1], boosters + 1);
    // The abandoned video leaves no event; the one found belongs to the video watched to its end.
    ASSERT_EQ(Events("event_open_ads").size(), 1u);
    EXPECT_EQ(Param(Events("event_open_ads")[0], "get_booster_2"), 1);
}

TEST_F(SmallPopupsTest, ReplayReloadsTheMatchWithoutTheLoadingScene) {
    GoToMatch();
    ASSERT_TRUE(Open(Label::PausePopup));
    Tap(Path(Label::PausePopup, "ReplayButton"));
    app.Step();
    // One frame after the tap the match is already the active scene, so no loading scene came
    // between.
    EXPECT_EQ(ActiveScene(), "MainGameplay");
    // The pause popup had stopped the clock; a new match must not begin frozen.
    EXPECT_EQ(tw::Time::timeScale(), 1.f);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(hud);  // a fresh match, with its own HUD
    EXPECT_NE(GameplayUI::Instance(), nullptr);
}

TEST_F(SmallPopupsTest, GoHomeAsksFirstThenRestoresTheClockAndLeavesThroughTheLoadingScene) {
    GoToMatch();
    ASSERT_TRUE(Open(Label::PausePopup));
    Tap(Path(Label::PausePopup, "HomeButton"));
    Settle(Label::GoHomeConfirmPopup);
    EXPECT_EQ(Stack(), (std::vector<Label>{Label::PausePopup, Label::GoHomeConfirmPopup}));
    Tap(Path(Label::GoHomeConfirmPopup, "NoButton"));
    EXPECT_EQ(Stack(), (std::vector<Label>{Label::PausePopup}));
    // Saying no returns to the pause popup with the match still held.
    EXPECT_EQ(tw::Time::timeScale(), 0.f);

    Tap(Path(Label::PausePopup, "HomeButton"));
    Settle(Label::GoHomeConfirmPopup);
    // Set to another scene on purpose, so that finding MainMenu below proves the popup wrote it.
    LoadingBar::toSceneName = "MainGameplay";
    Tap(Path(Label::GoHomeConfirmPopup, "YesButton"));
    app.Step();
    // The clock has to run again before the loading scene, or the stopped time scale would go
    // along into it.
    EXPECT_EQ(tw::Time::timeScale(), 1.f);
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    EXPECT_EQ(LoadingBar::toSceneName, "MainMenu");
    EXPECT_TRUE(app.RunUntil([] { return ActiveScene() == "MainMenu"; }, 600));
}

// --- missing gold ---

TEST_F(SmallPopupsTest, MissingGoldIsPaidWithAllTheGoldAndGemsAtFortyToTheGem) {
    struct Case {
        int price, gold, gems;
        const char* goldShown;
        const char* gemsShown;
        int gemsLeft;
    };
    // Missing gold is the price less the gold owned, and gems are rounded up at 40 gold each. 3000
    // - 2950 = 50 takes 2 gems, exactly 40 takes 1, a single gold still takes 1, and 120 takes 3.
    for (Case c : {Case{3000, 2950, 2, "50", "2", 0}, Case{3000, 2960, 5, "40", "1", 4},
                   Case{3000, 2999, 1, "1", "1", 0}, Case{120, 0, 3, "120", "3", 0}}) {
        SCOPED_TRACE(c.goldShown);
        Data().UserData().Gold = c.gold;
        Data().UserData().Gem = c.gems;
        std::vector<bool> calls;
        UI::PopupDefinition* p = Popups().SetPopup(Label::MissingGoldPopup);
        ASSERT_NE(p, nullptr);
        // The price travels as an int inside std::any, the form in which the popup is handed it.
        p->LoadData({std::any(c.price)});
        tw::Ref<UI::MissingGoldPopup> missing(dynamic_cast<UI::MissingGoldPopup*>(p));
        // Open() isn't used here because the callback has to be set between loading the data and
        // completing the popup.
        missing->callbackFuntion = [&calls](bool unlock) { calls.push_back(unlock); };
        p->SetIsCompleted(true);
        Settle(Label::MissingGoldPopup);
        EXPECT_EQ(missing->goldText->text(), c.goldShown);
        EXPECT_EQ(missing->gemText->text(), c.gemsShown);
        // The log grows from case to case, so each one counts from here.
        const size_t logged = Events("event_gold_gem").size();
        Tap(Path(Label::MissingGoldPopup, "TransferButton"));
        Realtime(0.5);
        // All the gold goes towards the price, and the gems cover the rest.
        EXPECT_EQ(Data().UserData().Gold, 0);
        EXPECT_EQ(Data().UserData().Gem, c.gemsLeft);
        // Called exactly once, with true: the caller learns that the price is paid.
        EXPECT_EQ(calls, std::vector<bool>{true});
        EXPECT_TRUE(Stack().empty());
        // What left the wallet is in the log, as every other price is.
        const auto spent = Events("event_gold_gem");
        // Two new events, the gold first and then the gems, which the two indexes below rely on.
        ASSERT_EQ(spent.size(), logged + 2);
        EXPECT_EQ(Param(spent[logged], "gold_out_missing_gold"), c.gold);
        EXPECT_EQ(Param(spent[logged + 1], "gem_out_missing_gold"), c.gems - c.gemsLeft);
    }
}

TEST_F(SmallPopupsTest, MissingGoldWithTooFewGemsOpensTheShopAndCloseCallsNoOne) {
    // Registers a bare shop screen with nothing but its label, which is all this test has to see
    // opening.
    tw::Resources::Register(UI::ScreenManager::TemplatePath(UI::ScreenManager::labels::ShopScreen),
                            [](tw::GameObject& root) {
                                root.AddComponent<UI::ScreenDefinition>().ID =
                                    UI::ScreenManager::labels::ShopScreen;
                            });
    // 50 gold are missing, which takes 2 gems, and the player has 1.
    Data().UserData().Gold = 2950;
    Data().UserData().Gem = 1;
    int calls = 0;
    // The same opening twice, once for the close button and once for the transfer.
    auto open = [&] {
        auto* missing = Popups().SetPopup(Label::MissingGoldPopup);
        ASSERT_TRUE(missing);
        missing->LoadData({std::any(3000)});
        dynamic_cast<UI::MissingGoldPopup*>(missing)->callbackFuntion = [&calls](bool) { ++calls; };
        missing->SetIsCompleted(true);
        Settle(Label::MissingGoldPopup);
    };
    open();
    Tap(Path(Label::MissingGoldPopup, "CloseButton"));
    EXPECT_TRUE(Stack().empty());

    open();
    Tap(Path(Label::MissingGoldPopup, "TransferButton"));
    app.Step(3);
    EXPECT_TRUE(Stack().empty());
    // Counts over both openings: neither closing nor being sent to the shop may tell the caller
    // that the price was paid.
    EXPECT_EQ(calls, 0);
    // A transfer that can't be paid in full takes nothing, neither the gold nor the single gem.
    EXPECT_EQ(Data().UserData().Gold, 2950);
    EXPECT_EQ(Data().UserData().Gem, 1);
    UI::ScreenDefinition* shop =
        UI::ScreenManager::Instance().GetScreenDefinition(UI::ScreenManager::labels::ShopScreen);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->gameObject().activeSelf());
    ASSERT_EQ(Events("event_open_shop").size(), 1u);
    EXPECT_EQ(Param(Events("event_open_shop")[0], "upgrade_hero"), 1);
}

TEST_F(SmallPopupsTest, MissingGoldWithNothingMissingTransfersNothing) {
    // More gold than the price of 3000, so the difference is negative and has to show as 0.
    Data().UserData().Gold = 5000;
    Data().UserData().Gem = 10;
    auto missing = Open<UI::MissingGoldPopup>(Label::MissingGoldPopup, {std::any(3000)});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->goldText->text(), "0");
    EXPECT_EQ(missing->gemText->text(), "0");
    Tap(Path(Label::MissingGoldPopup, "TransferButton"));
    Realtime(0.5);
    EXPECT_EQ(Data().UserData().Gold, 5000);
    EXPECT_EQ(Data().UserData().Gem, 10);
    // With nothing to transfer, the tap leaves the popup open.
    EXPECT_EQ(Stack(), std::vector<Label>{Label::MissingGoldPopup});
}

// --- unlock after a try-out ---

struct UnlockCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    int hero;
    int gold, gems, videos;
    bool bought;
    int goldLeft, gemsLeft, videosLeft;
    // For a hero sold for videos this is the count so far over the count needed, such as 3/3.
    const char* priceShown;
    const char* loggedAs;  // the price's analytics parameter, none when nothing was paid
};

// Adds the case parameter to the common fixture, so every case gets its own freshly started game.
class UnlockHeroTest : public SmallPopupsTest, public ::testing::WithParamInterface<UnlockCase> {};

// Scrapper costs 1000 gold, Shadow 150 gems, Boxer 3 videos.
INSTANTIATE_TEST_SUITE_P(
    Prices, UnlockHeroTest,
    ::testing::Values(UnlockCase{"Gold", 1, 1100, 0, 0, true, 100, 0, 0, "1000",
                                 "gold_out_buy_hero"},
                      UnlockCase{"Gems", 4, 0, 200, 0, true, 0, 50, 0, "150", "gem_out_buy_hero"},
                      UnlockCase{"Videos", 2, 0, 0, 3, true, 0, 0, 0, "3/3", nullptr},
                      UnlockCase{"GoldShort", 1, 999, 0, 0, false, 999, 0, 0, "1000", nullptr},
                      UnlockCase{"GemsShort", 4, 0, 149, 0, false, 0, 149, 0, "150", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnlockHeroTest, TheTriedHeroIsBoughtOrTheMenuOpensOnTheShop) {
    const UnlockCase c = GetParam();
    GoToMatch();
    UserDataSave& user = Data().UserData();
    user.Gold = c.gold;
    user.Gem = c.gems;
    user.Video = c.videos;
    Data().RuntimeData().IsTryGame = true;
    Data().RuntimeData().tryHeroID = c.hero;
    // Set to a known screen first, so that the value read at the end comes from the popup.
    UI::ScreenManager::Instance().FirstScreen = UI::ScreenManager::labels::MainMenuScreen;
    auto unlock = Open<UI::UnlockHeroPopup>(Label::UnlockHeroPopup);
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->priceText->text(), c.priceShown);
    ASSERT_TRUE(unlock->hero);
    // The model of the tried hero has to hang directly under the popup's own holder.
    EXPECT_EQ(&unlock->hero->transform().parent()->gameObject(), &unlock->heroTf->gameObject());

    Tap(Path(Label::UnlockHeroPopup, "YesButton"));
    // Leaving in the middle of a purchase must not be possible; without a purchase this isn't
    // checked.
    if (c.bought) {
        EXPECT_FALSE(unlock->noBtn->IsInteractable()) << "while the purchase shows";
    }
    // Bought or not, the popup leads on through the loading scene to the menu.
    ASSERT_TRUE(app.RunUntil([] { return ActiveScene() == "LoadingScene"; }, 200));
    EXPECT_EQ(LoadingBar::toSceneName, "MainMenu");
    EXPECT_EQ(user.Gold, c.goldLeft);
    EXPECT_EQ(user.Gem, c.gemsLeft);
    EXPECT_EQ(user.Video, c.videosLeft);
    EXPECT_EQ(Data().UserData().CheckHeroUnlocked(c.hero), c.bought);
    const auto spent = Events("event_gold_gem");
    if (c.loggedAs) {
        ASSERT_EQ(spent.size(), 1u);
        // One sum serves both currencies because the other one doesn't change: 1100 - 100 gives
        // 1000 for gold, 200 - 50 gives 150 for gems.
        EXPECT_EQ(Param(spent[0], c.loggedAs), c.gold - c.goldLeft + c.gems - c.gemsLeft);
    } else {
        EXPECT_TRUE(spent.empty());
    }
    // A bought hero leads to the heroes screen and a refused one to the shop, where the missing
    // currency is sold.
    EXPECT_EQ(
        UI::ScreenManager::Instance().FirstScreen,
        c.bought ? UI::ScreenManager::labels::HeroScreen : UI::ScreenManager::labels::ShopScreen);
    if (c.bought) {
        EXPECT_EQ(user.CurrentHeroID, c.hero);
        ASSERT_NE(Data().UserData().GetUnlockedHeroInfo(c.hero), nullptr);
        // A bought hero starts at level 1.
        EXPECT_EQ(Data().UserData().GetUnlockedHeroInfo(c.hero)->level, 1);
    }
}

TEST_F(SmallPopupsTest, AHeroSoldForVideosTooFewPlaysOneThatAddsToTheCount) {
    GoToMatch();
    // Gives the rewarded video time to load before the button asks for it.
    app.RunFor(1.0);
    Data().UserData().Video = 1;
    Data().RuntimeData().IsTryGame = true;
    Data().RuntimeData().tryHeroID = 2;
    auto unlock = Open<UI::UnlockHeroPopup>(Label::UnlockHeroPopup);
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->priceText->text(), "1/3");
    Tap(Path(Label::UnlockHeroPopup, "YesButton"));
    // The button stays usable, since a video is being played and nothing has been bought yet.
    EXPECT_TRUE(unlock->yesBtn->IsInteractable());
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    controls.WatchRewardedAdToEnd();
    app.Step(3);
    // The video adds one to the count and doesn't buy the hero, as 2 of 3 is still short.
    EXPECT_EQ(Data().UserData().Video, 2);
    EXPECT_EQ(unlock->priceText->text(), "2/3");
    EXPECT_FALSE(Data().UserData().CheckHeroUnlocked(2));
    EXPECT_EQ(ActiveScene(), "MainGameplay");
}

TEST_F(SmallPopupsTest, ATriedHeroWithoutAPriceOffersOnlyTheWayBack) {
    GoToMatch();
    Data().RuntimeData().IsTryGame = true;
    Data().RuntimeData().tryHeroID = 0;  // the free starter
    auto unlock = Open<UI::UnlockHeroPopup>(Label::UnlockHeroPopup);
    ASSERT_TRUE(unlock);
    EXPECT_FALSE(ui.IsTappable(Path(Label::UnlockHeroPopup, "YesButton")));
    // The one way out sits in the middle and says where it leads.
    tw::GameObject* no = ui.Find(Path(Label::UnlockHeroPopup, "NoButton"));
    ASSERT_NE(no, nullptr);
    // An x of 0 is the middle, where the button moves when it has no partner beside it.
    EXPECT_EQ(tw::UiFactory::RectOf(*no).anchoredPosition().x, 0.f);
    EXPECT_EQ(no->transform().Find("Text")->gameObject().GetComponent<tw::Text>()->text(), "BACK");
    UI::ScreenManager::Instance().FirstScreen = UI::ScreenManager::labels::MainMenuScreen;
    Tap(Path(Label::UnlockHeroPopup, "NoButton"));
    app.Step();
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    // Going back without an offer leaves the first screen as it was, not switched to the shop.
    EXPECT_EQ(UI::ScreenManager::Instance().FirstScreen, UI::ScreenManager::labels::MainMenuScreen);
}

// A tried hero the player has come to own some other way meanwhile (the heroes screen offers
// try-outs of locked heroes only) is not sold a second time.
TEST_F(SmallPopupsTest, ATriedHeroThePlayerOwnsIsNotSoldAgain) {
    GoToMatch();
    UserDataSave& user = Data().UserData();
    // Owned at level 2, so a second entry or a reset to level 1 would both change the snapshot
    // below.
    user.UnlockedHeroes.push_back(Data().GetHeroDataWithID(1, 2).value());
    // More than the hero's price, so a lack of gold can't be what prevents the sale.
    user.Gold = 1600;
    Data().SaveUserData();
    // The whole record as text: any change to gold, heroes or the selected hero shows up in one
    // comparison.
    const std::string before = user.ToJson();
    Data().RuntimeData().IsTryGame = true;
    Data().RuntimeData().tryHeroID = 1;  // sold for 1500 gold
    UI::ScreenManager::Instance().FirstScreen = UI::ScreenManager::labels::MainMenuScreen;
    auto unlock = Open<UI::UnlockHeroPopup>(Label::UnlockHeroPopup);
    ASSERT_TRUE(unlock);
    EXPECT_FALSE(ui.IsTappable(Path(Label::UnlockHeroPopup, "YesButton")))
        << "offered for " << unlock->priceText->text();
    ui.Tap(Path(Label::UnlockHeroPopup, "YesButton"));  // a player's try, missing when hidden
    // Long enough for a purchase and the scene change after it to show, had the tap started one.
    app.RunFor(2.0);
    EXPECT_EQ(user.ToJson(), before) << "paid again, or a second entry for the hero";
    ASSERT_EQ(ActiveScene(), "MainGameplay");
    Tap(Path(Label::UnlockHeroPopup, "NoButton"));
    app.Step();
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    EXPECT_EQ(UI::ScreenManager::Instance().FirstScreen, UI::ScreenManager::labels::MainMenuScreen);
    // The stored copy is compared too, because the record in memory could be unchanged while a
    // wrong one was saved.
    EXPECT_EQ(UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA")).record->ToJson(),
              before);
}

// --- the back key ---

TEST_F(SmallPopupsTest, BackInTheMenuAsksToQuitOnceAndYesQuits) {
    app.RunFor(1.0);  // the exit interstitial loads
    ui.PressKey(tw::KeyCode::Escape);
    Settle(Label::ExitGameConfirmPopup);
    EXPECT_TRUE(controls.AdShowing());
    // The interstitial lies over the popup and has to go before the buttons can be tapped.
    controls.CloseAdEarly();
    app.Step(2);
    ui.PressKey(tw::KeyCode::Escape);
    Realtime(0.2);
    // A second back press may or may not bring another ad; the test accepts both and clears the
    // way.
    if (controls.AdShowing()) controls.CloseAdEarly();
    app.Step(2);
    EXPECT_EQ(Stack(), std::vector<Label>{Label::ExitGameConfirmPopup});
    int exits = 0;
    // The stack could hold one label while a second copy of the popup exists, so the popups
    // themselves are counted as well.
    for (UI::PopupDefinition* p : Popups().PopupList())
        exits += p->ID == Label::ExitGameConfirmPopup;
    EXPECT_EQ(exits, 1);

    Tap(Path(Label::ExitGameConfirmPopup, "NoButton"));
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(app.engine().quitRequested());
    // Asked again after a no: the earlier refusal must not use up the question.
    ui.PressKey(tw::KeyCode::Escape);
    Settle(Label::ExitGameConfirmPopup);
    if (controls.AdShowing()) controls.CloseAdEarly();
    app.Step(2);
    Tap(Path(Label::ExitGameConfirmPopup, "YesButton"));
    // Quitting is a request noted by the engine, so the test can read it and end normally.
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST_F(SmallPopupsTest, BackInAMatchPausesItInsteadAndNeverAsksToQuit) {
    GoToMatch();
    ui.PressKey(tw::KeyCode::Escape);
    Settle(Label::PausePopup);
    EXPECT_EQ(tw::Time::timeScale(), 0.f);
    // A second back press neither closes the pause popup nor puts another on top of it.
    ui.PressKey(tw::KeyCode::Escape);
    Realtime(0.2);
    EXPECT_EQ(Stack(), std::vector<Label>{Label::PausePopup});
    // A null definition means the popup was not even created, which says more than its absence
    // from the stack.
    EXPECT_EQ(Popups().GetPopupDefinition(Label::ExitGameConfirmPopup), nullptr);
    EXPECT_FALSE(controls.AdShowing());
}

TEST_F(SmallPopupsTest, BackWhileLoadingOpensNothing) {
    app.LoadScene("LoadingScene");
    // Pressed straight after the scene is loaded, while there is no menu or match to go back from.
    ui.PressKey(tw::KeyCode::Escape);
    app.Step(3);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Popups().GetPopupDefinition(Label::ExitGameConfirmPopup), nullptr);
}

}  // namespace
