// Start-up cost of the balance tables: all nine shipped tables parsed into a BalanceTables, as
// the data manager does before the first frame. Goal: well under 2 ms for the lot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/BalanceTables.h"
#include "game/data/TableNames.h"

namespace {

// The build copies the assets beside the binary (TW_ASSET_DIR); from the repo root the shipped
// copies are read directly.
std::filesystem::path TableDir() {
    if (const char* dir = std::getenv("TW_ASSET_DIR")) {
        const std::filesystem::path tables = std::filesystem::path(dir) / "tables";
        if (std::filesystem::exists(tables / "hero.json")) return tables;
    }
    return "assets/tables";
}

std::vector<std::string> ReadTexts() {
    std::vector<std::string> texts;
    for (const std::string_view name : kTableNames) {
        std::ifstream in(TableDir() / (std::string(name) + ".json"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

void BM_ParseAllTables(benchmark::State& state) {
    const std::vector<std::string> texts = ReadTexts();
    size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    if (texts[0].empty()) {
        state.SkipWithError("shipped tables not found; run from the repo root");
        return;
    }
    for (auto _ : state) {
        BalanceTables tables;
        bool ok = !tables.LoadHeroShopData(texts[0]);
        ok &= !tables.LoadHeroesData(texts[1]);
        ok &= !tables.LoadSpinData(texts[2]);
        ok &= !tables.LoadDailyRewardData(texts[3]);
        ok &= !tables.LoadShopData(texts[4]);
        ok &= !tables.LoadWeaponData(texts[5]);
        ok &= !tables.LoadEnemyChapters({texts[6], texts[7]});
        ok &= !tables.LoadLevelData(texts[8]);
        if (!ok) {
            state.SkipWithError("a shipped table failed to parse");
            return;
        }
        benchmark::DoNotOptimize(tables);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
