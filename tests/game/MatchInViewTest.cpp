// The camera keeps the fight where the player can see it: never under the ad banner or the skill
// buttons, on a 16:9 phone and on a 21:9 one with a camera cut-out, for a whole match in which
// the player stands still and the enemies come at it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/GameplayManager.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using tw::Vec2;

tw::Rect ScreenRect(tw::TestApp& app, const std::string& path) {
    tw::UiTestDriver ui(app);
    tw::GameObject* g = ui.Find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    tw::Canvas::UpdateAllLayouts(tw::Screen::size());
    auto* rt = dynamic_cast<tw::RectTransform*>(&g->transform());
    if (!rt) return {};
    Vec2 corners[4];
    rt->GetWorldCorners(corners);
    return tw::Rect::Enclosing(corners);
}

// The middle of the fighter's torso in screen pixels (y down, as the HUD's rectangles).
bool BodyCentre(tw::GameObject* fighter, Vec2& out) {
    if (!fighter) return false;
    tw::Transform* torso = fighter->transform().Find("Torso");
    const tw::Camera* cam = tw::Camera::main();
    if (!torso || !cam) return false;
    const Vec2 v = cam->WorldToViewportPoint(torso->position());
    const Vec2 screen = tw::Screen::size();
    out = {v.x * screen.x, (1 - v.y) * screen.y};
    return true;
}

TEST(MatchInView, NoFighterStandsUnderTheBannerOrASkillButton) {
    struct Phone {
        const char* name;
        Vec2 size;
        tw::ScreenInsets insets;
    };
    const Phone phones[] = {{"16:9", {1920, 1080}, {}}, {"21:9", {2520, 1080}, {110, 0, 0, 0}}};
    for (const Phone& phone : phones) {
        SCOPED_TRACE(phone.name);
        tw::TestApp app;
        matchtest::StartGameData(app);
        tw::RenderSystem* render = app.engine().GetSystem<tw::RenderSystem>();
        ASSERT_NE(render, nullptr);
        static_cast<tw::NullRenderer&>(render->renderer()).SetOutputSize(phone.size);
        render->SetSafeInsets(phone.insets);
        matchtest::OpenMatch(app, 2);
        app.Step(2);

        std::vector<tw::Rect> covered;
        // The banner: the foot of the screen below the HUD's lowest control band.
        const float bannerTop = phone.size.y - phone.size.y * 160.f / 1080.f;
        covered.push_back({0, bannerTop, phone.size.x, phone.size.y - bannerTop});
        for (const char* skill : {"HealthUp", "PowerUp", "Weapon"})
            covered.push_back(ScreenRect(
                app, std::string("GameplayUI/PlayerUI/LeftControl/SkillButtons/") + skill));

        // The free part of the screen between the HUD's bands, less a fighter's half height.
        const float freeH = phone.size.y * (1080.f - 330.f - 360.f) / 1080.f - 60.f;
        const float freeW = phone.size.x * 0.8f;
        int frames = 0, hidden = 0;
        std::string firstHidden;
        // Standing still, the player loses in well under two minutes of game time.
        for (; frames < 60 * 120 && !GameplayManager::EndGame; ++frames) {
            app.Step();
            GameplayManager* match = GameplayManager::Instance();
            if (!match || GameplayManager::PreparedEnds) continue;
            Vec2 player;
            if (!BodyCentre(match->Player.Get(), player)) continue;
            for (tw::GameObject* f :
                 {match->Player.Get(), match->Enemy_1.Get(), match->Enemy_2.Get()}) {
                Vec2 c;
                if (!BodyCentre(f, c)) continue;
                // An enemy farther from the player than the free part of the screen can hold
                // (on its way in from off view) cannot be shown with it.
                if (std::fabs(c.x - player.x) > freeW || std::fabs(c.y - player.y) > freeH)
                    continue;
                for (const tw::Rect& r : covered) {
                    if (!r.Contains(c)) continue;
                    if (hidden++ == 0)
                        firstHidden = f->name() + " at frame " + std::to_string(frames) + " (" +
                                      std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
                }
            }
        }
        EXPECT_TRUE(GameplayManager::EndGame) << "the match ended";
        EXPECT_EQ(hidden, 0) << "first: " << firstHidden;
    }
}

}  // namespace
