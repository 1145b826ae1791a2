/*
 * Loads the game's two scenes and checks the UI roots they build: tagged parents, loading
 * indicators and the two managers. The scenes and screen templates are registered by the fixture,
 * and objects are then found by tag as the tests go. One test loads both scenes in turn, so that
 * the second load meets the managers of the first. The other freezes game time and follows one
 * indicator through showing, fading in and being shown again.
 */
#include "game/ui/framework/UiRoots.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Presentation.h"
#include "game/ui/framework/LoadingSpinner.h"
#include "game/ui/framework/UiTemplates.h"
#include "tests/game/UiFrameworkFixtures.h"

namespace {

using namespace uitest;

class UiRootsTest : public ::testing::Test {
protected:
    UiRootsTest() {
        RegisterAllScreens(journal);
        RegisterScenes();
    }
    // Declared before app, so it is destroyed after it: the registered templates keep a plain
    // pointer to this journal.
    Journal journal;
    tw::TestApp app;
};

TEST_F(UiRootsTest, BothScenesGetTaggedParentsAndIndicatorsWithPopupsDrawnAboveScreens) {
    for (const char* scene : {"MainGameplay", "MainMenu"}) {
        SCOPED_TRACE(scene);
        app.LoadScene(scene);
        for (const char* tag : {"ScreenParent", "PopupParent", "LoadingScreen", "LoadingPopup"})
            EXPECT_NE(UI::FindTagged(tag), nullptr) << tag;
        tw::GameObject* screenParent = UI::FindTagged("ScreenParent");
        tw::GameObject* popupParent = UI::FindTagged("PopupParent");
        tw::Canvas* screens = tw::Canvas::RootOf(*screenParent);
        tw::Canvas* popups = tw::Canvas::RootOf(*popupParent);
        ASSERT_NE(screens, nullptr);
        ASSERT_NE(popups, nullptr);
        // The parents sit under separate root canvases, so the canvas sort order decides which is
        // on top; sibling order only settles what happens inside one parent object.
        EXPECT_GT(popups->sortOrder(), screens->sortOrder());
        // Each indicator draws above its parent.
        EXPECT_GT(UI::FindTagged("LoadingScreen")->transform().GetSiblingIndex(),
                  screenParent->transform().GetSiblingIndex());
        EXPECT_GT(UI::FindTagged("LoadingPopup")->transform().GetSiblingIndex(),
                  popupParent->transform().GetSiblingIndex());
        EXPECT_FALSE(UI::FindTagged("LoadingPopup")->activeSelf());
    }
    // Both managers now live in the persistent scene, one each; the later copies are gone.
    app.Step();
    // Summed over the roots of the loaded scenes, so a copy left behind by the second load would
    // make a count 2.
    int screenManagers = 0, popupManagers = 0;
    tw::ForEachLoadedRoot([&](tw::GameObject& root) {
        screenManagers +=
            static_cast<int>(root.GetComponentsInChildren<UI::ScreenManager>(true).size());
        popupManagers +=
            static_cast<int>(root.GetComponentsInChildren<UI::PopupManager>(true).size());
        return true;
    });
    EXPECT_EQ(screenManagers, 1);
    EXPECT_EQ(popupManagers, 1);
}

TEST_F(UiRootsTest, IndicatorBlocksTouchesAtOnceButShowsOnlyAfterAGraceAndSpinsWhilePaused) {
    tw::UiTestDriver ui(app);
    app.LoadScene("MainGameplay");
    // With the time scale at 0, game time stands still. The fade and the spin checked below
    // therefore have to run on real time.
    tw::Time::SetTimeScale(0);
    tw::GameObject* loading = UI::FindTagged("LoadingPopup");
    loading->SetActive(true);
    auto* group = loading->GetComponent<tw::CanvasGroup>();
    auto* spinner = loading->GetComponent<UI::LoadingSpinner>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(group->alpha(), 0.f);
    // The indicator is still fully transparent here, yet the raycast must return it: blocking
    // starts with SetActive, not with the fade.
    tw::GameObject* hit = tw::EventSystem::current()->Raycast({30, 30});
    EXPECT_EQ(hit, loading);

    app.Step(4);  // a normal one-wait switch: nothing seen
    EXPECT_EQ(group->alpha(), 0.f);
    const float before = spinner->ring->transform().localRotation();
    app.RunFor(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_NE(spinner->ring->transform().localRotation(), before);

    // Shown again later, the grace starts over.
    loading->SetActive(false);
    loading->SetActive(true);
    // Alpha was 1 before the object was switched off, and no frame has run since, so the reset
    // happens on activation.
    EXPECT_EQ(group->alpha(), 0.f);
}

}  // namespace
