#include "game/data/DataGameManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TextFile.h"
#include "game/data/AssetPaths.h"
#include "game/data/UserDataStore.h"

namespace {

constexpr size_t kChapter1 = 6;
constexpr size_t kChapterCount = kEnemyChapterNames.size();
static_assert(kTableNames[kChapter1] == kEnemyChapterNames[0]);

size_t TableIndex(std::string_view name) {
    const auto it = std::find(kTableNames.begin(), kTableNames.end(), name);
    return static_cast<size_t>(it - kTableNames.begin());
}

bool IsChapter(size_t tableIndex) {
    return tableIndex >= kChapter1 && tableIndex < kChapter1 + kChapterCount;
}

// A table that loads on its own (the chapters load together): its shipped text, its parse and
// how to empty it again.
struct SingleTable {
    std::string_view name;
    std::string DataGameManager::*asset;
    std::optional<std::string> (BalanceTables::*load)(std::string_view);
    void (*clear)(BalanceTables&);
};

constexpr std::array<SingleTable, 7> kSingleTables{{
    {"hero", &DataGameManager::heroShopDataAsset, &BalanceTables::LoadHeroShopData,
     [](BalanceTables& t) { t.heroShopDatas.clear(); }},
    {"hero_detail", &DataGameManager::heroesDataAsset, &BalanceTables::LoadHeroesData,
     [](BalanceTables& t) { t.heroesDatas.clear(); }},
    {"spin", &DataGameManager::spinDataAsset, &BalanceTables::LoadSpinData,
     [](BalanceTables& t) { t.spinDatas.clear(); }},
    {"daily_rewad", &DataGameManager::rewardDataAsset, &BalanceTables::LoadDailyRewardData,
     [](BalanceTables& t) { t.dailyRewardDatas.clear(); }},
    {"shop", &DataGameManager::shopDataAsset, &BalanceTables::LoadShopData,
     [](BalanceTables& t) { t.shopDatas.clear(); }},
    {"weapons", &DataGameManager::weaponDataAsset, &BalanceTables::LoadWeaponData,
     [](BalanceTables& t) { t.weaponDatas.clear(); }},
    {"exp", &DataGameManager::levelDataAsset, &BalanceTables::LoadLevelData,
     [](BalanceTables& t) { t.levelDataSaves.clear(); }},
}};

// The entry of the table at `tableIndex` in kTableNames; none for a chapter.
const SingleTable* SingleAt(size_t tableIndex) {
    for (const SingleTable& t : kSingleTables)
        if (t.name == kTableNames[tableIndex]) return &t;
    return nullptr;
}

}  // namespace

// Wallet writes go through SaveUserData, so none of them can overwrite the stored progress
// before it has been read.
DataGameManager::DataGameManager() : wallet_(userData_, *this, [this] { SaveUserData(); }) {}

DataGameManager::~DataGameManager() = default;

bool DataGameManager::ReadShippedAssets(const std::filesystem::path& tablesDir) {
    bool ok = true;
    auto read = [&](std::string_view name, std::string& out) {
        const std::filesystem::path path = tablesDir / (std::string(name) + ".json");
        if (!tw::ReadTextFile(path, out)) {
            tw::Log::Error("Shipped table missing: " + path.string());
            ok = false;
        }
    };
    for (const SingleTable& t : kSingleTables)
        read(t.name, this->*t.asset);
    enemySpawnChapters.assign(kChapterCount, {});
    for (size_t i = 0; i < kChapterCount; ++i)
        read(kEnemyChapterNames[i], enemySpawnChapters[i]);
    return ok;
}

bool DataGameManager::HasShippedAssets() const {
    return !enemySpawnChapters.empty() ||
           std::any_of(kSingleTables.begin(), kSingleTables.end(),
                       [this](const SingleTable& t) { return !(this->*t.asset).empty(); });
}

void DataGameManager::Awake() {
    Singleton<DataGameManager>::Awake();
    if (!IsRegisteredInstance() || loadStarted_) return;
    loadStarted_ = true;
    if (!heroesHolder) heroesHolder = std::make_shared<HeroesHolder>(HeroesHolder::Create());
    if (!HasShippedAssets()) ReadShippedAssets(AssetDir() / "tables");
    if (loadServer)
        LoadServer();
    else
        LoadLocal();
}

std::optional<std::string> DataGameManager::LoadLocalTable(size_t tableIndex) {
    const SingleTable* table = SingleAt(tableIndex);
    assert(table && "chapters load through LoadEnemyChapters");
    std::optional<std::string> error = (tables_.*table->load)(this->*table->asset);
    if (error) {
        tw::Log::Error("Shipped table " + std::string(kTableNames[tableIndex]) + ": " + *error);
    }
    return error;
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

std::optional<std::string> DataGameManager::LoadEnemyChapter(const std::string& textAsset,
                                                             int chapterIdx) {
    return tables_.LoadEnemyChapter(textAsset, chapterIdx);
}

// --- local load ---

void DataGameManager::LoadLocal() {
    // A broken shipped table is reported and skipped, so the rest of the game still has data.
    for (size_t i = 0; i < kTableCount; ++i) {
        if (IsChapter(i)) {
            if (i != kChapter1) continue;
            if (auto error = tables_.LoadEnemyChapters(enemySpawnChapters))
                tw::Log::Error("Shipped enemy chapters: " + *error);
            continue;
        }
        LoadLocalTable(i);
        if (kTableNames[i] == "hero_detail") LoadUserData();  // a first start copies its first row
    }
    loadFinished_ = true;
}

// --- server load ---

std::string DataGameManager::TableUrl(std::string_view tableName) const {
    std::string url = serverBaseUrl;
    if (!url.empty() && url.back() != '/') url += '/';
    url += "Tumbleweld/";
    url += tableName;
    url += ".json";
    return url;
}

void DataGameManager::LoadServer() {
    successCount_ = 0;
    if (serverBaseUrl.rfind("https://", 0) != 0)
        tw::Log::Warning("Data server is not https, tables travel unprotected: " + serverBaseUrl);
    // The client's own limits stay generous: giving up on the server is the load's time-out,
    // counted in frames' time, and destroying the client then ends what is still running.
    http_ = std::make_unique<tw::HttpClient>(tw::Engine::Get().mainThread());
    serverState_.fill(ServerTable::Waiting);
    serverChapterTexts_.assign(kChapterCount, {});

    for (size_t i = 0; i < kTableCount; ++i) {
        if (IsChapter(i)) {
            if (i != kChapter1) continue;
            downloads_.push_back(StartRoutine(LoadDataServer(
                [this](const std::vector<std::string>& texts) {
                    std::optional<std::string> error = LoadEnemyChapters(texts);
                    chaptersParsed_ = !error;
                    if (error) tw::Log::Error("Enemy chapters from the data server: " + *error);
                    return error;
                },
                std::vector<std::string>(kEnemyChapterNames.begin(), kEnemyChapterNames.end()))));
            continue;
        }
        const SingleTable& table = *SingleAt(i);
        downloads_.push_back(StartRoutine(
            LoadDataServer(std::string(table.name), [this, &table](const std::string& t) {
                std::optional<std::string> error = (tables_.*table.load)(t);
                // The record needs the hero-level table: a first start copies its first row.
                if (!error && table.name == "hero_detail") LoadUserData();
                return error;
            })));
    }
    StartRoutine(WatchServerLoad());
}

tw::Routine DataGameManager::LoadDataServer(std::string url, TableCallback callback) {
    ++runningDownloads_;
    const size_t index = TableIndex(url);
    const std::string fullUrl = TableUrl(url);
    tw::Log::Info(fullUrl);
    std::shared_ptr<const tw::HttpRequest> request = http_->Get(fullUrl);
    // A plain pointer (`request` keeps the state alive): g++ 12 destroys a co_await's WaitUntil
    // twice, so its condition must not own anything.
    const tw::HttpRequest* state = request.get();
    co_await tw::WaitUntil{[state] { return state->isDone; }};
    if (request->isNetworkError || request->isHttpError) {
        tw::Log::Error("Loi Mang");
        if (index < kTableCount) serverState_[index] = ServerTable::Failed;
    } else if (std::optional<std::string> error = callback(request->body)) {
        tw::Log::Error("Loi Parse du lieu:" + *error);
        if (index < kTableCount) serverState_[index] = ServerTable::Failed;
    } else {
        if (index < kTableCount) serverState_[index] = ServerTable::Arrived;
        ++successCount_;
        tw::Log::Info("success " + std::to_string(successCount_));
    }
    --runningDownloads_;
}

tw::Routine DataGameManager::LoadDataServer(TablesCallback callback, std::vector<std::string> url) {
    ++runningDownloads_;
    std::vector<std::string> texts(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        const size_t index = TableIndex(url[i]);
        const std::string fullUrl = TableUrl(url[i]);
        tw::Log::Info(fullUrl);
        std::shared_ptr<const tw::HttpRequest> request = http_->Get(fullUrl);
        const tw::HttpRequest* state = request.get();  // a plain pointer, as above
        co_await tw::WaitUntil{[state] { return state->isDone; }};
        if (request->isNetworkError || request->isHttpError) {
            tw::Log::Error("Loi Mang");
            if (index < kTableCount) serverState_[index] = ServerTable::Failed;
            continue;
        }
        texts[i] = request->body;
        if (IsChapter(index)) serverChapterTexts_[index - kChapter1] = request->body;
        if (index < kTableCount) serverState_[index] = ServerTable::Arrived;
        ++successCount_;
        tw::Log::Info("success " + std::to_string(successCount_));
    }
    callback(texts);
    --runningDownloads_;
}

tw::Routine DataGameManager::WatchServerLoad() {
    watchStart_ = tw::Time::unscaledTime();
    // The condition captures `this` alone: g++ 12 destroys a co_await's WaitUntil twice, which
    // only a condition small enough to live inside its std::function survives.
    co_await tw::WaitUntil{[this] { return runningDownloads_ == 0 || ServerTimedOut(); }};
    FinishServerLoad(runningDownloads_ != 0);
}

bool DataGameManager::ServerTimedOut() const {
    return tw::Time::unscaledTime() - watchStart_ >= serverTimeoutSeconds;
}

void DataGameManager::FinishServerLoad(bool timedOut) {
    if (timedOut) {
        tw::Log::Warning("Data server did not answer within " +
                         std::to_string(static_cast<int>(serverTimeoutSeconds)) + " s");
        for (tw::RoutineHandle h : downloads_)
            StopRoutine(h);
    }
    downloads_.clear();
    runningDownloads_ = 0;

    bool chaptersComplete = chaptersParsed_;
    for (size_t i = 0; i < kTableCount; ++i) {
        if (serverState_[i] == ServerTable::Arrived) continue;
        if (IsChapter(i)) {
            chaptersComplete = false;
            continue;
        }
        fallbackTables_.emplace_back(kTableNames[i]);
        SingleAt(i)->clear(tables_);  // a bad text may have left its first rows
        LoadLocalTable(i);
    }
    if (!chaptersComplete) {
        for (size_t c : RebuildChaptersFromBest())
            fallbackTables_.emplace_back(kEnemyChapterNames[c]);
    }
    if (!userDataLoaded_) LoadUserData();
    if (!fallbackTables_.empty()) {
        std::string names;
        for (const std::string& n : fallbackTables_)
            names += (names.empty() ? "" : ", ") + n;
        tw::Log::Warning("Data server tables not loaded, using the shipped copies: " + names);
    }
    loadFinished_ = true;
    // The client's worker thread is not needed any more.
    http_.reset();
}

std::vector<size_t> DataGameManager::RebuildChaptersFromBest() {
    // Chapter order must hold (chapter1's rows first), so the list is built again: the server's
    // text of a chapter when it arrived and reads cleanly, else the shipped copy.
    std::vector<size_t> shippedUsed;
    tables_.enemySpawns.clear();
    for (size_t c = 0; c < kChapterCount; ++c) {
        const std::string& server = serverChapterTexts_.size() > c ? serverChapterTexts_[c] : "";
        if (!server.empty()) {
            BalanceTables check;
            if (!check.LoadEnemyChapter(server, static_cast<int>(c))) {
                tables_.enemySpawns.insert(tables_.enemySpawns.end(), check.enemySpawns.begin(),
                                           check.enemySpawns.end());
                continue;
            }
        }
        shippedUsed.push_back(c);
        const std::string& shipped = c < enemySpawnChapters.size() ? enemySpawnChapters[c] : "";
        if (auto error = tables_.LoadEnemyChapter(shipped, static_cast<int>(c)))
            tw::Log::Error("Shipped enemy chapters: " + *error);
    }
    return shippedUsed;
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
    assert(heroesHolder && id >= 0 && id < static_cast<int>(heroesHolder->ListHeroes.size()));
    return heroesHolder->ListHeroes[static_cast<size_t>(id)];
}

const HeroesHolder::HeroAsset& DataGameManager::GetCurrentHeroAsset() const {
    return GetHeroAssetWithID(userData_.CurrentHeroID);
}

const HeroesHolder::EnemyAsset* DataGameManager::GetEnemyAssetWithId(int id) const {
    if (!heroesHolder) return nullptr;
    for (const auto& e : heroesHolder->ListEnemys)
        if (e.id == id) return &e;
    return nullptr;
}

const HeroesHolder::EnemyAsset* DataGameManager::GetEnemyAssetWithIndex(int index) const {
    if (!heroesHolder || index < 0 || index >= static_cast<int>(heroesHolder->ListEnemys.size()))
        return nullptr;
    return &heroesHolder->ListEnemys[static_cast<size_t>(index)];
}

const HeroesHolder::EnemyAsset& DataGameManager::GetEnemyAssetRandom() const {
    assert(heroesHolder && !heroesHolder->ListEnemys.empty());
    const int count = static_cast<int>(heroesHolder->ListEnemys.size());
    return heroesHolder->ListEnemys[static_cast<size_t>(tw::Random::Shared().Range(0, count))];
}

// --- the record ---

void DataGameManager::LoadUserData() {
    userData_ = UserDataStore::Load(tables_.heroesDatas);
    userDataLoaded_ = true;
}

void DataGameManager::SaveUserData() {
    if (!userDataLoaded_) {
        tw::Log::Error("SaveUserData before the record was loaded; not saved");
        return;
    }
    UserDataStore::Save(userData_);
}

void DataGameManager::ResetSpecialSpin() {
    if (userData_.ResetSpecialSpin()) SaveUserData();
}

void DataGameManager::RandomEnemy() {
    runtimeData_.RandomEnemy(heroesHolder ? static_cast<int>(heroesHolder->ListEnemys.size()) : 0);
}

int DataGameManager::CheckGameLevel() {
    return runtimeData_.CheckGameLevel(userData_.CurrentGameLevel);
}
