/*
 * Drives the screen manager through whole scene loads and counted frames, and checks which screen
 * is visible, current and listed at each point. A request makes the screen or reuses it and leaves
 * it active at zero scale behind the loading indicator; a later wait finds it completed, or runs
 * out, and only then shows it and hides the previous one. The fixture registers screens that write
 * their callbacks and builds into a shared journal, so tests can check order as well as outcome.
 * Most tests run one wait per frame, which makes a step count a wait count.
 */
#include "game/ui/framework/ScreenManager.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/UiTemplates.h"
#include "tests/game/UiFrameworkFixtures.h"

namespace {

using namespace uitest;

// A menu that has loaded and shown its first screen (the main menu), one wait per frame.
class ScreenManagerTest : public ::testing::Test {
protected:
    // Screens and scenes are registered before any test loads a scene, since loading the menu
    // already asks for its first screen. A derived fixture passes other options to change how
    // frames relate to waits.
    explicit ScreenManagerTest(tw::TestAppOptions options = WaitPerFrame()) : app(options) {
        RegisterAllScreens(journal);
        RegisterScenes();
    }
    // Loading only starts the wait for the first screen; the single step ends it. A failed
    // assertion here leaves this helper but not the calling test, which goes on to its next line.
    void OpenMenu() {
        app.LoadScene("MainMenu");
        app.Step();
        ASSERT_NE(Screen(ScreenLabel::MainMenuScreen), nullptr);
        ASSERT_EQ(Manager().currentScreen(), Screen(ScreenLabel::MainMenuScreen));
    }
    static UI::ScreenManager& Manager() { return UI::ScreenManager::Instance(); }
    static UI::ScreenDefinition* Screen(ScreenLabel id) {
        return Manager().GetScreenDefinition(id);
    }
    // The opening protocol every caller follows.
    static void Open(ScreenLabel id) {
        // The request must come first, because the screen may not exist until it is made here. A
        // label without a template still has no definition afterwards, so such a label cannot go
        // through this helper.
        Manager().SetScreen(id, false);
        Manager().GetScreenDefinition(id)->SetIsCompleted(true);
    }
    // An indicator that does not exist counts as off, so this can be asked at any stage.
    static bool LoadingOn() {
        tw::GameObject* l = Manager().LoadingScreen();
        return l && l->activeSelf();
    }

    // Declared before the app so that it is destroyed after it: the screens write here for as long
    // as the app runs them.
    Journal journal;
    tw::TestApp app;
};

TEST_F(ScreenManagerTest, MenuStartShowsFirstScreenAfterOneWaitWithStartUpBeforeCompletion) {
    app.LoadScene("MainMenu");
    UI::ScreenDefinition* menu = Screen(ScreenLabel::MainMenuScreen);
    ASSERT_NE(menu, nullptr);
    // Switched on, invisible, behind the indicator, not yet current.
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_EQ(ScaleOf(*menu), (tw::Vec2{0, 0}));
    EXPECT_TRUE(LoadingOn());
    EXPECT_EQ(Manager().currentScreen(), nullptr);

    app.Step();
    EXPECT_TRUE(Visible(*menu));
    EXPECT_FALSE(LoadingOn());
    EXPECT_EQ(Manager().currentScreen(), menu);
    // The journal has not been cleared, so this is the full history of the first screen: it is
    // activated and started while still hidden, and completed when shown.
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"OnActive MainMenuScreen", "StartUp MainMenuScreen",
                                        "OnCompleted MainMenuScreen"}));
    // The scene's own object under the parent is cleared; the screen is made under the parent.
    tw::Transform* parent = Manager().parentTransform();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject().tag(), "ScreenParent");
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(&menu->transform().parent()->gameObject(), &parent->gameObject());
}

TEST_F(ScreenManagerTest,
       ScreenCompletedInTheSameFrameShowsAfterExactlyOneWaitAndOnlyThenHidesThePrevious) {
    OpenMenu();
    UI::ScreenDefinition* menu = Screen(ScreenLabel::MainMenuScreen);
    // Drops the menu's own start-up entries, leaving just those of the switch.
    journal.events.clear();

    Open(ScreenLabel::HeroScreen);
    UI::ScreenDefinition* hero = Screen(ScreenLabel::HeroScreen);
    EXPECT_TRUE(hero->gameObject().activeSelf());
    // Zero scale hides the screen while its object stays active, so it can get ready unseen.
    EXPECT_EQ(ScaleOf(*hero), (tw::Vec2{0, 0}));
    // During the wait the previous screen stays visible behind the indicator.
    EXPECT_TRUE(Visible(*menu));
    EXPECT_EQ(Manager().currentScreen(), menu);
    EXPECT_TRUE(LoadingOn());

    app.Step();
    EXPECT_TRUE(Visible(*hero));
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_EQ(Manager().currentScreen(), hero);
    EXPECT_FALSE(LoadingOn());
    // The outgoing screen is deactivated before the incoming one hears that it is completed.
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"OnActive HeroScreen", "OnDeactive MainMenuScreen",
                                        "OnCompleted HeroScreen"}));
}

TEST_F(ScreenManagerTest, ScreenNeverDeclaredReadyShowsAtTheHundredAndFirstWait) {
    OpenMenu();
    // The request is made without the completion call, so only the wait limit can bring this
    // screen up.
    Manager().SetScreen(ScreenLabel::ShopScreen, false);
    UI::ScreenDefinition* shop = Screen(ScreenLabel::ShopScreen);
    // One step is one wait here: after 100 the screen is still hidden, and the next step is the
    // 101st.
    app.Step(100);
    EXPECT_EQ(ScaleOf(*shop), (tw::Vec2{0, 0}));
    EXPECT_TRUE(LoadingOn());
    EXPECT_EQ(Manager().currentScreen(), Screen(ScreenLabel::MainMenuScreen));
    app.Step();
    EXPECT_TRUE(Visible(*shop));
    EXPECT_EQ(Manager().currentScreen(), shop);
    EXPECT_FALSE(LoadingOn());
}

TEST_F(ScreenManagerTest, CompletingPartWayThroughTheWaitShowsAtTheNextWait) {
    OpenMenu();
    Manager().SetScreen(ScreenLabel::HeroScreen, false);
    UI::ScreenDefinition* hero = Screen(ScreenLabel::HeroScreen);
    app.Step(30);
    // Setting the flag shows nothing by itself; it is read when the next wait ends. At 30 waits
    // the limit is still far off, so the flag must be the cause.
    hero->SetIsCompleted(true);
    EXPECT_EQ(ScaleOf(*hero), (tw::Vec2{0, 0}));
    app.Step();
    EXPECT_TRUE(Visible(*hero));
}

// At 60 frames a second a 0.02 s wait spans two frames: the limit counts waits, so an unready
// screen takes 202 frames (3.4 s), not 2 s.
class ScreenManagerAt60Test : public ScreenManagerTest {
protected:
    ScreenManagerAt60Test() : ScreenManagerTest(tw::TestAppOptions{}) {}
};

TEST_F(ScreenManagerAt60Test, TheWaitLimitIsANumberOfWaitsNotADuration) {
    app.LoadScene("MainMenu");
    // One frame is about 0.0167 s, short of the 0.02 s wait, and two are about 0.0333 s, so the
    // first screen needs both.
    app.Step(2);
    ASSERT_TRUE(Visible(*Screen(ScreenLabel::MainMenuScreen)));
    Manager().SetScreen(ScreenLabel::HeroScreen, false);
    UI::ScreenDefinition* hero = Screen(ScreenLabel::HeroScreen);
    // 100 waits use 200 frames and frame 201 is halfway through the last one; frame 202 ends it.
    app.Step(201);
    EXPECT_EQ(ScaleOf(*hero), (tw::Vec2{0, 0}));
    app.Step();
    EXPECT_TRUE(Visible(*hero));
}

TEST_F(ScreenManagerTest, RepeatedVisitsReuseTheScreensMadeOnce) {
    OpenMenu();
    Open(ScreenLabel::HeroScreen);
    app.Step();
    Open(ScreenLabel::MainMenuScreen);
    app.Step();
    Open(ScreenLabel::HeroScreen);
    app.Step();
    EXPECT_EQ(journal.builds["HeroScreen"], 1);
    EXPECT_EQ(journal.builds["MainMenuScreen"], 1);
    // The list keeps the order in which screens were made, not the order of visits, so the menu
    // stays first although the hero screen was shown last.
    std::vector<UI::ScreenDefinition*> list = Manager().screensList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->ID, ScreenLabel::MainMenuScreen);
    EXPECT_EQ(list[1]->ID, ScreenLabel::HeroScreen);
    EXPECT_TRUE(Visible(*list[1]));
    EXPECT_FALSE(list[0]->gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, OpacityFadesInFromAQuarterAndIsLeftAtAQuarterWhenHidden) {
    OpenMenu();
    Open(ScreenLabel::HeroScreen);
    UI::ScreenDefinition* hero = Screen(ScreenLabel::HeroScreen);
    auto* group = hero->GetComponent<tw::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The quarter is already set at the request, before the wait has ended.
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    app.RunFor(0.5);
    EXPECT_GT(group->alpha(), 0.25f);
    EXPECT_LT(group->alpha(), 1.f);
    // The two runs add up to 1.1 s, by which time the fade has reached full opacity; at 0.5 s it
    // was still on its way.
    app.RunFor(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    // Hidden at once; the fade runs on unseen and leaves a quarter for the next visit.
    Open(ScreenLabel::MainMenuScreen);
    app.Step();
    EXPECT_FALSE(hero->gameObject().activeSelf());
    app.RunFor(1.1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    Open(ScreenLabel::HeroScreen);
    // A revisit uses the same group rather than adding a second one, so the pointer taken on the
    // first visit stays good for the checks below.
    EXPECT_EQ(hero->GetComponent<tw::CanvasGroup>(), group);
    app.RunFor(0.3);
    EXPECT_GT(group->alpha(), 0.25f);
}

TEST_F(ScreenManagerTest, ShowingTheCurrentScreenAgainKeepsItShown) {
    OpenMenu();
    UI::ScreenDefinition* menu = Screen(ScreenLabel::MainMenuScreen);
    // The outgoing and incoming screens are the same object here. Hiding the outgoing one without
    // regard to that would leave the menu blank.
    Open(ScreenLabel::MainMenuScreen);
    app.Step();
    EXPECT_TRUE(Visible(*menu));
    EXPECT_EQ(Manager().currentScreen(), menu);
}

TEST_F(ScreenManagerTest, AskingAgainWhileWaitingCompletesTheScreenOnce) {
    OpenMenu();
    Manager().SetScreen(ScreenLabel::HeroScreen, false);
    app.Step(10);
    Open(ScreenLabel::HeroScreen);
    // Cleared after both requests, so the list below holds only what the end of the wait causes.
    journal.events.clear();
    // Steps beyond the one needed give a second, leftover wait the chance to complete the screen
    // again, which would add entries to the journal.
    app.Step(3);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"OnDeactive MainMenuScreen", "OnCompleted HeroScreen"}));
}

TEST_F(ScreenManagerTest, LabelWithoutTemplateLogsAndKeepsTheCurrentScreen) {
    OpenMenu();
    // The assertion makes sure there was a template to remove, so that the request below fails for
    // that reason.
    ASSERT_TRUE(
        tw::Resources::Unregister(UI::ScreenManager::TemplatePath(ScreenLabel::ShopScreen)));
    Manager().SetScreen(ScreenLabel::ShopScreen, false);
    // The Vietnamese message says that the object's name must match the ID.
    EXPECT_TRUE(app.log().Contains("Tên object phải trùng với ID!"));
    EXPECT_EQ(Screen(ScreenLabel::ShopScreen), nullptr);
    EXPECT_EQ(Manager().screensList().size(), 1u);
    EXPECT_FALSE(LoadingOn());
    app.Step(5);
    EXPECT_TRUE(Visible(*Screen(ScreenLabel::MainMenuScreen)));
}

TEST_F(ScreenManagerTest, MenuStartWithFirstScreenNoneShowsNothingButClearsTheParent) {
    OpenMenu();
    // The manager outlives the scene, so a value set on it now is the one the next menu load
    // reads.
    Manager().FirstScreen = ScreenLabel::None;
    app.LoadScene("MainMenu");
    app.Step(3);
    EXPECT_EQ(Manager().currentScreen(), nullptr);
    EXPECT_TRUE(Manager().screensList().empty());
    ASSERT_NE(Manager().parentTransform(), nullptr);
    EXPECT_EQ(Manager().parentTransform()->childCount(), 0);
    EXPECT_FALSE(LoadingOn());
    // The single build is the one from OpenMenu; the second load made no menu screen.
    EXPECT_EQ(journal.builds["MainMenuScreen"], 1);
    // The menu still works: a screen asked for now is made under this scene's parent.
    Open(ScreenLabel::ShopScreen);
    app.Step();
    UI::ScreenDefinition* shop = Screen(ScreenLabel::ShopScreen);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Visible(*shop));
    EXPECT_EQ(shop->transform().parent(), Manager().parentTransform());
}

TEST_F(ScreenManagerTest, NextMenuVisitOpensTheFirstScreenSetSinceAndRebuildsItInTheNewScene) {
    OpenMenu();
    Open(ScreenLabel::ShopScreen);
    app.Step();
    // The reference turns false once its object is destroyed, so it can be tested after the scene
    // change, where a raw pointer would dangle.
    const tw::Ref<tw::Transform> oldParent = Manager().parentTransform();
    // A popup of the match decides where the next menu visit begins.
    Manager().FirstScreen = ScreenLabel::HeroScreen;
    app.LoadScene("LoadingScene");
    app.LoadScene("MainMenu");
    // Cleared after the load, which has already activated the new screen; only the completion is
    // left to record.
    journal.events.clear();
    app.Step();
    UI::ScreenDefinition* hero = Screen(ScreenLabel::HeroScreen);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(Visible(*hero));
    EXPECT_EQ(Manager().currentScreen(), hero);
    // Only the screen of this visit is listed; it sits under the new scene's parent.
    EXPECT_EQ(Manager().screensList().size(), 1u);
    EXPECT_FALSE(oldParent) << "the old scene's parent went with it";
    ASSERT_NE(Manager().parentTransform(), nullptr);
    EXPECT_NE(tw::Ref<tw::Transform>(Manager().parentTransform()), oldParent);
    EXPECT_EQ(hero->transform().parent(), Manager().parentTransform());
    EXPECT_EQ(journal.builds["HeroScreen"], 1);
    EXPECT_EQ(journal.builds["ShopScreen"], 1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"OnCompleted HeroScreen"}));
    // One manager for the whole run, whichever scene copies it.
    int managers = 0;
    tw::ForEachLoadedRoot([&](tw::GameObject& root) {
        managers += static_cast<int>(root.GetComponentsInChildren<UI::ScreenManager>(true).size());
        return true;
    });
    EXPECT_EQ(managers, 1);
}

TEST_F(ScreenManagerTest, LoadingTheMatchLeavesTheScreenManagerAlone) {
    OpenMenu();
    const tw::ObjectId manager = Manager().GetObjectId();
    // Names a screen that has not been built, so a menu start wrongly run by the match would show
    // up as a build of it.
    Manager().FirstScreen = ScreenLabel::ShopScreen;
    app.LoadScene("LoadingScene");
    app.LoadScene("MainGameplay");
    app.Step(3);
    EXPECT_EQ(Manager().GetObjectId(), manager);
    EXPECT_EQ(Manager().FirstScreen, ScreenLabel::ShopScreen);
    EXPECT_EQ(journal.builds["ShopScreen"], 0);
    // The match's own screen parent keeps what its scene put there.
    tw::GameObject* matchParent = UI::FindTagged("ScreenParent");
    ASSERT_NE(matchParent, nullptr);
    EXPECT_EQ(matchParent->transform().childCount(), 1);
    // The manager must not adopt the match's parent, although it carries the same tag that the
    // menu's parent has.
    EXPECT_NE(Manager().parentTransform(), &matchParent->transform());
    EXPECT_EQ(app.log().CountLevel(tw::LogLevel::Error), 0);
}

TEST_F(ScreenManagerTest, ScreenFillsItsParent) {
    OpenMenu();
    auto* rt = UI::RectOf(Screen(ScreenLabel::MainMenuScreen)->gameObject());
    // The parent is handed out as a plain transform; the cast, with the check below, shows that it
    // is a UI rectangle, against which anchors have a meaning.
    auto* parent = dynamic_cast<tw::RectTransform*>(Manager().parentTransform());
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(parent, nullptr);
    // Anchors at opposite corners tie the screen's edges to the parent's, and zero offsets leave
    // no margin, so the screen follows a parent of any size.
    EXPECT_EQ(rt->anchorMin(), (tw::Vec2{0, 0}));
    EXPECT_EQ(rt->anchorMax(), (tw::Vec2{1, 1}));
    EXPECT_EQ(rt->offsetMin(), (tw::Vec2{0, 0}));
    EXPECT_EQ(rt->offsetMax(), (tw::Vec2{0, 0}));
}

}  // namespace
