// A saved record the game cannot play as it stands (a hero without a fighter, a hero the player
// does not own, a level outside the enemy tables) still starts a match that can be won, with a
// warning in the log, and the shipped tables' bad rows never reach a fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/TextFile.h"
#include "engine/testing/TestApp.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/GameplayManager.h"
#include "game/content/GameContent.h"
#include "game/data/AssetPaths.h"
#include "game/data/DataGameManager.h"
#include "game/data/ShippedTableCheck.h"
#include "game/data/TableNames.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/menus/RunStatics.h"

namespace {

namespace fs = std::filesystem;

DataGameManager& Data() {
    return DataGameManager::Instance();
}

// Starts the game as a new process would.
void StartGame(tw::TestApp& app) {
    ResetRunStatics();
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
}

std::string Shipped(std::string_view name) {
    std::string text;
    EXPECT_TRUE(tw::ReadTextFile(AssetDir() / "tables" / (std::string(name) + ".json"), text));
    return text;
}

struct BadRecord {
    const char* name;
    std::function<void(UserDataSave&)> spoil;
};

const BadRecord kBadRecords[] = {
    {"HeroTen", [](UserDataSave& u) { u.CurrentHeroID = 10; }},
    {"HeroFortyTwoOwned",
     [](UserDataSave& u) {
         // Owned as far as the record says, but the game has no fighter for it.
         HeroesDataSave ghost = u.UnlockedHeroes.front();
         ghost.id = 42;
         u.UnlockedHeroes.push_back(ghost);
         u.CurrentHeroID = 42;
     }},
    {"HeroMinusOne", [](UserDataSave& u) { u.CurrentHeroID = -1; }},
    {"HeroNotOwned", [](UserDataSave& u) { u.CurrentHeroID = 1; }},
    {"LevelZero", [](UserDataSave& u) { u.CurrentGameLevel = 0; }},
    {"LevelThirtyOne", [](UserDataSave& u) { u.CurrentGameLevel = 31; }},
    {"LevelMinusFive", [](UserDataSave& u) { u.CurrentGameLevel = -5; }},
};

bool InMatch() {
    GameplayManager* m = GameplayManager::Instance();
    return tw::SceneManager::GetActiveScene().name() == "MainGameplay" && m && m->Player &&
           (m->Enemy_1 || m->Enemy_2);
}

TEST(BadSavedRecord, EachStartsAMatchThatEndsWithAWarning) {
    for (const BadRecord& c : kBadRecords) {
        SCOPED_TRACE(c.name);
        const std::string dir = tw::TestApp::MakeTempDir();
        {
            tw::TestApp app(tw::TestAppOptions{.dataDir = dir});
            StartGame(app);
            ASSERT_TRUE(app.RunUntil([] { return Data().hasUserData(); }, 600));
            app.Step();
            c.spoil(Data().UserData());
            Data().SaveUserData();
            app.Step();
        }
        tw::LogCapture log;
        tw::TestApp app(tw::TestAppOptions{.dataDir = dir});
        StartGame(app);
        ASSERT_TRUE(app.RunUntil([] { return Data().hasUserData(); }, 600));
        LoadingBar::toSceneName = "MainGameplay";
        app.LoadScene(std::string(kLoadingSceneName));
        ASSERT_TRUE(app.RunUntil(InMatch, 600));
        app.Step(3);  // the fighters have set themselves up

        const UserDataSave& user = Data().UserData();
        EXPECT_NE(user.GetCurrentHeroInfo(), nullptr) << "the hero played is owned";
        EXPECT_GE(user.CurrentGameLevel, 1);
        EXPECT_LE(user.CurrentGameLevel, 30);
        bool warned = false;
        for (const tw::LogLine& line : log.Lines())
            warned |= line.text.rfind("Saved ", 0) == 0;
        EXPECT_TRUE(warned) << "the change is in the log";

        // The player's fighter has the owned hero's health; every enemy can be knocked out.
        GameplayManager& match = *GameplayManager::Instance();
        CharacterManager& hero = *match.Player->GetComponent<CharacterManager>();
        EXPECT_EQ(hero.maxHealth, user.GetCurrentHeroInfo()->health);
        int knockOuts = 0;
        const bool ended = app.RunUntil(
            [&] {
                GameplayManager* m = GameplayManager::Instance();
                if (!m || GameplayManager::EndGame) return true;
                for (tw::GameObject* e : {m->Enemy_1.Get(), m->Enemy_2.Get()}) {
                    if (!e) continue;
                    auto* fighter = e->GetComponent<CharacterManager>();
                    EXPECT_GE(fighter->health, 0);
                    if (fighter->health > 0) {
                        fighter->AddDamage(fighter->health);
                        ++knockOuts;
                    }
                }
                return false;
            },
            60 * 60);
        EXPECT_TRUE(ended) << "the match ends";
        EXPECT_TRUE(GameplayManager::EndGame);
        EXPECT_GE(knockOuts, 1);
        EXPECT_TRUE(app.RunUntil(
            [] {
                return UI::PopupManager::Instance().IsOpen(UI::PopupManager::labels::EndGamePopup);
            },
            600));
        fs::remove_all(dir);
    }
}

// A shipped enemy row with no health, or with an attack that would heal, never fights: the row
// is named in the log as --check-tables names it and left out, and the rest of the table stays.
TEST(BadSavedRecord, FailingShippedRowsAreNamedAndLeftOut) {
    TableTexts texts;
    for (size_t i = 0; i < kTableNames.size(); ++i)
        texts[i] = Shipped(kTableNames[i]);
    ASSERT_TRUE(CheckTableTexts(texts).empty()) << "the shipped tables are fine as they are";
    const size_t chapter = 6;
    ASSERT_EQ(kTableNames[chapter], "chapter1");
    nlohmann::json rows = nlohmann::json::parse(*texts[chapter]);
    const size_t count = rows.size();
    rows[0]["hp"] = 0;
    rows[2]["atk"] = -5;
    texts[chapter] = rows.dump();

    tw::LogCapture log;
    const TableTexts kept = LeaveOutFailingRows(texts, {});
    const nlohmann::json left = nlohmann::json::parse(*kept[chapter]);
    EXPECT_EQ(left.size(), count - 2);
    // What is left may leave a level short of enemies (reported on the table, for the loader's
    // fallbacks), but no row the check refuses.
    for (const TableProblem& p : CheckTableTexts(kept))
        EXPECT_EQ(p.row, 0) << p.text;
    std::vector<std::string> named;
    for (const tw::LogLine& line : log.Lines())
        if (line.text.rfind("Shipped table check: chapter1.json: row ", 0) == 0)
            named.push_back(line.text);
    ASSERT_EQ(named.size(), 2u);
    const auto names = [&](const char* row) {
        return std::any_of(named.begin(), named.end(), [row](const std::string& line) {
            return line.find(row) != std::string::npos &&
                   line.find("(row left out)") != std::string::npos;
        });
    };
    EXPECT_TRUE(names("row 1: key \"hp\" is 0"));
    EXPECT_TRUE(names("row 3: key \"atk\" is -5"));
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        if (i == chapter) continue;
        EXPECT_EQ(kept[i], texts[i]) << kTableNames[i];
    }
}

}  // namespace
