#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/HeroesDataSave.h"
#include "game/data/UserDataSave.h"

// Keeps the player's record in the key-value store as one JSON text, replaced whole on every save.
// The data manager's LoadUserData and SaveUserData are these.
class UserDataStore {
public:
    UserDataStore() = delete;

    static constexpr std::string_view kUserDataKey = "USER_DATA";
    // Where an unreadable record is kept; later ones go to kBackupKey + "_2", "_3", ...
    static constexpr std::string_view kBackupKey = "USER_DATA_BACKUP";

    // The stored record; the first-start record when nothing is stored. A stored text that is no
    // record is copied under a backup key (so the progress in it is not lost), reported as an
    // error, and the game starts from the first-start record. Nothing is written under
    // "USER_DATA" until the first save. Logs one "Player data:" line naming what was found, and
    // one naming where a damaged record or store was kept.
    static UserDataSave Load(const std::vector<HeroesDataSave>& heroLevelTable);

    // Level 1, 200 gold, 50 gems, one booster of each kind, every special slot open, and the first
    // row of the hero-level table as the only hero (none when the table is empty).
    static UserDataSave FirstStartRecord(const std::vector<HeroesDataSave>& heroLevelTable);

    static void Save(const UserDataSave& data);
    // The same, writing the text in `text`: a caller saving often keeps it, and with it its room.
    static void Save(const UserDataSave& data, std::string& text);
};
