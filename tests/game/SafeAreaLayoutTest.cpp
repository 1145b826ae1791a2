// Every menu screen and popup on a phone with camera cut-outs at the sides, at the three landscape
// shapes phones come in: no button and no word of the menus, their popups or the ad banner is in
// a cut-out, as the match's HUD keeps clear of them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/SafeAreaCheck.h"
#include "engine/testing/ServiceControls.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "tests/game/MenuTestRig.h"

namespace {

struct PhoneShape {
    const char* name;
    tw::Vec2 size;
    tw::ScreenInsets insets;
};

const PhoneShape kShapes[] = {
    {"16x9", {1920, 1080}, {100, 100, 0, 0}},
    {"19_5x9", {2340, 1080}, {100, 100, 0, 0}},
    {"21x9", {2520, 1080}, {100, 100, 0, 0}},
    // Turned the other way: one deep cut-out on the right and a rounded bottom.
    {"19_5x9_right", {2340, 1080}, {0, 160, 0, 30}},
};

void PrintTo(const PhoneShape& shape, std::ostream* out) {
    *out << shape.name;
}

class SafeAreaLayout : public testing::TestWithParam<PhoneShape> {};

void ExpectClear(const tw::GameObject* root, const std::string& what) {
    ASSERT_NE(root, nullptr) << what;
    for (const std::string& line : tw::ControlsOutsideSafeArea(*root))
        ADD_FAILURE() << what << ": in a cut-out: " << line;
}

TEST_P(SafeAreaLayout, NoButtonOrTextOfAnyScreenOrPopupIsInACutout) {
    const PhoneShape& shape = GetParam();
    menutest::MenuRig rig;
    tw::ServiceControls controls(rig.app.engine());
    tw::RenderSystem* render = rig.app.engine().GetSystem<tw::RenderSystem>();
    ASSERT_NE(render, nullptr);
    static_cast<tw::NullRenderer&>(render->renderer()).SetOutputSize(shape.size);
    render->SetSafeInsets(shape.insets);
    ASSERT_TRUE(rig.RunToMenu());
    controls.FinishAdLoads();
    rig.app.Step(30);
    ExpectClear(rig.Find("ScreenCanvas/ScreenParent/MainMenuScreen"), "MainMenuScreen");
    if (tw::GameObject* overlay = rig.Find("ServiceOverlay")) ExpectClear(overlay, "ad banner");

    UI::ScreenManager& screens = UI::ScreenManager::Instance();
    for (UI::ScreenManager::labels id : UI::ScreenManager::kAllLabels) {
        screens.SetScreen(id);
        ASSERT_TRUE(rig.app.RunUntil(
            [&] {
                UI::ScreenDefinition* s = screens.GetScreenDefinition(id);
                return s && screens.currentScreen() == s;
            },
            600));
        rig.app.Step(60);
        const tw::GameObject& screen = screens.GetScreenDefinition(id)->gameObject();
        ExpectClear(&screen, screen.name());
    }
    screens.SetScreen(UI::ScreenManager::labels::MainMenuScreen);
    rig.app.Step(60);

    UI::PopupManager& popups = UI::PopupManager::Instance();
    for (UI::PopupManager::labels id : UI::PopupManager::kAllLabels) {
        const std::string name(UI::PopupManager::LabelName(id));
        UI::PopupDefinition* popup = popups.SetPopup(id);
        ASSERT_NE(popup, nullptr) << name;
        popup->SetIsCompleted(true);
        rig.app.Step(90);  // past its opening animation
        ExpectClear(
            popups.GetPopupDefinition(id) ? &popups.GetPopupDefinition(id)->gameObject() : nullptr,
            name);
        popups.CloseAllPopup();
        rig.app.Step(60);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, SafeAreaLayout, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
