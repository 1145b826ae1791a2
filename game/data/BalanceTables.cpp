/*
 * Turns the text of the game's balance tables into lists of typed rows and answers lookups on them
 * by id, level, type or day. Each loader passes its text through one shared helper that parses it
 * and adds the rows to the matching list; LoadTable picks the loader from a table's position in
 * kTableNames. Lookups are linear scans that hand out copies, so a result stays valid when a later
 * load makes a list grow. Nothing is cached or indexed: a lookup made before its table is loaded
 * simply finds nothing.
 */
#include "game/data/BalanceTables.h"

#include <algorithm>

#include "game/data/TableNames.h"
#include "game/data/TableParser.h"

namespace {

template <typename Record>
std::optional<std::string> Append(std::string_view text, std::vector<Record>& list) {
    TableParseResult<Record> result = ParseTable<Record>(text);
    // Inserted before the result is checked: this order is what keeps the good rows of a text that
    // fails further down.
    list.insert(list.end(), result.rows.begin(), result.rows.end());
    if (result.Ok()) return std::nullopt;
    return std::move(result.error);
}

template <typename Record, typename Pred>
std::optional<Record> First(const std::vector<Record>& list, Pred pred) {
    const auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) return std::nullopt;
    return *it;
}

// Keeps table order; no match gives an empty vector, not an error.
template <typename Record, typename Pred>
std::vector<Record> All(const std::vector<Record>& list, Pred pred) {
    std::vector<Record> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), pred);
    return out;
}

}  // namespace

std::optional<std::string> BalanceTables::LoadHeroShopData(std::string_view text) {
    return Append(text, heroShopDatas);
}

std::optional<std::string> BalanceTables::LoadHeroesData(std::string_view text) {
    return Append(text, heroesDatas);
}

std::optional<std::string> BalanceTables::LoadSpinData(std::string_view text) {
    return Append(text, spinDatas);
}

std::optional<std::string> BalanceTables::LoadDailyRewardData(std::string_view text) {
    return Append(text, dailyRewardDatas);
}

std::optional<std::string> BalanceTables::LoadShopData(std::string_view text) {
    return Append(text, shopDatas);
}

std::optional<std::string> BalanceTables::LoadWeaponData(std::string_view text) {
    return Append(text, weaponDatas);
}

std::optional<std::string> BalanceTables::LoadLevelData(std::string_view text) {
    return Append(text, levelDataSaves);
}

std::optional<std::string> BalanceTables::LoadEnemyChapter(std::string_view text, int chapterIdx) {
    std::optional<std::string> error = Append(text, enemySpawns);
    // The index counts from 0 and the message from 1: index 0 reports as "chapter 1: ...".
    if (error) return "chapter " + std::to_string(chapterIdx + 1) + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> BalanceTables::LoadEnemyChapters(
    const std::vector<std::string>& chapters) {
    for (size_t i = 0; i < chapters.size(); ++i) {
        // A skipped chapter still uses up its index, so with an empty first text an error in the
        // second is reported as chapter 2.
        if (chapters[i].empty()) continue;
        if (std::optional<std::string> error = LoadEnemyChapter(chapters[i], static_cast<int>(i))) {
            return error;
        }
    }
    return std::nullopt;
}

std::optional<std::string> BalanceTables::LoadTable(size_t tableIndex, std::string_view text) {
    // An index past the end becomes an empty name rather than an out-of-range read. Matching by
    // name lets kTableNames be reordered without touching this function, but the literals below
    // must match its spelling exactly.
    const std::string_view name = tableIndex < kTableNames.size() ? kTableNames[tableIndex] : "";
    if (name == "hero") return LoadHeroShopData(text);
    if (name == "hero_detail") return LoadHeroesData(text);
    if (name == "spin") return LoadSpinData(text);
    if (name == "daily_rewad") return LoadDailyRewardData(text);
    if (name == "shop") return LoadShopData(text);
    if (name == "weapons") return LoadWeaponData(text);
    if (name == "exp") return LoadLevelData(text);
    for (size_t c = 0; c < kEnemyChapterNames.size(); ++c)
        if (name == kEnemyChapterNames[c]) return LoadEnemyChapter(text, static_cast<int>(c));
    return "no table " + std::to_string(tableIndex);
}

std::optional<HeroShopDataSave> BalanceTables::GetHeroShopDataWithID(int id) const {
    return First(heroShopDatas, [id](const HeroShopDataSave& r) { return r.id == id; });
}

std::optional<HeroesDataSave> BalanceTables::GetHeroDataWithID(int id, int level) const {
    return First(heroesDatas,
                 [id, level](const HeroesDataSave& r) { return r.id == id && r.level == level; });
}

std::optional<HeroesDataSave> BalanceTables::GetHeroDataWithID(int id) const {
    return GetHeroDataWithID(id, 1);
}

std::vector<SpinDataSave> BalanceTables::GetSpinDataWithType(int type) const {
    std::vector<SpinDataSave> out;
    GetSpinDataWithType(type, out);
    return out;
}

void BalanceTables::GetSpinDataWithType(int type, std::vector<SpinDataSave>& out) const {
    // Cleared before copying, so `out` must not be spinDatas itself: its rows would be gone before
    // the scan.
    out.clear();
    std::copy_if(spinDatas.begin(), spinDatas.end(), std::back_inserter(out),
                 [type](const SpinDataSave& r) { return r.type == type; });
}

std::optional<DailyRewardSave> BalanceTables::GetDailyRewardData(int day) const {
    return First(dailyRewardDatas, [day](const DailyRewardSave& r) { return r.day == day; });
}

std::optional<ShopDataSave> BalanceTables::GetShopDataWithID(int id) const {
    return First(shopDatas, [id](const ShopDataSave& r) { return r.id == id; });
}

std::optional<WeaponDataSave> BalanceTables::SelectWeaponDataWithId(int id) const {
    return First(weaponDatas, [id](const WeaponDataSave& r) { return r.id == id; });
}

std::vector<EnemySpawnChapter> BalanceTables::GetEnemysWithLevel(int level) const {
    return All(enemySpawns, [level](const EnemySpawnChapter& r) { return r.level == level; });
}

std::optional<LevelDataSave> BalanceTables::GetLevelDataWithLevel(int level) const {
    if (auto row =
            First(levelDataSaves, [level](const LevelDataSave& r) { return r.level == level; })) {
        return row;
    }
    // With rows for levels 1 to 3, level 7 gets the level 1 row, not the nearest one. The result
    // is empty only when level 1 is missing too.
    return First(levelDataSaves, [](const LevelDataSave& r) { return r.level == 1; });
}

std::optional<HeroesDataSave> BalanceTables::GetStrongestHeroInfo() const {
    // The id comes from the row count, so hero ids must run from 0 without gaps: 10 rows ask for
    // id 9. Loading the shop table twice would ask for id 19, and an empty table asks for id -1.
    return GetHeroDataWithID(static_cast<int>(heroShopDatas.size()) - 1, 5);
}
