// The data manager's whole local start-up load, as the start-up scene runs it before its first
// frame: all nine shipped tables parsed and the player's record read from the store (a
// returning player's, or a first start's). Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/TextFile.h"
#include "engine/testing/TestApp.h"
#include "game/data/AssetPaths.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroesHolder.h"
#include "game/data/TableNames.h"
#include "game/data/UserDataStore.h"

namespace {

void RunLocalLoad(benchmark::State& state, bool returningPlayer) {
    tw::TestApp app;
    tw::SceneManager::Register("Bench", [](tw::Scene&) {});
    app.LoadScene("Bench");

    // Read once: the shipped text settings and the icon registry are the scene's, not the load's.
    std::map<std::string, std::string> shipped;
    for (std::string_view name : kTableNames) {
        if (!tw::ReadTextFile(AssetDir() / "tables" / (std::string(name) + ".json"),
                              shipped[std::string(name)])) {
            state.SkipWithError("shipped tables not found (TW_ASSET_DIR)");
            return;
        }
    }
    auto holder = std::make_shared<const HeroesHolder>(HeroesHolder::Create());
    if (returningPlayer) {
        UserDataSave record;
        record.Gold = 12345;
        record.CurrentGameLevel = 17;
        for (int id = 0; id < 6; ++id)
            record.UnlockedHeroes.push_back({id, 3, 20 + id, 200 + id});
        tw::PlayerPrefs::SetString(UserDataStore::kUserDataKey, record.ToJson());
    }

    for (auto _ : state) {
        // Built inactive so that the settings are in place when it wakes.
        tw::GameObject& go = tw::GameObject::Create("DataGameManager");
        go.SetActive(false);
        DataGameManager& data = go.AddComponent<DataGameManager>();
        data.heroesHolder = holder;
        data.heroShopDataAsset = shipped["hero"];
        data.heroesDataAsset = shipped["hero_detail"];
        data.spinDataAsset = shipped["spin"];
        data.rewardDataAsset = shipped["daily_rewad"];
        data.shopDataAsset = shipped["shop"];
        data.weaponDataAsset = shipped["weapons"];
        data.levelDataAsset = shipped["exp"];
        data.enemySpawnChapters = {shipped["chapter1"], shipped["chapter2"]};

        go.SetActive(true);  // wakes: registers and runs the local load

        if (!data.loadFinished() || data.Tables().levelDataSaves.empty() || !data.hasUserData()) {
            state.SkipWithError("the load did not complete");
            return;
        }
        benchmark::DoNotOptimize(data.UserData().Gold);
        state.PauseTiming();
        tw::Destroy(go);
        app.Step();
        state.ResumeTiming();
    }
}

void BM_StartupLocalLoad_ReturningPlayer(benchmark::State& state) {
    RunLocalLoad(state, true);
}
void BM_StartupLocalLoad_FirstStart(benchmark::State& state) {
    RunLocalLoad(state, false);
}
BENCHMARK(BM_StartupLocalLoad_ReturningPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupLocalLoad_FirstStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
