// Draws the three menu screens offscreen at the phone shapes the game is laid out for and saves
// them as PNG: menu_screenshots OUT_DIR writes OUT_DIR/<screen>_<shape>.png.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/local/LocalServices.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Presentation.h"
#include "game/data/AssetPaths.h"
#include "game/progression/GameScenes.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/MenuScreens.h"

namespace {

// The name ends up in each file name and the size is in pixels: 2520 by 1080 is 21:9, since 1080 *
// 21 / 9 = 2520.
struct Shape {
    const char* name;
    int width, height;
};

// Counts frames instead of waiting on real time, at the 60 a second that matches the 1/60 step
// given to the ManualClock in Shoot: 1.5 seconds is 90 frames. A fraction of a frame is dropped.
void Run(tw::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        engine.Frame();
}

void Open(UI::ScreenManager::labels label) {
    UI::ScreenManager& screens = UI::ScreenManager::Instance();
    screens.SetScreen(label, false);
    if (UI::ScreenDefinition* s = screens.GetScreenDefinition(label)) s->SetIsCompleted(true);
}

// Each shape gets its own engine and its own temporary data folder, so no stored state carries
// over from one shape to the next.
bool Shoot(const std::filesystem::path& out, const Shape& shape) {
    const std::string data = tw::TestApp::MakeTempDir();
    bool ok = true;
    {
        // This block ends before remove_all below, so the engine is destroyed before the folder
        // holding its database is deleted.
        tw::Engine engine(std::make_unique<tw::ManualClock>(1.0 / 60));
        engine.AddSystem(std::make_unique<tw::StoreSystem>(data + "/tumbleweld.db"));
        tw::InstallAudio(engine, true);
        tw::InstallLocalServices(
            engine, {.dataDir = data,
                     .storeCataloguePath = (AssetDir() / "store" / "catalogue.json").string()});
        tw::PresentationSettings present;
        present.mode = tw::PresentationMode::Offscreen;
        present.width = shape.width;
        present.height = shape.height;
        if (!tw::InstallPresentation(engine, present)) return false;
        RegisterGameScenes(GameStartSettings{});
        MenuScreens::Register();
        // Comes after both registration calls, because the startup scene is looked up by name. The
        // 300 frames that follow let it settle, and the first shot is taken without an Open call.
        tw::SceneManager::LoadScene(std::string(kStartupSceneName));
        Run(engine, 5);
        tw::RenderSystem* render = engine.GetSystem<tw::RenderSystem>();
        const auto save = [&](const char* screen) {
            const std::string file =
                (out / (std::string(screen) + "_" + shape.name + ".png")).string();
            // SaveScreenshot stands left of && so that it still runs after an earlier failure; one
            // failed shot makes the result false without skipping the others.
            ok = render->SaveScreenshot(file) && ok;
        };
        save("MainMenuScreen");
        Open(UI::ScreenManager::labels::HeroScreen);
        Run(engine, 1.5);
        save("HeroScreen");
        Open(UI::ScreenManager::labels::ShopScreen);
        Run(engine, 1.5);
        save("ShopScreen");
    }
    std::filesystem::remove_all(data);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_screenshots OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const Shape shapes[] = {{"16x9", 1920, 1080}, {"21x9", 2520, 1080}};
    // Stops at the first shape that fails, leaving files already written in place. Exit code 1
    // means a failed run, 2 wrong usage.
    for (const Shape& shape : shapes)
        if (!Shoot(out, shape)) return 1;
    return 0;
}
