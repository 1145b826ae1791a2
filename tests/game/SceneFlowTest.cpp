// The scene flow of the bars: the start bar out of the start-up scene, and the loading scene
// between the menu and a match with the enemies it prepares.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/LoadingBar.h"
#include "game/progression/MainLevelBar.h"
#include "game/progression/ProgressBarView.h"
#include "game/progression/StartGameBar.h"
#include "game/services/AudioManager.h"
#include "tests/game/ScreenRects.h"
#include "tests/game/StartupTestUtil.h"

namespace {

using namespace std::chrono_literals;
using namespace startup_test;

template <class T>
T* FindInActiveScene() {
    for (tw::GameObject* root : tw::SceneManager::GetActiveScene().GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

// Runs frame by frame until the active scene changes; checks the bar's caption against its
// progress on every frame. Returns the seconds the bar's scene stayed.
template <class Bar>
double RunBarScene(tw::TestApp& app, float& highestValue, int maxFrames = 600) {
    const std::string scene = ActiveScene();
    const double start = app.clock().NowSeconds();
    highestValue = 0;
    for (int i = 0; i < maxFrames && ActiveScene() == scene; ++i) {
        Bar* bar = FindInActiveScene<Bar>();
        if (!bar) break;
        EXPECT_EQ(bar->view.percentText->text(), ProgressBarView::Caption(bar->curValue));
        EXPECT_FLOAT_EQ(bar->view.imgLoadingBar->fillAmount(), bar->curValue);
        highestValue = std::max(highestValue, bar->curValue);
        app.Step();
    }
    return app.clock().NowSeconds() - start;
}

TEST(SceneFlow, TheCaptionRoundsToTheNearestPercent) {
    EXPECT_EQ(ProgressBarView::Caption(0), "0%");
    EXPECT_EQ(ProgressBarView::Caption(0.5f), "50%");
    EXPECT_EQ(ProgressBarView::Caption(0.004f), "0%");
    EXPECT_EQ(ProgressBarView::Caption(0.996f), "100%");
    EXPECT_EQ(ProgressBarView::Caption(1), "100%");
}

TEST(SceneFlow, TheStartBarFillsForThreeSecondsThenOpensTheMainMenu) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    StartGameBar* bar = FindInActiveScene<StartGameBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toSceneName, "MainMenu");
    EXPECT_EQ(bar->view.percentText->text(), "0%");
    EXPECT_FLOAT_EQ(bar->view.imgLoadingBar->fillAmount(), 0);

    float highest = 0;
    const double stayed = RunBarScene<StartGameBar>(app, highest);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_NEAR(stayed, StartGameBar::kHoldSeconds, 0.05);
    EXPECT_FLOAT_EQ(highest, 1.f);
    EXPECT_TRUE(app.log().Contains("Scene loaded: MainMenu"));
    // The data manager came along; the title screen did not.
    EXPECT_NE(DataGameManager::InstanceIfExists(), nullptr);
    EXPECT_EQ(FindInActiveScene<StartGameBar>(), nullptr);
}

TEST(SceneFlow, InServerModeTheStartBarWaitsForTheLastTable) {
    HeldAnswer held;
    TableServer server({{"exp", [wait = held.Waiter()](httplib::Response& res) {
                             wait();
                             res.set_content(Shipped("exp"), "application/json");
                         }}});
    tw::TestApp app;
    const HeldAnswer::ReleaseOnExit letGo = held.ReleasedOnExit();
    StartGame(app, ServerSettings(server));
    DataGameManager& data = Data();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return data.successCount() == 8; }));

    app.RunFor(StartGameBar::kHoldSeconds + 1);  // well past the bar's own time
    EXPECT_EQ(ActiveScene(), "Startup");
    EXPECT_FLOAT_EQ(FindInActiveScene<StartGameBar>()->curValue, 1.f);

    held.Release();
    ASSERT_TRUE(StepWhileWaiting(app, [&] { return ActiveScene() == "MainMenu"; }));
    EXPECT_EQ(data.successCount(), 9);
    EXPECT_TRUE(data.fallbackTables().empty());
}

TEST(SceneFlow, TheLoadingSceneGoesToTheMenuUntilTold) {
    tw::TestApp app;
    // As a fresh run begins: nothing has told the loading bar where to go. (Other tests of this
    // process may have sent it to the match; StartGame puts it back.)
    StartGame(app, GameStartSettings{});
    ASSERT_EQ(LoadingBar::toSceneName, "MainMenu");
    app.LoadScene("LoadingScene");
    float highest = 0;
    const double stayed = RunBarScene<LoadingBar>(app, highest);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_NEAR(stayed, LoadingBar::kHoldSeconds, 0.05);
    EXPECT_FLOAT_EQ(highest, 1.f);
}

// Both bars, with their captions, sit above the banner ad along the foot of the screen, on a
// 16:9 and a 21:9 phone.
TEST(SceneFlow, TheStartAndLoadingBarsStayClearOfTheBanner) {
    for (const tw::Vec2 size : {tw::Vec2{1920, 1080}, tw::Vec2{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        tw::TestApp app;
        tw::ServiceControls controls(app.engine());
        screenrects::PlayScreen(app, size);
        StartGame(app, GameStartSettings{});
        ASSERT_TRUE(StepWhileWaiting(app, [&] {
            controls.FinishAdLoads();
            return screenrects::Banner(app).height > 0;
        })) << "no banner";
        const auto clear = [&](const std::string& path) {
            const tw::Rect banner = screenrects::Banner(app);
            const tw::Rect r = screenrects::Of(app, path);
            ASSERT_GT(r.height, 0) << path;
            // Screen y grows downwards: the object ends above the banner's top edge.
            EXPECT_LE(r.y + r.height, banner.y + 0.5f) << path << " " << screenrects::Describe(r);
        };
        clear("StartScreen/LoadingBar");
        app.LoadScene("LoadingScene");
        app.Step();
        clear("LoadingScreen/LoadingBar");
        clear("LoadingScreen/Caption");
    }
}

TEST(SceneFlow, TheLoadingScenePreparesTheSavedLevelsEnemiesAndOpensTheMatch) {
    tw::TestApp app;
    tw::UseNullAudio(app.engine());
    StartGame(app, GameStartSettings{});
    DataGameManager& data = Data();
    AudioManager::Instance().TurnOnBgMenu();
    ASSERT_TRUE(AudioManager::Instance().musicSource->isPlaying());

    data.UserData().CurrentGameLevel = 7;  // two enemies at once
    const std::vector<EnemySpawnChapter> level7 = data.GetEnemysWithLevel(7);
    ASSERT_GE(level7.size(), 2u);
    LoadingBar::toSceneName = "MainGameplay";
    app.LoadScene("LoadingScene");
    // Prepared at creation, before the scene's first frame.
    EXPECT_TRUE(SameRows(data.RuntimeData().runtimeEnemysLevel, level7));

    app.Step();
    EXPECT_FALSE(AudioManager::Instance().musicSource->isPlaying());
    app.RunFor(LoadingBar::kFillSeconds + 0.05);
    LoadingBar* bar = FindInActiveScene<LoadingBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->curValue, 1.f);
    EXPECT_EQ(bar->view.percentText->text(), "100%");
    app.RunFor(LoadingBar::kHoldSeconds - LoadingBar::kFillSeconds - 0.2);
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    app.RunFor(0.3);
    EXPECT_EQ(ActiveScene(), "MainGameplay");

    // A replay loads the match directly: the line-up of the level just lost is fought again even
    // though the saved level went down.
    data.UserData().CurrentGameLevel = 6;
    app.LoadScene("MainGameplay");
    EXPECT_TRUE(SameRows(data.RuntimeData().runtimeEnemysLevel, level7));
    // Through the loading scene, the new level's enemies.
    app.LoadScene("LoadingScene");
    EXPECT_TRUE(SameRows(data.RuntimeData().runtimeEnemysLevel, data.GetEnemysWithLevel(6)));
    LoadingBar::toSceneName = "MainMenu";
}

// Until the real menu arrives, its stand-in still plays the flow a player takes: the menu's fight
// button goes through the loading scene into the match, which starts its music.
TEST(SceneFlow, TheStandInMenuLeadsThroughTheLoadingSceneIntoTheMatch) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    tw::UiTestDriver ui(app);
    app.RunFor(StartGameBar::kHoldSeconds + 0.5);  // the start bar, then the first screen's wait
    ASSERT_EQ(ActiveScene(), "MainMenu");
    DataGameManager& data = Data();
    data.UserData().CurrentGameLevel = 7;
    AudioManager& audio = AudioManager::Instance();
    const auto isMatchClip = [&audio](const auto& clip) {
        return std::find(audio.BgMap.begin(), audio.BgMap.end(), clip) != audio.BgMap.end();
    };
    // The menu opened on its first screen, which turned the menu music on.
    EXPECT_EQ(audio.musicSource->clip(), audio.BgMenu);
    EXPECT_TRUE(audio.musicSource->isPlaying());

    ASSERT_TRUE(ui.Tap("ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/FightPulse/FightButton"))
        << ui.lastError();
    EXPECT_EQ(ActiveScene(), "LoadingScene");
    EXPECT_EQ(LoadingBar::toSceneName, "MainGameplay");
    EXPECT_TRUE(SameRows(data.RuntimeData().runtimeEnemysLevel, data.GetEnemysWithLevel(7)));
    app.Step();
    EXPECT_FALSE(audio.musicSource->isPlaying());  // the loading scene is quiet
    app.RunFor(LoadingBar::kHoldSeconds + 0.1);
    EXPECT_EQ(ActiveScene(), "MainGameplay");
    EXPECT_TRUE(isMatchClip(audio.musicSource->clip()));
    EXPECT_TRUE(audio.musicSource->isPlaying());
    LoadingBar::toSceneName = "MainMenu";
}

TEST(SceneFlow, TheLevelBarShowsTheLevelAndTheExperienceTowardsTheNextWhenShown) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    DataGameManager& data = Data();
    data.UserData().Level = 3;
    data.UserData().Exp = 31;
    const int need3 = data.GetLevelDataWithLevel(3)->exp;

    tw::GameObject& bar = tw::GameObject::Create<tw::RectTransform>("LevelBar");
    bar.SetActive(false);
    tw::Text& level = bar.CreateChild<tw::RectTransform>("Level").AddComponent<tw::Text>();
    tw::Image& fill = bar.CreateChild<tw::RectTransform>("Fill").AddComponent<tw::Image>();
    MainLevelBar& levelBar = bar.AddComponent<MainLevelBar>();
    levelBar.Level = tw::Ref<tw::Text>(level);
    levelBar.FillAmount = tw::Ref<tw::Image>(fill);
    bar.SetActive(true);
    EXPECT_EQ(level.text(), "3");
    EXPECT_FLOAT_EQ(fill.fillAmount(), 31.f / need3);

    // Hidden and shown again after a level-up: the new level against its own need.
    bar.SetActive(false);
    data.UserData().Level = 4;
    data.UserData().Exp = 5;
    bar.SetActive(true);
    EXPECT_EQ(level.text(), "4");
    EXPECT_FLOAT_EQ(fill.fillAmount(), 5.f / data.GetLevelDataWithLevel(4)->exp);
    EXPECT_EQ(MainLevelBar::ExpFill(10, 0), 0.f);
}

}  // namespace
