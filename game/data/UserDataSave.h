#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/HeroesDataSave.h"

struct BalanceTables;
struct UserDataParseResult;

// The player's whole progress, stored as one JSON text. Field order is the order of the stored
// keys. The defaults are the first-start values, except that a first start also sets the boosters
// to 1 and gives the first hero (UserDataStore::FirstStartRecord).
//
// The upper-case properties raise their change event on DelegateManager after storing; writing the
// field itself changes the value silently.
struct UserDataSave {
    static constexpr int kMaxHeroLevel = 5;
    static constexpr size_t kBoosterCount = 3;  // 0 health up, 1 power up, 2 weapon
    static constexpr size_t kSpecialSlotCount = 8;

    int32_t Level = 1;
    int32_t Exp = 0;
    int32_t Gem = 50;
    int32_t Gold = 200;
    int32_t Video = 0;  // rewarded videos watched and not yet spent on a hero
    int32_t CurrentHeroID = 0;
    int32_t CurrentGameLevel = 1;
    std::array<int32_t, kBoosterCount> Boosters{};
    std::array<int32_t, kSpecialSlotCount> SpecialLuckyWheel{};  // 1 = slot taken, 0 = open
    std::vector<HeroesDataSave> UnlockedHeroes;                  // copies of table rows

    int LEVEL() const { return Level; }
    void SetLEVEL(int value);
    int GOLD() const { return Gold; }
    void SetGOLD(int value);
    int GEM() const { return Gem; }
    void SetGEM(int value);
    int VIDEO() const { return Video; }
    void SetVIDEO(int value);

    // The entry of the selected hero / of hero `id`, or none. The entry is the record's own, for
    // changing in place; it stays valid until UnlockedHeroes changes.
    HeroesDataSave* GetCurrentHeroInfo();
    const HeroesDataSave* GetCurrentHeroInfo() const;
    HeroesDataSave* GetUnlockedHeroInfo(int id);
    const HeroesDataSave* GetUnlockedHeroInfo(int id) const;
    bool CheckHeroUnlocked(int id) const;
    // The selected hero can still be upgraded; false when it is not owned.
    bool CheckUpgradeForCurrentHero() const;
    // Some owned hero can still be upgraded; false for no heroes.
    bool CheckUpgradeForAllHero() const;
    // The table row of the selected hero at the highest level, or none.
    std::optional<HeroesDataSave> GetCurrentHeroWithMaxLevel(const BalanceTables& tables) const;

    // Opens every taken slot; true when one was taken (the caller then saves).
    bool ResetSpecialSpin();
    bool CheckSpecialSpinLockAll() const;    // no slot open
    bool CheckSpecialSpinUnlockAll() const;  // no slot taken

    // The stored text: a compact JSON object with the keys in field order.
    std::string ToJson() const;
    // The same text written into `out` (replaced), which keeps its room for the next save.
    void WriteJson(std::string& out) const;

    // Reads a stored text back. Keys that are missing keep their defaults and unknown keys are
    // ignored; anything else that is not the shape ToJson writes (bad JSON, a value of the wrong
    // type or out of the 32-bit range, arrays of the wrong length) makes the text unreadable.
    static UserDataParseResult FromJson(std::string_view text);
};

struct UserDataParseResult {
    std::optional<UserDataSave> record;
    std::string error;  // why the text is no record; empty on success
};
