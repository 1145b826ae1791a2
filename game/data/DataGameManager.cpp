/*
 * Loads the balance tables and the player's record, then answers lookups mostly by forwarding them
 * to tables_. On waking, the shipped texts are read from disk if none were set, stripped of rows
 * that fail the check, and then either parsed directly or handed to ServerTableLoad as the
 * fallback. Both paths end by setting loadFinished_. The record is loaded after the hero levels,
 * because UserDataStore::Load takes them, and SaveUserData refuses to write until that has
 * happened. Shipped texts are addressed by their index in kTableNames, with the chapters in one
 * run of indexes.
 */
#include "game/data/DataGameManager.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/platform/TextFile.h"
#include "game/data/AssetPaths.h"
#include "game/data/PlayableRecord.h"
#include "game/data/ServerTableLoad.h"
#include "game/data/ShippedTableCheck.h"
#include "game/data/UserDataStore.h"

namespace {

// Position of the first chapter in kTableNames. The chapters must follow it without a gap, since
// IsChapter and ShippedAsset work with offsets from here. The assert stops the build if a
// reordering puts another name at index 6.
constexpr size_t kChapter1 = 6;
static_assert(kTableNames[kChapter1] == kEnemyChapterNames[0]);

bool IsChapter(size_t tableIndex) {
    return tableIndex >= kChapter1 && tableIndex < kChapter1 + kEnemyChapterNames.size();
}

// The setting that holds the shipped text of the table at `tableIndex` (chapters are the
// elements of enemySpawnChapters).
template <typename Manager>
auto* ShippedAsset(Manager& m, size_t tableIndex) {
    // A const Manager makes each branch yield a pointer to const text, so one body serves both the
    // code that reads the texts and the code that fills them.
    const std::string_view name = kTableNames[tableIndex];
    if (name == "hero") return &m.heroShopDataAsset;
    if (name == "hero_detail") return &m.heroesDataAsset;
    if (name == "spin") return &m.spinDataAsset;
    if (name == "daily_rewad") return &m.rewardDataAsset;
    if (name == "shop") return &m.shopDataAsset;
    if (name == "weapons") return &m.weaponDataAsset;
    if (name == "exp") return &m.levelDataAsset;
    // Below kChapter1 the unsigned subtraction wraps: 3 - 6 gives a huge number, not -3, so the
    // size test fails and the result is null. A chapter past the current end of enemySpawnChapters
    // gives null too, so the list must be sized before the result is dereferenced.
    const size_t chapter = tableIndex - kChapter1;
    return chapter < m.enemySpawnChapters.size() ? &m.enemySpawnChapters[chapter] : nullptr;
}

// The shipped texts with the rows the table check refuses left out (a missing table stays as it
// is: the loader reports it).
template <typename Manager>
void LeaveOutFailingShippedRows(Manager& m, const TableCheckLimits& limits) {
    // Empty texts leave their slot unset here, and the copy back skips slots the check returns
    // unset, so such a setting keeps its old value.
    TableTexts texts;
    for (size_t i = 0; i < kTableNames.size(); ++i)
        if (const std::string* text = ShippedAsset(m, i); text && !text->empty()) texts[i] = *text;
    const TableTexts checked = LeaveOutFailingRows(texts, limits);
    for (size_t i = 0; i < kTableNames.size(); ++i)
        if (std::string* text = ShippedAsset(m, i); text && checked[i]) *text = *checked[i];
}

}  // namespace

// Wallet writes go through SaveUserData, so none of them can overwrite the stored progress
// before it has been read.
DataGameManager::DataGameManager() : wallet_(userData_, *this, [this] { SaveUserData(); }) {}

// Defined here because the header only declares ServerTableLoad, and destroying the unique_ptr
// needs the complete type.
DataGameManager::~DataGameManager() = default;

bool DataGameManager::ReadShippedAssets(const std::filesystem::path& tablesDir) {
    // Gives every chapter a slot first; without this ShippedAsset would return null for the
    // chapters and the dereference below would fail.
    enemySpawnChapters.assign(kEnemyChapterNames.size(), {});
    bool ok = true;
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        const std::filesystem::path path = tablesDir / (std::string(kTableNames[i]) + ".json");
        if (!tw::ReadTextFile(path, *ShippedAsset(*this, i))) {
            tw::Log::Error("Shipped table missing: " + path.string());
            // The loop goes on after a missing file, so one run logs them all and the readable
            // ones are still filled.
            ok = false;
        }
    }
    return ok;
}

bool DataGameManager::HasShippedAssets() const {
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        const std::string* text = ShippedAsset(*this, i);
        if (text && !text->empty()) return true;
    }
    // Reached when no table has any text. A chapter list with elements still counts as set, even
    // if its texts are empty, and keeps Awake from reading the folder.
    return !enemySpawnChapters.empty();
}

TableTexts DataGameManager::ShippedTexts() const {
    TableTexts texts;
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        const std::string* text = ShippedAsset(*this, i);
        // A chapter without a slot becomes an empty text, so each index of the result holds a
        // value.
        texts[i] = text ? *text : std::string();
    }
    return texts;
}

TableCheckLimits DataGameManager::CheckLimits() const {
    TableCheckLimits limits;
    // Without a registry the limits keep their default values.
    if (heroesHolder) {
        limits.heroCount = static_cast<int32_t>(heroesHolder->ListHeroes.size());
        limits.enemyCount = static_cast<int32_t>(heroesHolder->ListEnemys.size());
        limits.weaponCount = static_cast<int32_t>(heroesHolder->ListWeapons.size());
    }
    return limits;
}

void DataGameManager::Awake() {
    Singleton<DataGameManager>::Awake();
    // A second manager that is not the registered instance must not load, and a repeated wake must
    // not append the table rows twice.
    if (!IsRegisteredInstance() || loadStarted_) return;
    loadStarted_ = true;
    // The registry has to exist before CheckLimits counts its lists.
    if (!heroesHolder) heroesHolder = std::make_shared<HeroesHolder>(HeroesHolder::Create());
    if (!HasShippedAssets()) ReadShippedAssets(AssetDir() / "tables");
    // Runs before the mode is chosen because both use the result: LoadLocal parses these texts,
    // and LoadServer copies them as its fallback.
    LeaveOutFailingShippedRows(*this, CheckLimits());
    if (loadServer)
        LoadServer();
    else
        LoadLocal();
}

std::optional<std::string> DataGameManager::LoadHeroShopData(const std::string& str) {
    return tables_.LoadHeroShopData(loadServer ? str : heroShopDataAsset);
}
std::optional<std::string> DataGameManager::LoadHeroesData(const std::string& str) {
    return tables_.LoadHeroesData(loadServer ? str : heroesDataAsset);
}
std::optional<std::string> DataGameManager::LoadSpinData(const std::string& str) {
    return tables_.LoadSpinData(loadServer ? str : spinDataAsset);
}
std::optional<std::string> DataGameManager::LoadDailyRewardData(const std::string& str) {
    return tables_.LoadDailyRewardData(loadServer ? str : rewardDataAsset);
}
std::optional<std::string> DataGameManager::LoadShopData(const std::string& str) {
    return tables_.LoadShopData(loadServer ? str : shopDataAsset);
}
std::optional<std::string> DataGameManager::LoadWeaponData(const std::string& str) {
    return tables_.LoadWeaponData(loadServer ? str : weaponDataAsset);
}
std::optional<std::string> DataGameManager::LoadLevelData(const std::string& str) {
    return tables_.LoadLevelData(loadServer ? str : levelDataAsset);
}

std::optional<std::string> DataGameManager::LoadEnemyChapters(
    const std::vector<std::string>& chapters) {
    return tables_.LoadEnemyChapters(loadServer ? chapters : enemySpawnChapters);
}

// Unlike the loaders above, this one parses the text it is given in both modes.
std::optional<std::string> DataGameManager::LoadEnemyChapter(const std::string& textAsset,
                                                             int chapterIdx) {
    return tables_.LoadEnemyChapter(textAsset, chapterIdx);
}

// --- local load ---

void DataGameManager::LoadLocal() {
    // A broken shipped table is reported and skipped, so the rest of the game still has data.
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        if (IsChapter(i)) {
            // The first chapter's index loads the whole list in one call; the other chapter
            // indexes are skipped so no chapter is loaded twice.
            if (i != kChapter1) continue;
            if (auto error = tables_.LoadEnemyChapters(enemySpawnChapters))
                tw::Log::Error("Shipped enemy chapters: " + *error);
            continue;
        }
        if (auto error = tables_.LoadTable(i, *ShippedAsset(*this, i)))
            tw::Log::Error("Shipped table " + std::string(kTableNames[i]) + ": " + *error);
        if (kTableNames[i] == "hero_detail") LoadUserData();  // a first start copies its first row
    }
    // Set even when a table was reported as broken, so whatever waits on loadFinished() can go on.
    loadFinished_ = true;
}

// --- server load ---

void DataGameManager::LoadServer() {
    // Once per run: the downloads of a first load may still be running.
    if (serverLoad_) return;
    ServerTableLoad::Settings settings;
    settings.baseUrl = serverBaseUrl;
    settings.timeoutSeconds = serverTimeoutSeconds;
    // A copy of the texts Awake has already checked, so a table that falls back uses the filtered
    // rows.
    settings.shipped = ShippedTexts();
    settings.limits = CheckLimits();
    settings.caBundlePem = caBundlePem;
    // The record is read only once the tables are settled: a first start copies the first
    // hero-level row, which must not be one the check is about to refuse.
    serverLoad_ =
        std::make_unique<ServerTableLoad>(*this, std::move(settings), [this](BalanceTables tables) {
            // The tables go in before the record is loaded, since LoadUserData reads the hero
            // levels from tables_.
            tables_ = std::move(tables);
            // LoadUserData is public and may have run already; loading again would replace the
            // record in memory and drop its unsaved changes.
            if (!userDataLoaded_) LoadUserData();
            loadFinished_ = true;
        });
    // Started only once serverLoad_ is set, so successCount() and fallbackTables() can already
    // reach the load while it runs.
    serverLoad_->Start();
}

int DataGameManager::successCount() const {
    return serverLoad_ ? serverLoad_->successCount() : 0;
}

const std::vector<std::string>& DataGameManager::fallbackTables() const {
    // The function returns a reference, so local mode needs an empty list that outlives the call.
    static const std::vector<std::string> kNone;
    return serverLoad_ ? serverLoad_->fallbackTables() : kNone;
}

// --- lookups ---

std::optional<HeroShopDataSave> DataGameManager::GetHeroShopDataWithID(int id) const {
    return tables_.GetHeroShopDataWithID(id);
}
std::optional<HeroesDataSave> DataGameManager::GetHeroDataWithID(int id, int level) const {
    return tables_.GetHeroDataWithID(id, level);
}
std::optional<HeroesDataSave> DataGameManager::GetHeroDataWithID(int id) const {
    return tables_.GetHeroDataWithID(id);
}
std::optional<HeroesDataSave> DataGameManager::GetCurrentHeroData(int level) const {
    // Gives the selected hero's table row at the level asked for, which need not be the level the
    // player owns it at.
    return tables_.GetHeroDataWithID(userData_.CurrentHeroID, level);
}
std::vector<SpinDataSave> DataGameManager::GetSpinDataWithType(int type) const {
    return tables_.GetSpinDataWithType(type);
}
std::optional<DailyRewardSave> DataGameManager::GetDailyRewardData(int day) const {
    return tables_.GetDailyRewardData(day);
}
std::optional<ShopDataSave> DataGameManager::GetShopDataWithID(int id) const {
    return tables_.GetShopDataWithID(id);
}
std::optional<WeaponDataSave> DataGameManager::SelectWeaponDataWithId(int id) const {
    return tables_.SelectWeaponDataWithId(id);
}
std::vector<EnemySpawnChapter> DataGameManager::GetEnemysWithLevel(int level) const {
    return tables_.GetEnemysWithLevel(level);
}
std::optional<LevelDataSave> DataGameManager::GetLevelDataWithLevel(int level) const {
    return tables_.GetLevelDataWithLevel(level);
}
std::optional<HeroesDataSave> DataGameManager::GetCurrentHeroWithMaxLevel() const {
    return userData_.GetCurrentHeroWithMaxLevel(tables_);
}
std::optional<HeroesDataSave> DataGameManager::GetStrongestHeroInfo() const {
    return tables_.GetStrongestHeroInfo();
}

const HeroesHolder::HeroAsset& DataGameManager::GetHeroAssetWithID(int id) const {
    // The sign is tested before the cast, since -1 would become a huge index. With NDEBUG the
    // assert is gone, so callers must keep to the range themselves.
    assert(heroesHolder && id >= 0 && id < static_cast<int>(heroesHolder->ListHeroes.size()));
    return heroesHolder->ListHeroes[static_cast<size_t>(id)];
}

const HeroesHolder::HeroAsset& DataGameManager::GetCurrentHeroAsset() const {
    return GetHeroAssetWithID(userData_.CurrentHeroID);
}

const HeroesHolder::EnemyAsset* DataGameManager::GetEnemyAssetWithId(int id) const {
    // Enemy ids need not match list positions, hence the search. The pointer leads into the
    // registry's list, so it is good only as long as the registry lives; an unknown id or no
    // registry gives null.
    if (!heroesHolder) return nullptr;
    for (const auto& e : heroesHolder->ListEnemys)
        if (e.id == id) return &e;
    return nullptr;
}

// --- the record ---

void DataGameManager::LoadUserData() {
    // Needs the hero levels in tables_, from which a first start takes its hero.
    userData_ = UserDataStore::Load(tables_.heroesDatas);
    userDataLoaded_ = true;
    // Repairs a hero or game level that cannot be played. The repair changes the record in memory
    // and is not saved here.
    MakeRecordPlayable(*this);
}

void DataGameManager::SaveUserData() {
    if (!userDataLoaded_) {
        tw::Log::Error("SaveUserData before the record was loaded; not saved");
        return;
    }
    UserDataStore::Save(userData_, savedText_);
}

void DataGameManager::ResetSpecialSpin() {
    // Writes the record only when the reset returns true, which spares a save otherwise.
    if (userData_.ResetSpecialSpin()) SaveUserData();
}
