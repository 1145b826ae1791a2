#pragma once
// The game from its real start-up scene with the menu's own screens, played through taps, and
// the menu's objects found by their paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/NullAudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/MainMenuScreen.h"

namespace menutest {

inline constexpr const char* kMenu = "ScreenCanvas/ScreenParent/MainMenuScreen";

inline std::string MenuPath(const std::string& part) {
    return std::string(kMenu) + "/SafeArea/" + part;
}

struct MenuRig {
    explicit MenuRig(const tw::TestAppOptions& options = {})
        : app(options), mixer(tw::UseNullAudio(app.engine())), ui(app) {
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
    }

    DataGameManager& Data() const { return DataGameManager::Instance(); }

    UI::MainMenuScreen* Menu() const {
        return dynamic_cast<UI::MainMenuScreen*>(UI::ScreenManager::Instance().GetScreenDefinition(
            UI::ScreenManager::labels::MainMenuScreen));
    }
    bool MenuShown() const {
        UI::MainMenuScreen* menu = Menu();
        return tw::SceneManager::GetActiveScene().name() == "MainMenu" && menu &&
               UI::ScreenManager::Instance().currentScreen() == menu;
    }
    // Through the start bar to the completed main menu.
    bool RunToMenu() {
        return app.RunUntil([this] { return MenuShown(); }, 1200);
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const tw::PlayRecord& r : mixer.played())
            if (r.clip == clip) ++n;
        return n;
    }
    tw::GameObject* Find(const std::string& path) const { return ui.Find(path); }

    tw::TestApp app;
    tw::NullAudioMixer& mixer;
    tw::UiTestDriver ui;
};

// A data folder of its own, removed at the end.
struct DataFolder {
    std::string dir = tw::TestApp::MakeTempDir();
    ~DataFolder() { std::filesystem::remove_all(dir); }
    tw::TestAppOptions Options() const { return tw::TestAppOptions{.dataDir = dir}; }
};

}  // namespace menutest
