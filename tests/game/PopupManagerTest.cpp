/*
 * Opens and closes popups through UI::PopupManager across the menu, loading and gameplay scenes,
 * then checks what is stacked, drawn and visible. SetPopup makes or reuses a popup object and
 * leaves it waiting at scale zero; SetIsCompleted declares it ready, and the following wait shows
 * it and puts it on the stack. That is why the tests step the app between opening a popup and
 * looking at Stack(). The templates and the test share one Journal, which counts how often each
 * popup is built and records its events in order.
 */
#include "game/ui/framework/PopupManager.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/framework/PopupBackground.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/UiTemplates.h"
#include "tests/game/UiFrameworkFixtures.h"

namespace {

using namespace uitest;

// The menu scene with every popup label registered (layers as the table of each test needs),
// one real-time wait per frame.
class PopupManagerTest : public ::testing::Test {
protected:
    // Templates are registered before SetUp loads the first scene. Registering a label again
    // replaces its template, so SettingPopup ends up on layer 3 here, and a test can still change
    // layers as long as the popup has not been built yet.
    PopupManagerTest() : app(WaitPerFrame()) {
        RegisterAllScreens(journal);
        RegisterScenes();
        for (PopupLabel id : UI::PopupManager::kAllLabels)
            RegisterPopup(journal, id, 0);
        RegisterPopup(journal, PopupLabel::SettingPopup, 3);
    }
    // The step lets the menu scene run its first frame. The journal is cleared last, so that a
    // test reads back the events it caused itself and none from the start-up.
    void SetUp() override {
        app.LoadScene("MainMenu");
        app.Step();
        journal.events.clear();
    }
    static UI::PopupManager& Manager() { return UI::PopupManager::Instance(); }
    // Null when the current scene's list has no such popup, and also when its template adds a
    // plain PopupDefinition instead of a TestPopup.
    static TestPopup* Popup(PopupLabel id) {
        return dynamic_cast<TestPopup*>(Manager().GetPopupDefinition(id));
    }
    // The opening protocol every caller follows; null when the popup is already open.
    static TestPopup* Open(PopupLabel id, std::vector<std::any> data = {}) {
        // The order matters: the data goes in before SetIsCompleted, so the popup already holds it
        // when it completes. A null from SetPopup must end the call here, because there is no
        // waiting popup to fill.
        UI::PopupDefinition* p = Manager().SetPopup(id);
        if (!p) return nullptr;
        if (!data.empty()) p->LoadData(data);
        p->SetIsCompleted(true);
        return dynamic_cast<TestPopup*>(p);
    }
    static std::vector<PopupLabel> Stack() { return Manager().PopupIdStack(); }
    // A missing loading object counts as off, so this can be asked before a scene has provided
    // one.
    static bool LoadingOn() {
        tw::GameObject* l = Manager().LoadingPopupOb();
        return l && l->activeSelf();
    }

    // Declared before app because members are destroyed in reverse order: the popups report to the
    // journal, so it has to outlive the app that owns them.
    Journal journal;
    tw::TestApp app;
};

// Checks both sides of the single wait: before the step the popup is active but scaled to zero,
// off the stack and covered by the loading popup; after it, all of that is reversed.
TEST_F(PopupManagerTest, OpenedPopupShowsAfterOneWaitWithItsDataAndDimmer) {
    ASSERT_TRUE(Manager().ready());
    TestPopup* end = Open(PopupLabel::EndGamePopup, {std::any(true)});
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->gameObject().activeSelf());
    EXPECT_EQ(ScaleOf(*end), (tw::Vec2{0, 0}));
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(LoadingOn());
    // The dimmer already has its colour during the wait, so it does not depend on the popup being
    // shown.
    EXPECT_EQ(end->background->color(), UI::PopupDefinition::DimColor());

    app.Step();
    EXPECT_TRUE(Visible(*end));
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::EndGamePopup}));
    EXPECT_FALSE(LoadingOn());
    // The data is read from what the popup saw at completion, which proves LoadData took effect
    // before the popup was shown.
    ASSERT_EQ(end->dataAtCompletion.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(end->dataAtCompletion[0]));
    EXPECT_EQ(end->transform().parent(), Manager().parentTransform());
    EXPECT_EQ(Manager().parentTransform()->gameObject().tag(), "PopupParent");
}

// Once a popup is on the stack, SetPopup answers null, and Open passes that on without touching
// the popup's data. The extra steps would bring out a second stack entry if the refused request
// had left a wait running.
TEST_F(PopupManagerTest, SameLabelTwiceWhileOpenYieldsNoneAndOneStackEntry) {
    ASSERT_NE(Open(PopupLabel::DailyRewardPopup), nullptr);
    app.Step();
    EXPECT_EQ(Open(PopupLabel::DailyRewardPopup), nullptr);
    app.Step(3);
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::DailyRewardPopup}));
    EXPECT_EQ(journal.builds["DailyRewardPopup"], 1);
    EXPECT_TRUE(Visible(*Popup(PopupLabel::DailyRewardPopup)));
}

TEST_F(PopupManagerTest, AskingAgainWhileWaitingShowsThePopupOnce) {
    // Still waiting: not on the stack yet, so the second request activates it again.
    UI::PopupDefinition* first = Manager().SetPopup(PopupLabel::MissingGoldPopup);
    // Five waits pass without the popup being declared ready, well short of the limit at which it
    // would show by itself, so it is still off the stack when it is asked for again.
    app.Step(5);
    EXPECT_EQ(Open(PopupLabel::MissingGoldPopup), first);
    app.Step(3);
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::MissingGoldPopup}));
    // A single completion event shows that the two requests did not leave two waits that each
    // finish the popup.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"OnCompleted MissingGoldPopup"}));
}

// The pause popup underneath must keep its own dimmer and visibility when the one above it closes,
// as the player returns to it.
TEST_F(PopupManagerTest, SettingsOverPauseClosesOnlySettings) {
    app.LoadScene("MainGameplay");
    app.Step();
    Open(PopupLabel::PausePopup);
    app.Step();
    Open(PopupLabel::SettingPopup);
    app.Step();
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup, PopupLabel::SettingPopup}));

    // The settings close button.
    Manager().HiddenTopPopup();
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup}));
    // Closing switches the object off and makes its dimmer fully transparent but does not destroy
    // it, which is why the build count is still 1 after the second opening.
    EXPECT_FALSE(Popup(PopupLabel::SettingPopup)->gameObject().activeSelf());
    EXPECT_EQ(Popup(PopupLabel::SettingPopup)->background->color(), (tw::Color{0, 0, 0, 0}));
    TestPopup* pause = Popup(PopupLabel::PausePopup);
    EXPECT_TRUE(Visible(*pause));
    EXPECT_EQ(pause->background->color(), UI::PopupDefinition::DimColor());

    // Settings opens again from the kept object, on top again.
    Open(PopupLabel::SettingPopup);
    app.Step();
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup, PopupLabel::SettingPopup}));
    EXPECT_EQ(journal.builds["SettingPopup"], 1);
}

TEST_F(PopupManagerTest, CloseAllClosesTopFirstAndClosingAnEmptyStackDoesNothing) {
    Open(PopupLabel::PausePopup);
    app.Step();
    Open(PopupLabel::GoHomeConfirmPopup);
    app.Step();
    Open(PopupLabel::SettingPopup);
    app.Step();
    // Drops the completion events of the three openings, so the comparison below sees nothing but
    // the closing order.
    journal.events.clear();
    Manager().CloseAllPopup();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"OnDeactivate SettingPopup",
                                                        "OnDeactivate GoHomeConfirmPopup",
                                                        "OnDeactivate PausePopup"}));
    journal.events.clear();
    // With the stack empty, each of the three ways to close must return without an event. The
    // closed popups stay in PopupList for reuse, hence its size of 3 next to an empty stack.
    Manager().HiddenTopPopup();
    Manager().ClosePopup();
    Manager().CloseAllPopup();
    EXPECT_TRUE(journal.events.empty());
    EXPECT_EQ(Manager().PopupList().size(), 3u);
}

TEST_F(PopupManagerTest, LayersFiveOneFiveAreDrawnOneThenFirstFiveThenSecondFive) {
    RegisterPopup(journal, PopupLabel::PausePopup, 5);
    RegisterPopup(journal, PopupLabel::SettingPopup, 1);
    RegisterPopup(journal, PopupLabel::GoHomeConfirmPopup, 5);
    // Siblings with a lower index are drawn first. Pause (5) starts at 0; settings (1) goes in
    // before it, moving pause to 1; go-home (5) goes after the equal layer already there and gets
    // 2. The places are set by SetPopup itself, so no step is needed before checking them.
    TestPopup* pause = Open(PopupLabel::PausePopup);
    TestPopup* settings = Open(PopupLabel::SettingPopup);
    TestPopup* goHome = Open(PopupLabel::GoHomeConfirmPopup);
    EXPECT_EQ(settings->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(pause->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(goHome->transform().GetSiblingIndex(), 2);

    // Re-opening keeps the order.
    app.Step();
    Manager().CloseAllPopup();
    Open(PopupLabel::PausePopup);
    Open(PopupLabel::SettingPopup);
    app.Step();
    // Go-home stays closed this time but keeps its place, since closed popups remain under the
    // parent.
    EXPECT_EQ(settings->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(pause->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(goHome->transform().GetSiblingIndex(), 2);
}

// The drawing order and the stack order are made to disagree on purpose, so that a handler closing
// its own popup could be told from one closing the top of the stack.
TEST_F(PopupManagerTest, ADimmerTapClosesTheTopPopupWhicheverDimmerItHits) {
    tw::UiTestDriver ui(app);
    // The pause popup is drawn above the settings popup but settings is on top of the stack.
    RegisterPopup(journal, PopupLabel::PausePopup, 5);
    RegisterPopup(journal, PopupLabel::SettingPopup, 1);
    Open(PopupLabel::PausePopup);
    app.Step();
    Open(PopupLabel::SettingPopup);
    app.Step();
    ASSERT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup, PopupLabel::SettingPopup}));
    // The tap lands on the pause popup's dimmer, the top-most drawn.
    ASSERT_EQ(tw::EventSystem::current()->Raycast({20, 20}),
              &Popup(PopupLabel::PausePopup)->background->gameObject());

    // The tap hits the pause dimmer, yet settings closes, because the handler acts on the top of
    // the stack. Pause is the top by the second tap and closes then.
    ui.TapAt({20, 20});
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup}));
    EXPECT_FALSE(Popup(PopupLabel::SettingPopup)->gameObject().activeSelf());
    EXPECT_TRUE(Visible(*Popup(PopupLabel::PausePopup)));

    ui.TapAt({20, 20});
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Popup(PopupLabel::PausePopup)->gameObject().activeSelf());
    // A tap on the panel is not a dimmer tap.
    Open(PopupLabel::PausePopup);
    app.Step();
    ASSERT_TRUE(ui.Tap("PopupCanvas/PopupParent/PausePopup/Panel")) << ui.lastError();
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup}));
}

// At time scale 0 the game clock stands still, so both the wait and the bounce have to run on real
// time. The unchanged game time at the end proves the clock really stood still throughout.
TEST_F(PopupManagerTest, PopupOpenedAtTimeScaleZeroShowsAfterOneRealTimeWaitAndBouncesInTime) {
    app.LoadScene("MainGameplay");
    app.Step();
    tw::Time::SetTimeScale(0);
    const double gameTime = tw::Time::time();
    TestPopup* pause = Open(PopupLabel::PausePopup);
    app.Step();
    EXPECT_TRUE(Visible(*pause));
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::PausePopup}));
    // The bounce starts from 0.7 in the frame the popup shows (its first 0.02 s already run).
    tw::Transform& panel = pause->Popup->transform();
    // With 0.02 s frames, the showing frame and 16 more make 17 * 0.02 = 0.34 s, and one more
    // makes 0.36 s. The default bounce therefore ends between those two, and the scale is exactly
    // 1 from then on.
    EXPECT_GE(panel.localScale().x, 0.7f);
    EXPECT_LT(panel.localScale().x, 0.75f);
    app.Step(16);  // 0.34 s in: out-bounce is still just short of the end
    EXPECT_GT(panel.localScale().x, 0.95f);
    EXPECT_LT(panel.localScale().x, 1.f);
    app.Step();  // 0.36 s
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.f);
    EXPECT_FLOAT_EQ(panel.localScale().y, 1.f);
    EXPECT_EQ(tw::Time::time(), gameTime);
}

// The last argument of RegisterPopup sets the length of the bounce. The showing frame and 48 more
// make 49 * 0.02 = 0.98 s, still short of 1.0 s; the fiftieth frame completes it.
TEST_F(PopupManagerTest, BounceLastsTheTemplatesTimeDelay) {
    RegisterPopup(journal, PopupLabel::TimeRewardPopup, 0, 1.0f);
    TestPopup* reward = Open(PopupLabel::TimeRewardPopup);
    app.Step();
    tw::Transform& panel = reward->Popup->transform();
    app.Step(48);  // 0.98 s in
    EXPECT_LT(panel.localScale().x, 1.f);
    app.Step();
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.f);
}

// SetPopup is called without SetIsCompleted, so the limit on waits is what ends the wait. After
// 100 waits the popup is still hidden under the loading popup; wait 101 shows it, so a popup whose
// data does not arrive cannot block the screen for good.
TEST_F(PopupManagerTest, PopupNeverDeclaredReadyShowsAtTheHundredAndFirstRealTimeWait) {
    tw::Time::SetTimeScale(0);
    UI::PopupDefinition* daily = Manager().SetPopup(PopupLabel::DailyRewardPopup);
    app.Step(100);
    EXPECT_EQ(ScaleOf(*daily), (tw::Vec2{0, 0}));
    EXPECT_TRUE(LoadingOn());
    EXPECT_TRUE(Stack().empty());
    app.Step();
    EXPECT_TRUE(Visible(*daily));
    EXPECT_FALSE(LoadingOn());
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::DailyRewardPopup}));
}

TEST_F(PopupManagerTest, SceneLoadEmptiesListAndStackAndTemplatesAreMadeAgain) {
    Open(PopupLabel::SettingPopup);
    Open(PopupLabel::DailyRewardPopup);
    app.Step();
    ASSERT_EQ(Stack().size(), 2u);
    tw::Transform* menuParent = Manager().parentTransform();

    // This is the way from menu to match. The lists are checked before the next step, because the
    // manager has to be bound to the new scene as soon as the load returns.
    app.LoadScene("LoadingScene");
    app.LoadScene("MainGameplay");
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Manager().PopupList().empty());
    EXPECT_TRUE(Manager().ready());
    EXPECT_FALSE(LoadingOn());
    app.Step();
    // The scene's own object under the parent is gone.
    ASSERT_NE(Manager().parentTransform(), nullptr);
    // menuParent belongs to the scene that was left, so its address is compared here but the
    // object must not be read.
    EXPECT_NE(Manager().parentTransform(), menuParent);
    EXPECT_EQ(Manager().parentTransform()->childCount(), 0);

    TestPopup* settings = Open(PopupLabel::SettingPopup);
    ASSERT_NE(settings, nullptr);
    app.Step();
    // One build in the menu and one here: popups do not carry over between these scenes, so the
    // template has to run again.
    EXPECT_EQ(journal.builds["SettingPopup"], 2);
    EXPECT_TRUE(Visible(*settings));
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::SettingPopup}));
}

// The loading scene builds the match's end popup ahead: it waits under the manager, switched
// off and off every canvas, through the scene change, and opens in the match, built once.
TEST_F(PopupManagerTest, APopupPreparedAheadWaitsUnseenAndOpensInTheBoundScene) {
    app.LoadScene("LoadingScene");
    Manager().Prepare(PopupLabel::EndGamePopup);
    // The second call finds the popup already held and builds nothing, so preparing a label twice
    // costs one build.
    Manager().Prepare(PopupLabel::EndGamePopup);
    EXPECT_EQ(journal.builds["EndGamePopup"], 1);
    EXPECT_EQ(Manager().heldCount(), 1u);
    app.Step(3);

    app.LoadScene("MainGameplay");
    app.Step(3);
    // Loading the match leaves the held popup where it is. It joins the scene's popups when
    // SetPopup asks for it, not when the scene is bound.
    EXPECT_EQ(Manager().heldCount(), 1u);
    EXPECT_EQ(Popup(PopupLabel::EndGamePopup), nullptr) << "not among the scene's popups yet";
    EXPECT_EQ(Manager().parentTransform()->childCount(), 0);
    EXPECT_TRUE(Stack().empty());

    TestPopup* end = Open(PopupLabel::EndGamePopup, {std::any(false)});
    ASSERT_NE(end, nullptr);
    // SetPopup takes the held object over instead of building another, so the held count falls to
    // 0, the popup moves under the scene's parent and the build count stays at 1.
    EXPECT_EQ(Manager().heldCount(), 0u);
    EXPECT_EQ(end->transform().parent(), Manager().parentTransform());
    app.Step();
    EXPECT_TRUE(Visible(*end));
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::EndGamePopup}));
    ASSERT_EQ(end->dataAtCompletion.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(end->dataAtCompletion[0]));
    EXPECT_EQ(journal.builds["EndGamePopup"], 1);
    // Its dimmer's tap handler, added ahead, is there once and closes the popup as a popup
    // opened the ordinary way does.
    tw::GameObject& dimmer = end->background->gameObject();
    // Counted over the dimmer's components, because a second handler would go unnoticed in a
    // single-popup test: one tap with two handlers would close two popups.
    const auto handlers = std::count_if(
        dimmer.components().begin(), dimmer.components().end(),
        [](const auto& c) { return dynamic_cast<UI::PopupBackground*>(c.get()) != nullptr; });
    EXPECT_EQ(handlers, 1);
    ASSERT_EQ(tw::EventSystem::current()->Raycast({20, 20}), &dimmer);
    tw::UiTestDriver(app).TapAt({20, 20});
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(end->gameObject().activeSelf());
    Open(PopupLabel::EndGamePopup, {std::any(true)});
    app.Step();
    EXPECT_TRUE(Visible(*end));

    // Once made in the scene it is not prepared again, and a label without a template prepares
    // nothing.
    Manager().Prepare(PopupLabel::EndGamePopup);
    EXPECT_EQ(Manager().heldCount(), 0u);
    ASSERT_TRUE(tw::Resources::Unregister(
        UI::PopupManager::TemplatePath(PopupLabel::ExitGameConfirmPopup)));
    Manager().Prepare(PopupLabel::ExitGameConfirmPopup);
    EXPECT_EQ(Manager().heldCount(), 0u);
}

// The loading scene is not one the manager binds to, so the stack is emptied when the next menu or
// gameplay scene loads and not on the way there.
TEST_F(PopupManagerTest, OtherScenesLeaveThePopupsAlone) {
    Open(PopupLabel::SettingPopup);
    app.Step();
    app.LoadScene("LoadingScene");
    EXPECT_EQ(Stack(), (std::vector<PopupLabel>{PopupLabel::SettingPopup}));
}

// Completion by label works on a popup that SetPopup has already created; before that the call
// returns false. After it, one wait shows the popup just as SetIsCompleted does.
TEST_F(PopupManagerTest, SetPopupCompleteReachesOnlyCreatedPopups) {
    EXPECT_FALSE(Manager().SetPopupComplete(PopupLabel::UnlockHeroPopup, true));
    UI::PopupDefinition* unlock = Manager().SetPopup(PopupLabel::UnlockHeroPopup);
    EXPECT_TRUE(Manager().SetPopupComplete(PopupLabel::UnlockHeroPopup, true));
    EXPECT_TRUE(unlock->IsCompleted());
    app.Step();
    EXPECT_TRUE(Visible(*unlock));
}

TEST_F(PopupManagerTest, LabelWithoutTemplateOpensNothing) {
    ASSERT_TRUE(tw::Resources::Unregister(
        UI::PopupManager::TemplatePath(PopupLabel::ExitGameConfirmPopup)));
    EXPECT_EQ(Manager().SetPopup(PopupLabel::ExitGameConfirmPopup), nullptr);
    EXPECT_EQ(Manager().SetPopup(PopupLabel::None), nullptr);
    app.Step(3);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Manager().PopupList().empty());
    // The loading popup must stay off for a request that made nothing, as no popup would follow to
    // switch it off.
    EXPECT_FALSE(LoadingOn());
}

// A disabled manager skips the binding that a gameplay load would otherwise bring. After it is
// enabled again, the next bound scene makes it ready and starts with an empty stack.
TEST_F(PopupManagerTest, DisabledManagerIsNotReadyAndIgnoresSceneLoads) {
    Manager().SetEnabled(false);
    EXPECT_FALSE(Manager().ready());
    Open(PopupLabel::SettingPopup);
    app.Step();
    app.LoadScene("MainGameplay");
    EXPECT_FALSE(Manager().ready());
    Manager().SetEnabled(true);
    app.LoadScene("MainMenu");
    EXPECT_TRUE(Manager().ready());
    EXPECT_TRUE(Stack().empty());
}

// Other parts of the game register their templates under these literal paths.
TEST_F(PopupManagerTest, TemplatesAreFoundUnderTheGamesFoldersByLabelName) {
    tw::Resources::Register("Prefabs/UI/Popups/GoHomeConfirmPopup", [](tw::GameObject& root) {
        root.AddComponent<UI::PopupDefinition>().ID = PopupLabel::GoHomeConfirmPopup;
    });
    tw::Resources::Register("Prefabs/UI/Screens/ShopScreen", [](tw::GameObject& root) {
        root.AddComponent<UI::ScreenDefinition>().ID = ScreenLabel::ShopScreen;
    });
    // The result of Open is ignored: this template adds a plain PopupDefinition, so the cast to
    // TestPopup gives null although the popup was created and declared ready. The next line
    // fetches it by label instead.
    Open(PopupLabel::GoHomeConfirmPopup);
    UI::PopupDefinition* goHome = Manager().GetPopupDefinition(PopupLabel::GoHomeConfirmPopup);
    ASSERT_NE(goHome, nullptr);
    EXPECT_EQ(goHome->gameObject().name(), "GoHomeConfirmPopup");
    UI::ScreenManager::Instance().SetScreen(ScreenLabel::ShopScreen, false);
    UI::ScreenDefinition* shop =
        UI::ScreenManager::Instance().GetScreenDefinition(ScreenLabel::ShopScreen);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->gameObject().name(), "ShopScreen");
    // Screens wait to be declared ready just as popups do, so this has to come before the step
    // that shows both.
    shop->SetIsCompleted(true);
    app.Step();
    EXPECT_TRUE(Visible(*goHome));
    EXPECT_TRUE(Visible(*shop));
}

}  // namespace
