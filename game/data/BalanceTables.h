#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DailyRewardSave.h"
#include "game/data/EnemySpawnChapter.h"
#include "game/data/HeroShopDataSave.h"
#include "game/data/HeroesDataSave.h"
#include "game/data/LevelDataSave.h"
#include "game/data/ShopDataSave.h"
#include "game/data/SpinDataSave.h"
#include "game/data/WeaponDataSave.h"

// The balance tables as loaded, with their lookups. Loading appends to the lists, so a table
// loaded twice holds its rows twice. Lookups scan from the front: a repeated key resolves to the
// row that comes first.
struct BalanceTables {
    std::vector<HeroShopDataSave> heroShopDatas;
    std::vector<HeroesDataSave> heroesDatas;
    std::vector<SpinDataSave> spinDatas;
    std::vector<DailyRewardSave> dailyRewardDatas;
    std::vector<ShopDataSave> shopDatas;
    std::vector<WeaponDataSave> weaponDatas;
    std::vector<EnemySpawnChapter> enemySpawns;  // every chapter, in chapter order
    std::vector<LevelDataSave> levelDataSaves;

    // Each appends the rows of one table text. On a data error the rows before the bad row are
    // kept and the error text is returned; none when the whole text was read.
    std::optional<std::string> LoadHeroShopData(std::string_view text);
    std::optional<std::string> LoadHeroesData(std::string_view text);
    std::optional<std::string> LoadSpinData(std::string_view text);
    std::optional<std::string> LoadDailyRewardData(std::string_view text);
    std::optional<std::string> LoadShopData(std::string_view text);
    std::optional<std::string> LoadWeaponData(std::string_view text);
    std::optional<std::string> LoadLevelData(std::string_view text);
    // chapterIdx only names the chapter in an error; it does not change the rows.
    std::optional<std::string> LoadEnemyChapter(std::string_view text, int chapterIdx);
    // Chapters in order. An empty text (a chapter whose download failed) adds no rows; the first
    // malformed chapter stops the load with its error.
    std::optional<std::string> LoadEnemyChapters(const std::vector<std::string>& chapters);
    // The table at `tableIndex` in kTableNames, by the loader above that reads it.
    std::optional<std::string> LoadTable(size_t tableIndex, std::string_view text);

    std::optional<HeroShopDataSave> GetHeroShopDataWithID(int id) const;
    std::optional<HeroesDataSave> GetHeroDataWithID(int id, int level) const;
    std::optional<HeroesDataSave> GetHeroDataWithID(int id) const;  // level 1
    std::vector<SpinDataSave> GetSpinDataWithType(int type) const;
    // The same into `out` (its contents replaced): a wheel that keeps its rows' room reads them
    // again without allocating.
    void GetSpinDataWithType(int type, std::vector<SpinDataSave>& out) const;
    std::optional<DailyRewardSave> GetDailyRewardData(int day) const;
    std::optional<ShopDataSave> GetShopDataWithID(int id) const;
    std::optional<WeaponDataSave> SelectWeaponDataWithId(int id) const;
    std::vector<EnemySpawnChapter> GetEnemysWithLevel(int level) const;
    // Falls back to the level-1 row for a level the table lacks.
    std::optional<LevelDataSave> GetLevelDataWithLevel(int level) const;
    // The last hero of the shop table at level 5: the 100 % of the hero screen's stat bars.
    std::optional<HeroesDataSave> GetStrongestHeroInfo() const;
};
