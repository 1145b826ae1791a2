#pragma once
// Helpers of the match tests (no network helpers here: their headers clash with namespace UI): the
// game started headless as the app starts it, a match of a chosen level opened as the loading scene
// opens it, and stand-in end-of-match popups that record what the match handed them.

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/nav/GridGraph.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Text.h"
#include "game/combat/GameplayManager.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/hud/GameplayUI.h"
#include "game/progression/GameScenes.h"
#include "game/ui/framework/PopupManager.h"
#include "tests/game/UiFrameworkFixtures.h"

namespace matchtest {

using PopupLabel = UI::PopupManager::labels;

// The game from its start-up scene, with the tables and the player's record in place.
inline DataGameManager& StartGameData(tw::TestApp& app) {
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
    DataGameManager* data = DataGameManager::InstanceIfExists();
    EXPECT_NE(data, nullptr);
    return *data;
}

// Opens "MainGameplay" for `level` with the level's enemies prepared, as the loading scene
// does, and runs the match's first frame.
inline GameplayManager& OpenMatch(tw::TestApp& app, int level) {
    DataGameManager& data = *DataGameManager::InstanceIfExists();
    data.UserData().CurrentGameLevel = level;
    data.RuntimeData().runtimeEnemysLevel = data.GetEnemysWithLevel(level);
    app.LoadScene(std::string(kMainGameplaySceneName));
    app.Step();
    GameplayManager* match = GameplayManager::Instance();
    EXPECT_NE(match, nullptr);
    return *match;
}

// Stand-ins for the end-of-match and unlock-hero popups, which come with a later issue: real
// popups of the popup manager that keep what they were handed. Removed again with the fixture;
// a real popup registered under the same label is left alone.
class EndPopups {
public:
    EndPopups() {
        for (PopupLabel id : {PopupLabel::EndGamePopup, PopupLabel::UnlockHeroPopup}) {
            if (tw::Resources::Load(UI::PopupManager::TemplatePath(id))) continue;
            uitest::RegisterPopup(journal_, id, 10, 0.1f);
            mine_.push_back(id);
        }
    }
    ~EndPopups() {
        for (PopupLabel id : mine_)
            tw::Resources::Unregister(UI::PopupManager::TemplatePath(id));
    }
    EndPopups(const EndPopups&) = delete;
    EndPopups& operator=(const EndPopups&) = delete;

    static bool IsOpen(PopupLabel id) {
        UI::PopupManager* popups = UI::PopupManager::InstanceIfExists();
        return popups && popups->IsOpen(id);
    }
    // The win flag the match handed the end-of-match popup; none when it is not a stand-in or
    // got no data.
    static std::optional<bool> WinFlag() {
        UI::PopupManager* popups = UI::PopupManager::InstanceIfExists();
        auto* popup = popups ? dynamic_cast<uitest::TestPopup*>(
                                   popups->GetPopupDefinition(PopupLabel::EndGamePopup))
                             : nullptr;
        if (!popup || popup->data.size() != 1) return std::nullopt;
        const bool* flag = std::any_cast<bool>(&popup->data[0]);
        return flag ? std::optional<bool>(*flag) : std::nullopt;
    }

private:
    uitest::Journal journal_;
    std::vector<PopupLabel> mine_;
};

inline bool LettersShown() {
    GameplayUI* ui = GameplayUI::Instance();
    return ui && ui->parts.K && ui->parts.K->gameObject().activeSelf();
}

}  // namespace matchtest
