#include "game/data/UserDataStore.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// The first backup key that is free or already holds this very text.
std::string BackupKeyFor(std::string_view text) {
    std::string key(UserDataStore::kBackupKey);
    for (int n = 2;; ++n) {
        if (!tw::PlayerPrefs::HasKey(key) || tw::PlayerPrefs::GetString(key) == text) return key;
        key = std::string(UserDataStore::kBackupKey) + "_" + std::to_string(n);
    }
}

}  // namespace

UserDataSave UserDataStore::FirstStartRecord(const std::vector<HeroesDataSave>& heroLevelTable) {
    UserDataSave data;
    data.Boosters.fill(1);
    if (!heroLevelTable.empty()) {
        const HeroesDataSave& first = heroLevelTable.front();
        data.UnlockedHeroes.push_back({first.id, first.level, first.attack, first.health});
    } else {
        tw::Log::Error("USER_DATA: the hero table is empty, the first record has no hero");
    }
    return data;
}

UserDataSave UserDataStore::Load(const std::vector<HeroesDataSave>& heroLevelTable) {
    const std::string text = tw::PlayerPrefs::GetString(kUserDataKey);
    if (text.empty()) return FirstStartRecord(heroLevelTable);
    UserDataParseResult parsed = UserDataSave::FromJson(text);
    if (parsed.record) return std::move(*parsed.record);
    const std::string backup = BackupKeyFor(text);
    tw::PlayerPrefs::SetString(backup, text);
    tw::Log::Error("USER_DATA unreadable (" + parsed.error + "), kept under " + backup +
                   "; starting from a new record");
    return FirstStartRecord(heroLevelTable);
}

void UserDataStore::Save(const UserDataSave& data) {
    tw::PlayerPrefs::SetString(kUserDataKey, data.ToJson());
}
