// Draws every screen and popup of the game offscreen, as a player meets them, at the phone shapes
// the game is laid out for, and a contact sheet of each shape:
//   game_screenshots OUT_DIR [WxH ...]
// writes OUT_DIR/<view>_<shape>.png and OUT_DIR/contact-sheet-<shape>.png (default shapes:
// 1920x1080 as 16x9 and 2520x1080 as 21x9). A fresh player on a data folder of its own; the match
// is played with the stick by the developer's pilot steering.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/StoreSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/local/LocalServices.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Presentation.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/PilotSteering.h"
#include "game/combat/SkillManager.h"
#include "game/content/GameContent.h"
#include "game/data/AssetPaths.h"
#include "game/data/DataGameManager.h"
#include "game/progression/EndGamePopup.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/QuillSetting.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/GoHomeConfirmPopup.h"
#include "game/ui/menus/MissingGoldPopup.h"
#include "game/ui/menus/PausePopup.h"
#include "game/ui/menus/ShopScreen.h"
#include "tools/ShotImages.h"

namespace {

using Popup = UI::PopupManager::labels;

// The shop row of the booster bought for the toast's picture (heal, for gems).
constexpr int kToastBooster = 7;

struct Shape {
    std::string name;
    int width, height;
};

// The shapes the docs name by their aspect; any other by its size.
Shape ShapeOf(int width, int height) {
    if (width == 1920 && height == 1080) return {"16x9", width, height};
    if (width == 2520 && height == 1080) return {"21x9", width, height};
    return {std::to_string(width) + "x" + std::to_string(height), width, height};
}

// The player and the first enemy are both well inside the view.
bool FightersClose() {
    GameplayManager* match = GameplayManager::Instance();
    if (!match || !match->Player || !match->Enemy_1) return false;
    const tw::Vec2 d =
        match->Player->transform().position() - match->Enemy_1->transform().position();
    return d.x * d.x + d.y * d.y < 5.f * 5.f;
}

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

class Session {
public:
    Session(const std::filesystem::path& out, const Shape& shape) : out_(out), shape_(shape) {}

    bool Run() {
        const std::string data = tw::TestApp::MakeTempDir();
        {
            tw::Engine engine(std::make_unique<tw::ManualClock>(1.0 / 60));
            engine_ = &engine;
            tw::Random::Shared().Seed(7);
            engine.AddSystem(std::make_unique<tw::StoreSystem>(data + "/tumbleweld.db"));
            tw::InstallAudio(engine, true);
            tw::InstallLocalServices(
                engine, {.dataDir = data,
                         .houseMessage = QuillSetting::Shipped().houseMessage,
                         .storeCataloguePath = (AssetDir() / "store" / "catalogue.json").string()});
            tw::PresentationSettings present;
            present.mode = tw::PresentationMode::Offscreen;
            present.width = shape_.width;
            present.height = shape_.height;
            if (tw::InstallPresentation(engine, present)) {
                render_ = engine.GetSystem<tw::RenderSystem>();
                tw::ServiceControls controls(engine);
                controls_ = &controls;
                Shoot();
                controls_ = nullptr;
            } else {
                Fail("no offscreen renderer");
            }
            engine_ = nullptr;
            render_ = nullptr;
        }
        std::filesystem::remove_all(data);
        for (Popup label : UI::PopupManager::kAllLabels)
            if (!popupsShot_.count(label))
                Fail("no view of " + std::string(UI::PopupManager::LabelName(label)));
        if (ok_) Sheet();
        return ok_;
    }

private:
    void Fail(const std::string& why) {
        std::fprintf(stderr, "game_screenshots %s: %s\n", shape_.name.c_str(), why.c_str());
        ok_ = false;
    }

    // One frame of 1/60 s; in a match the pilot holds the stick at the nearest enemy.
    void Step() {
        if (steer_) PilotSteering::SteerRunningMatch();
        engine_->Frame();
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            Step();
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds, const std::string& what) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        if (done()) return true;
        Fail("timed out waiting for " + what);
        return false;
    }

    void Save(const std::string& view, const std::string& caption) {
        const std::string file = (out_ / (view + "_" + shape_.name + ".png")).string();
        if (!render_->SaveScreenshot(file) || !ShotImages::Compact(file)) {
            Fail("cannot save " + file);
            return;
        }
        shots_.push_back({file, caption});
    }

    void OpenScreen(UI::ScreenManager::labels label) {
        UI::ScreenManager& screens = UI::ScreenManager::Instance();
        screens.SetScreen(label, false);
        if (UI::ScreenDefinition* s = screens.GetScreenDefinition(label)) s->SetIsCompleted(true);
        RunFor(1.5);
    }

    // As its callers open it: ask for the label, then declare its content complete.
    UI::PopupDefinition* OpenPopup(Popup label) {
        UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(label);
        if (!p) {
            Fail("cannot open " + std::string(UI::PopupManager::LabelName(label)));
            return nullptr;
        }
        p->SetIsCompleted(true);
        return p;
    }
    // The popup after its opening animation (and `settle` seconds for what comes in later).
    void SavePopup(Popup label, const std::string& view, const std::string& caption,
                   double settle = 1.2) {
        RunFor(settle);
        if (!UI::PopupManager::Instance().IsOpen(label)) {
            Fail(view + " is not open");
            return;
        }
        Save(view, caption);
        popupsShot_.insert(label);
    }
    void CloseAll() {
        UI::PopupManager::Instance().CloseAllPopup();
        RunFor(0.8);
    }

    void Shoot() {
        RegisterGameContent(GameStartSettings{});
        tw::SceneManager::LoadScene(std::string(kStartupSceneName));
        RunFor(1.2);
        Save("Startup", "start-up bar");
        if (!RunUntil([] { return ActiveScene() == kMainMenuSceneName; }, 10, "the main menu"))
            return;
        RunFor(2);
        Menu();
        Match();
    }

    void Menu() {
        Save("MainMenuScreen", "main menu");
        OpenScreen(UI::ScreenManager::labels::HeroScreen);
        Save("HeroScreen", "heroes");
        OpenScreen(UI::ScreenManager::labels::ShopScreen);
        Save("ShopScreen", "shop");
        // A booster bought for gems, as its button does it: the toast says what came.
        if (auto* shop =
                dynamic_cast<UI::ShopScreen*>(UI::ScreenManager::Instance().GetScreenDefinition(
                    UI::ScreenManager::labels::ShopScreen)))
            shop->BuyBooster(kToastBooster);
        RunFor(0.5);
        Save("ShopScreen-Toast", "shop: a booster bought");
        OpenScreen(UI::ScreenManager::labels::MainMenuScreen);

        // The daily reward's plain claim comes 3 s after the doubled one.
        const struct {
            Popup label;
            const char* caption;
            double settle;
        } menuPopups[] = {{Popup::DailyRewardPopup, "daily reward", 3.5},
                          {Popup::TimeRewardPopup, "play-time reward", 1.2},
                          {Popup::SettingPopup, "settings", 1.2},
                          {Popup::ExitGameConfirmPopup, "quit? (back key)", 1.2},
                          {Popup::SpinNewPopup, "spin (developer's)", 1.2}};
        for (const auto& shot : menuPopups) {
            if (!OpenPopup(shot.label)) continue;
            SavePopup(shot.label, std::string(UI::PopupManager::LabelName(shot.label)),
                      shot.caption, shot.settle);
            CloseAll();
        }
        // An upgrade of 500 gold with 200 in hand, as the hero's upgrade button asks it.
        UI::MissingGoldPopup::Open(500, [](bool) {});
        SavePopup(Popup::MissingGoldPopup, "MissingGoldPopup", "not enough gold");
        CloseAll();
    }

    void Match() {
        LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
        tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
        RunFor(0.6);
        Save("LoadingScene", "loading");
        if (!RunUntil([] { return ActiveScene() == kMainGameplaySceneName; }, 10, "the match"))
            return;
        Won();
        Lost();
        TryOut();
    }

    // A won fight to its end-of-match wheels and reward.
    void Won() {
        // A new player's first match: the hand on the stick's side and the fight tip.
        RunFor(1);
        Save("MatchFirstRun", "first match: the hints");
        steer_ = true;
        RunFor(1);
        // The weapon skill, as its button does it: a weapon falls into the arena.
        if (GameplayManager* match = GameplayManager::Instance())
            if (tw::GameObject* player = match->Player.Get())
                if (SkillManager* skills = player->GetComponent<SkillManager>())
                    skills->UsingSkill(SkillType::GetWeapon);
        // The fighters close in and trade blows.
        RunFor(3);
        RunUntil([] { return FightersClose(); }, 20, "the fighters to meet");
        Save("MatchFight", "match: fight");
        if (!RunUntil([] { return GameplayManager::PreparedEnds; }, 90, "the knock-out")) return;
        RunFor(2);
        Save("MatchKnockOut", "match: knock-out");
        steer_ = false;
        if (!RunUntil([] { return UI::PopupManager::Instance().IsOpen(Popup::EndGamePopup); }, 5,
                      "the end-of-match popup"))
            return;
        // The interstitial a match of the first levels ends with, closed as a player does.
        RunFor(0.5);
        if (controls_->AdShowing()) controls_->CloseAdEarly();
        auto* end = dynamic_cast<UI::EndGamePopup*>(
            UI::PopupManager::Instance().GetPopupDefinition(Popup::EndGamePopup));
        if (!end) return Fail("no end-of-match popup");
        SavePopup(Popup::EndGamePopup, "EndGamePopup-LuckyWheel", "won: lucky wheel");
        end->OnClickSpinLuckyWheel();
        if (!RunUntil(
                [end] {
                    tw::Transform* prize = end->parts.luckyWheelObj->transform().Find("LuckyPrize");
                    return prize && prize->gameObject().activeSelf();
                },
                20, "the lucky prize"))
            return;
        SavePopup(Popup::EndGamePopup, "EndGamePopup-LuckyPrize", "won: the lucky prize", 0.4);
        if (!RunUntil([end] { return !end->parts.luckyWheelObj->activeSelf(); }, 20,
                      "the lucky wheel"))
            return;
        // NO THANKS joins the special wheel's SPIN 3 s after it slides in.
        SavePopup(Popup::EndGamePopup, "EndGamePopup-SpecialWheel", "won: special wheel", 3.5);
        end->OnClickGoToReward();
        RunFor(4);  // the payout rows, then the doubling offer and the ways on
        SavePopup(Popup::EndGamePopup, "EndGamePopup-Reward", "won: reward");
        // The doubling video watched to its end: the doubled amounts beside the lines.
        controls_->FinishAdLoads();
        RunFor(0.2);
        end->OnClickX2Reward();
        RunFor(0.2);
        if (!controls_->AdShowing()) return Fail("no doubling video");
        controls_->WatchRewardedAdToEnd();
        SavePopup(Popup::EndGamePopup, "EndGamePopup-Doubled", "won: reward doubled", 0.6);
    }

    // A fresh match: the pause popup and its way home, then the end of a lost fight.
    void Lost() {
        tw::SceneManager::LoadScene(std::string(kMainGameplaySceneName));
        RunFor(2);
        if (!OpenPopup(Popup::PausePopup)) return;
        SavePopup(Popup::PausePopup, "PausePopup", "pause");
        if (!OpenPopup(Popup::GoHomeConfirmPopup)) return;
        SavePopup(Popup::GoHomeConfirmPopup, "GoHomeConfirmPopup", "go home? (from pause)");
        // NO, then CONTINUE, as a player goes back to the fight: the pause ends with them.
        UI::PopupManager& popups = UI::PopupManager::Instance();
        if (auto* home = dynamic_cast<UI::GoHomeConfirmPopup*>(
                popups.GetPopupDefinition(Popup::GoHomeConfirmPopup)))
            home->OnClickNoBtn();
        if (auto* pause =
                dynamic_cast<UI::PausePopup*>(popups.GetPopupDefinition(Popup::PausePopup)))
            pause->OnClickContinue();
        RunFor(0.8);
        UI::PopupDefinition* end = UI::PopupManager::Instance().SetPopup(Popup::EndGamePopup);
        if (!end) return Fail("cannot open EndGamePopup");
        end->LoadData({std::any(false)});
        end->SetIsCompleted(true);
        RunFor(3);  // the gate steps back, then the offer to keep the level and the ways on
        SavePopup(Popup::EndGamePopup, "EndGamePopup-Loss", "lost");
    }

    // The end of a try-out of the second hero, which offers to keep it.
    void TryOut() {
        RuntimeDataGame& runtime = DataGameManager::Instance().RuntimeData();
        runtime.IsTryGame = true;
        runtime.tryHeroID = 1;
        tw::SceneManager::LoadScene(std::string(kMainGameplaySceneName));
        RunFor(2);
        if (OpenPopup(Popup::UnlockHeroPopup))
            SavePopup(Popup::UnlockHeroPopup, "UnlockHeroPopup", "keep the tried hero?");
        runtime.IsTryGame = false;
    }

    void Sheet() {
        const bool wide = shape_.width * 9 > shape_.height * 17;
        const std::string file = (out_ / ("contact-sheet-" + shape_.name + ".png")).string();
        if (!ShotImages::ComposeContactSheet(shots_,
                                             "Tumbleweld at " + std::to_string(shape_.width) +
                                                 " x " + std::to_string(shape_.height),
                                             wide ? 4 : 5, shape_.width >= 1920 ? 5 : 2, file))
            Fail("cannot compose " + file);
    }

    std::filesystem::path out_;
    Shape shape_;
    tw::Engine* engine_ = nullptr;
    tw::RenderSystem* render_ = nullptr;
    tw::ServiceControls* controls_ = nullptr;
    bool steer_ = false;
    bool ok_ = true;
    std::vector<ShotImages::Thumbnail> shots_;
    std::set<Popup> popupsShot_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: game_screenshots OUT_DIR [WxH ...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<Shape> shapes;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w < 320 || h < 240) {
            std::fprintf(stderr, "game_screenshots: a shape is WxH, e.g. 2520x1080; got '%s'\n",
                         argv[i]);
            return 2;
        }
        shapes.push_back(ShapeOf(w, h));
    }
    if (shapes.empty()) shapes = {ShapeOf(1920, 1080), ShapeOf(2520, 1080)};
    for (const Shape& shape : shapes)
        if (!Session(out, shape).Run()) return 1;
    return 0;
}
