// Pictures of single views for a developer's look at them, drawn offscreen by the game itself:
//   look_shots skills DIR         DIR/skills-16x9.png, skills-19.5x9.png and skills-21x9.png: a
//                                 fight of level 7 (two enemies at once) with two skills running
//                                 and one empty, at the phone shapes the HUD is laid out for
//   look_shots loading FILE       the loading indicator over the main menu, 1280 x 720
//   look_shots end-popup PREFIX   PREFIX-<stage>-<W>x<H>.png: the end-of-match popup's lucky
//                                 wheel, special wheel, reward and loss, at 1280 and 1680 x 720
// Exits 0 when every picture was saved, else 1 with the reason on standard error.
#include <any>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Presentation.h"
#include "game/combat/GameplayManager.h"
#include "game/data/DataGameManager.h"
#include "game/progression/EndGamePopup.h"
#include "game/content/GameContent.h"
#include "game/progression/GameScenes.h"
#include "game/progression/StartGameBar.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/UiTemplates.h"
#include "game/ui/menus/RunStatics.h"

namespace {

using Popup = UI::PopupManager::labels;

bool Fail(const std::string& why) {
    std::fprintf(stderr, "look_shots: %s\n", why.c_str());
    return false;
}

// One picture: a fresh game in an offscreen window of `width` x `height`, set up by `stage`,
// saved to `file` when the frames end.
bool Shoot(const std::string& file, int width, int height,
           const std::function<bool(tw::TestApp&)>& stage) {
    ResetRunStatics();
    tw::TestApp app;
    tw::PresentationSettings s;
    s.mode = tw::PresentationMode::Offscreen;
    s.width = width;
    s.height = height;
    s.screenshotPath = file;
    if (!tw::InstallPresentation(app.engine(), s)) return Fail("no offscreen renderer");
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
    if (!stage(app)) return Fail("could not set up " + file);
    if (!tw::FinishPresentation(app.engine(), s)) return Fail("cannot save " + file);
    return true;
}

bool Skills(const std::string& folder) {
    struct Shape {
        const char* name;
        int width;
    };
    for (const Shape& shape : {Shape{"16x9", 1920}, Shape{"19.5x9", 2340}, Shape{"21x9", 2520}}) {
        const std::string file = folder + "/skills-" + shape.name + ".png";
        const bool ok = Shoot(file, shape.width, 1080, [](tw::TestApp& app) {
            DataGameManager& data = DataGameManager::Instance();
            data.UserData().Boosters = {2, 1, 0};
            // Two enemies at once: both bars, and edge marks while they come.
            data.UserData().CurrentGameLevel = 7;
            data.RuntimeData().runtimeEnemysLevel = data.GetEnemysWithLevel(7);
            app.LoadScene(std::string(kMainGameplaySceneName));
            app.Step();
            if (!GameplayManager::Instance()) return false;
            app.RunFor(1.5);
            tw::UiTestDriver ui(app);
            for (const char* button : {"HealthUp", "PowerUp"}) {
                const std::string path =
                    std::string("GameplayUI/PlayerUI/LeftControl/SkillButtons/") + button;
                if (!ui.Tap(path)) return Fail(ui.lastError());
            }
            app.RunFor(1.2);
            return true;
        });
        if (!ok) return false;
    }
    return true;
}

bool LoadingIndicator(const std::string& file) {
    return Shoot(file, 1280, 720, [](tw::TestApp& app) {
        app.RunFor(StartGameBar::kHoldSeconds + 0.5);
        app.Step(2);
        tw::GameObject* indicator = UI::FindTagged("LoadingPopup");
        if (!indicator) return Fail("no loading indicator in the menu");
        indicator->SetActive(true);
        app.RunFor(0.6);
        return true;
    });
}

bool EndPopupStages(const std::string& prefix) {
    struct Look {
        const char* stage;
        int width, height;
    };
    for (const Look look :
         {Look{"lucky", 1280, 720}, Look{"special", 1280, 720}, Look{"reward", 1280, 720},
          Look{"loss", 1280, 720}, Look{"reward", 1680, 720}, Look{"loss", 1680, 720}}) {
        const std::string stage = look.stage;
        const std::string file = prefix + "-" + stage + "-" + std::to_string(look.width) + "x" +
                                 std::to_string(look.height) + ".png";
        const bool ok = Shoot(file, look.width, look.height, [stage](tw::TestApp& app) {
            app.RunFor(StartGameBar::kHoldSeconds + 0.5);
            DataGameManager::Instance().UserData().CurrentGameLevel = 7;
            DataGameManager::Instance().RuntimeData().CheckGameLevel(DataGameManager::Instance().UserData().CurrentGameLevel);
            app.LoadScene(std::string(kMainGameplaySceneName));
            app.Step();
            UI::PopupDefinition* opened =
                UI::PopupManager::Instance().SetPopup(Popup::EndGamePopup);
            if (!opened) return Fail("cannot open EndGamePopup");
            opened->LoadData({std::any(stage != "loss")});
            opened->SetIsCompleted(true);
            app.Step(2);
            auto* p = dynamic_cast<UI::EndGamePopup*>(opened);
            if (!p) return Fail("EndGamePopup is not the end-of-match popup");
            if (stage == "lucky") {
                p->OnClickSpinLuckyWheel();
                app.RunFor(2.2);
            } else if (stage == "special" || stage == "reward") {
                p->OnClickSpinLuckyWheel();
                app.RunUntil([p] { return !p->parts.luckyWheelObj->activeSelf(); }, 60 * 30);
                app.RunFor(3.1);
                if (stage == "reward") {
                    p->OnClickGoToReward();
                    app.RunFor(4.5);
                }
            } else {
                app.RunFor(3.0);
            }
            return true;
        });
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc == 3 ? argv[1] : "";
    bool ok = false;
    if (what == "skills")
        ok = Skills(argv[2]);
    else if (what == "loading")
        ok = LoadingIndicator(argv[2]);
    else if (what == "end-popup")
        ok = EndPopupStages(argv[2]);
    else {
        std::fprintf(stderr, "usage: look_shots skills DIR | loading FILE | end-popup PREFIX\n");
        return 2;
    }
    return ok ? 0 : 1;
}
