#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Singleton.h"
#include "game/data/BalanceTables.h"
#include "game/data/HeroesHolder.h"
#include "game/data/RuntimeDataGame.h"
#include "game/data/TableCheck.h"
#include "game/data/UserDataSave.h"
#include "game/data/Wallet.h"

class ServerTableLoad;

// Where the data server lives unless the app is told otherwise, and whether the tables come from
// it by default (they do not: the shipped copies are the normal source).
inline constexpr std::string_view kDefaultDataServerUrl = "https://data.tumbleweld.example/";
inline constexpr bool kLoadServerByDefault = false;
inline constexpr float kDefaultDataServerTimeoutSeconds = 15.f;

// Owns the balance tables, the player's record and the run's runtime record, for the whole run.
//
// Its creation handler loads everything: from the shipped copies at once (local mode), or from
// the data server over several frames (server mode, ServerTableLoad), counting each server
// success in successCount. A server table that fails to download, to parse or to pass the table
// check, or that has not arrived within serverTimeoutSeconds, is read from its shipped copy
// instead; then the player's record is loaded and loadFinished() turns true, so the start bar
// never waits for ever.
class DataGameManager : public Singleton<DataGameManager> {
public:
    // --- settings (set by the scene before the component wakes) ---
    bool loadServer = kLoadServerByDefault;
    std::string serverBaseUrl{kDefaultDataServerUrl};
    float serverTimeoutSeconds = kDefaultDataServerTimeoutSeconds;
    // The shipped TLS certificates (PEM) the data server is checked against; empty: the system's.
    std::string caBundlePem;
    std::shared_ptr<const HeroesHolder> heroesHolder;  // made on waking when not set
    // Shipped text of each table. A manager that wakes with none of them set (one made on demand,
    // not by the start-up scene) reads them from the asset folder.
    std::string heroShopDataAsset;
    std::string heroesDataAsset;
    std::string spinDataAsset;
    std::string rewardDataAsset;
    std::string shopDataAsset;
    std::string weaponDataAsset;
    std::string levelDataAsset;
    std::vector<std::string> enemySpawnChapters;  // in chapter order

    DataGameManager();
    ~DataGameManager() override;

    // Fills the shipped text settings from `tablesDir`/<name>.json; false (with an error logged
    // per missing file) when one cannot be read.
    bool ReadShippedAssets(const std::filesystem::path& tablesDir);

    // Server downloads that completed; 0 in local mode.
    int successCount() const;
    // Every table and the player's record are in place (from the server or the shipped copies).
    bool loadFinished() const { return loadFinished_; }
    // The tables that were read from the shipped copies after the server failed them.
    const std::vector<std::string>& fallbackTables() const;

    // --- the tables ---
    // The lists themselves (heroShopDatas ... levelDataSaves).
    const BalanceTables& Tables() const { return tables_; }

    std::optional<HeroShopDataSave> GetHeroShopDataWithID(int id) const;
    std::optional<HeroesDataSave> GetHeroDataWithID(int id, int level) const;
    std::optional<HeroesDataSave> GetHeroDataWithID(int id) const;
    std::optional<HeroesDataSave> GetCurrentHeroData(int level) const;
    std::vector<SpinDataSave> GetSpinDataWithType(int type) const;
    std::optional<DailyRewardSave> GetDailyRewardData(int day) const;
    std::optional<ShopDataSave> GetShopDataWithID(int id) const;
    std::optional<WeaponDataSave> SelectWeaponDataWithId(int id) const;
    std::vector<EnemySpawnChapter> GetEnemysWithLevel(int level) const;
    std::optional<LevelDataSave> GetLevelDataWithLevel(int level) const;

    // --- the asset registry ---
    // By position; the position must be valid.
    const HeroesHolder::HeroAsset& GetHeroAssetWithID(int id) const;
    const HeroesHolder::HeroAsset& GetCurrentHeroAsset() const;
    const HeroesHolder::EnemyAsset* GetEnemyAssetWithId(int id) const;

    // --- the player's record (its own queries: UserData().CheckHeroUnlocked(id) ...) ---
    UserDataSave& UserData() { return userData_; }
    const UserDataSave& UserData() const { return userData_; }
    // False until LoadUserData ran (in server mode: until "hero_detail" arrived).
    bool hasUserData() const { return userDataLoaded_; }
    void LoadUserData();
    // Refused (with an error) before the record is loaded: saving the placeholder would
    // overwrite the player's stored progress.
    void SaveUserData();

    std::optional<HeroesDataSave> GetCurrentHeroWithMaxLevel() const;
    std::optional<HeroesDataSave> GetStrongestHeroInfo() const;
    void ResetSpecialSpin();

    // --- the wallet, the ledger of what the player owns (each commits the record) ---
    // Every change to gold, gems and the level, and every transaction (Wallet::Commit), goes
    // through it.
    Wallet& wallet() { return wallet_; }

    // --- the runtime record ---
    RuntimeDataGame& RuntimeData() { return runtimeData_; }
    const RuntimeDataGame& RuntimeData() const { return runtimeData_; }

private:
    void Awake() override;
    // The load of the creation handler: at once from the shipped copies, or from the server.
    void LoadLocal();
    void LoadServer();

    // Each appends the rows of one table; with loadServer off the argument is ignored and the
    // shipped copy is read. Returns the data error, if any.
    std::optional<std::string> LoadHeroShopData(const std::string& str);
    std::optional<std::string> LoadHeroesData(const std::string& str);
    std::optional<std::string> LoadSpinData(const std::string& str);
    std::optional<std::string> LoadDailyRewardData(const std::string& str);
    std::optional<std::string> LoadShopData(const std::string& str);
    std::optional<std::string> LoadWeaponData(const std::string& str);
    std::optional<std::string> LoadLevelData(const std::string& str);
    std::optional<std::string> LoadEnemyChapters(const std::vector<std::string>& chapters);
    std::optional<std::string> LoadEnemyChapter(const std::string& textAsset, int chapterIdx);

    bool HasShippedAssets() const;
    // The shipped text settings, in kTableNames order.
    TableTexts ShippedTexts() const;
    // What the tables are checked against: the registry's heroes, enemies and weapons.
    TableCheckLimits CheckLimits() const;

    BalanceTables tables_;
    UserDataSave userData_;
    RuntimeDataGame runtimeData_;
    Wallet wallet_;
    bool userDataLoaded_ = false;
    std::string savedText_;  // the record's text of the last save, its room kept for the next
    bool loadStarted_ = false;
    bool loadFinished_ = false;
    std::unique_ptr<ServerTableLoad> serverLoad_;
};
