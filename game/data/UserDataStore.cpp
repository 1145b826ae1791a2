/*
 * Loads and saves the player's record as one text in PlayerPrefs. Load returns the parsed record,
 * or a first-start record when there is no text, when a number sits in its place or when the text
 * does not parse. In the last two cases the old value is first copied to a backup key, since the
 * next Save replaces what USER_DATA holds. Both forms of Save take the text from the record's
 * WriteJson.
 */
#include "game/data/UserDataStore.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// The first backup key that is free or already holds this very value.
template <typename Holds>
std::string BackupKeyFor(Holds holdsTheValue) {
    // Tries USER_DATA_BACKUP, then USER_DATA_BACKUP_2, _3 and so on. Accepting a key that already
    // holds the value keeps repeated starts on the same damaged record from piling up copies.
    std::string key(UserDataStore::kBackupKey);
    for (int n = 2;; ++n) {
        if (!tw::PlayerPrefs::HasKey(key) || holdsTheValue(key)) return key;
        key = std::string(UserDataStore::kBackupKey) + "_" + std::to_string(n);
    }
}

// A stored number where the record's text belongs (a cleaner or an old build wrote it): kept under
// a backup key with its type, as any damaged record. Empty when USER_DATA holds no number.
std::string KeepStoredNumber(std::string& what) {
    // `what` is filled for the log only when a number is found; otherwise it stays as the caller
    // passed it.
    const std::string_view k = UserDataStore::kUserDataKey;
    // A getter of another type sees its default: two defaults tell whether the value is one.
    if (tw::PlayerPrefs::GetInt(k, 1) == tw::PlayerPrefs::GetInt(k, 2)) {
        // A stored 7 answers 7 to both defaults, while a value of another type answers 1 and then
        // 2 and falls through to the float test.
        const int value = tw::PlayerPrefs::GetInt(k);
        what = "an integer, " + std::to_string(value) + ", not a record's text";
        // The backup is checked with both defaults too. With one alone, a backup of another type
        // would seem to match a value equal to that default.
        const std::string key = BackupKeyFor([&](const std::string& b) {
            return tw::PlayerPrefs::GetInt(b, 1) == value && tw::PlayerPrefs::GetInt(b, 2) == value;
        });
        tw::PlayerPrefs::SetInt(key, value);
        return key;
    }
    if (tw::PlayerPrefs::GetFloat(k, 1) == tw::PlayerPrefs::GetFloat(k, 2)) {
        const float value = tw::PlayerPrefs::GetFloat(k);
        what = "a number, " + std::to_string(value) + ", not a record's text";
        const std::string key = BackupKeyFor([&](const std::string& b) {
            return tw::PlayerPrefs::GetFloat(b, 1) == value &&
                   tw::PlayerPrefs::GetFloat(b, 2) == value;
        });
        tw::PlayerPrefs::SetFloat(key, value);
        return key;
    }
    return {};
}

}  // namespace

// CurrentHeroID keeps its default of 0, so GetCurrentHeroInfo finds the hero given here only when
// the table's first row has id 0.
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
    // One line says what this start found, so a player's report shows whether progress was lost.
    const tw::KeyValueStore& store = tw::PlayerPrefs::Store();
    if (!store.KeptAsidePath().empty()) {
        tw::Log::Warning("Player data: the damaged store was kept aside as " +
                         store.KeptAsidePath() + "; its progress is not loaded");
    }
    const std::string text = tw::PlayerPrefs::GetString(kUserDataKey);
    // An existing key with no text may hold a number, which GetString does not return. When
    // KeepStoredNumber finds none, the code goes on to the new-player case.
    if (text.empty() && tw::PlayerPrefs::HasKey(kUserDataKey)) {
        std::string what;
        if (const std::string backup = KeepStoredNumber(what); !backup.empty()) {
            tw::Log::Error("Player data: USER_DATA unreadable (" + what + "), kept under " +
                           backup + " in " + store.Path() + "; starting from a new record");
            tw::Log::Info("Player data: new player");
            return FirstStartRecord(heroLevelTable);
        }
    }
    if (text.empty()) {
        // Keeps a store file that could not be read apart from a real first start, so that the log
        // does not call an existing player new without saying why.
        if (store.LeftFileUnread()) {
            tw::Log::Warning("Player data: new player for this run, " + store.Path() +
                             " could not be read and is left as it is");
        } else {
            tw::Log::Info("Player data: new player");
        }
        return FirstStartRecord(heroLevelTable);
    }
    UserDataParseResult parsed = UserDataSave::FromJson(text);
    if (parsed.record) {
        tw::Log::Info("Player data: level " + std::to_string(parsed.record->Level) + ", gold " +
                      std::to_string(parsed.record->Gold) + ", gems " +
                      std::to_string(parsed.record->Gem));
        // Moved out of the optional, so the hero list is not copied.
        return std::move(*parsed.record);
    }
    const std::string backup = BackupKeyFor(
        [&](const std::string& key) { return tw::PlayerPrefs::GetString(key) == text; });
    // Must happen before the game's next Save, which overwrites USER_DATA with the new record.
    tw::PlayerPrefs::SetString(backup, text);
    tw::Log::Error("Player data: USER_DATA unreadable (" + parsed.error + "), kept under " +
                   backup + " in " + store.Path() + "; starting from a new record");
    tw::Log::Info("Player data: new player");
    return FirstStartRecord(heroLevelTable);
}

void UserDataStore::Save(const UserDataSave& data) {
    std::string text;
    Save(data, text);
}

// WriteJson clears `text` first, so it may hold anything on entry. This sets the key but asks for
// no store commit; Wallet::Commit follows it with CommitFrame.
void UserDataStore::Save(const UserDataSave& data, std::string& text) {
    data.WriteJson(text);
    tw::PlayerPrefs::SetString(kUserDataKey, text);
}
