// The player is told when progress cannot be written (a full or failing disk), in the menu and in
// the match alike, and the note goes once a save succeeds again; nothing played meanwhile is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/FaultyDisk.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/SaveTroubleNotice.h"
#include "game/ui/framework/UiRoots.h"
#include "game/ui/menus/RunStatics.h"

namespace {

using Fault = tw::FaultyDisk::Fault;

struct DiskTrouble {
    const char* name;
    Fault fault;
    const char* notice;
};

const DiskTrouble kTroubles[] = {
    {"Full", Fault::Full, "Progress can't be saved: storage is full"},
    {"IoError", Fault::IoError, "Progress can't be saved: disk I/O error"},
};

struct SaveTrouble : ::testing::TestWithParam<DiskTrouble> {
    std::string dir = tw::TestApp::MakeTempDir();
    void TearDown() override { std::filesystem::remove_all(dir); }
    tw::TestAppOptions Options() const { return tw::TestAppOptions{.dataDir = dir}; }
};

INSTANTIATE_TEST_SUITE_P(Disk, SaveTrouble, ::testing::ValuesIn(kTroubles),
                         [](const auto& info) { return std::string(info.param.name); });

// The game as a new process starts it.
void StartGame(tw::TestApp& app) {
    ResetRunStatics();
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
}

DataGameManager& Data() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    EXPECT_NE(data, nullptr);
    return *data;
}

std::string Shown() {
    const UI::SaveTroubleNotice* notice = tw::FindObjectOfType<UI::SaveTroubleNotice>();
    EXPECT_NE(notice, nullptr);
    return notice ? notice->shownText() : "no notice";
}

bool InScene(const char* name) {
    return tw::SceneManager::GetActiveScene().name() == name;
}

TEST_P(SaveTrouble, TheNoticeStaysUpOverMenuAndMatchUntilASaveSucceeds) {
    int goldBefore = 0;
    {
        tw::FaultyDisk disk;  // outlives the run's store
        tw::TestApp app(Options());
        StartGame(app);
        ASSERT_TRUE(app.RunUntil([] { return InScene("MainMenu"); }, 2000));
        app.Step(2);
        EXPECT_EQ(Shown(), "");
        goldBefore = Data().UserData().Gold;

        tw::Log::SetStderrEnabled(false);
        disk.Set(GetParam().fault);
        Data().wallet().AddGold(100);
        app.Step(2);
        EXPECT_EQ(Shown(), GetParam().notice);
        // Drawn above every screen and popup of the game.
        const UI::SaveTroubleNotice* notice = tw::FindObjectOfType<UI::SaveTroubleNotice>();
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(notice->canvas(), nullptr);
        const tw::Canvas* canvas = notice->canvas()->GetComponent<tw::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->isActiveAndEnabled());
        EXPECT_GT(canvas->sortOrder(), UI::kPopupCanvasOrder);

        // Into a match: the note is still there, and the game plays on.
        app.LoadScene("MainGameplay");
        app.Step(30);
        EXPECT_EQ(Shown(), GetParam().notice);
        Data().wallet().AddGold(20);
        app.Step(2);
        EXPECT_EQ(Shown(), GetParam().notice);

        // Room again: the next save writes everything kept meanwhile and the note goes.
        disk.Set(Fault::None);
        app.Step(2);
        tw::Log::SetStderrEnabled(true);
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(tw::PlayerPrefs::Store().CurrentSaveTrouble());
        EXPECT_TRUE(app.log().ContainsSubstring("saves again"));
    }
    tw::TestApp app(Options());
    StartGame(app);
    EXPECT_EQ(Data().UserData().Gold, goldBefore + 120);
}

}  // namespace
