/*
 * Changes, queries and converts the player's record to and from its stored JSON text. The setters
 * store first and raise their event afterwards, and the hero queries rest on one search by id
 * through UnlockedHeroes. WriteJson streams the keys straight into a string through ObjectText,
 * while FromJson parses a document and fills a fresh record key by key. That record is handed out
 * only when the whole text was readable, so a caller never sees a half-read one.
 */
#include "game/data/UserDataSave.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonWriter.h"
#include "game/core/DelegateManager.h"
#include "game/data/BalanceTables.h"

using Json = nlohmann::ordered_json;

// The event goes out even when the value is the same as before, and after the store, so a listener
// reading LEVEL() gets the new value.
void UserDataSave::SetLEVEL(int value) {
    Level = value;
    DelegateManager::OnChangeLevelCallback.Invoke();
}

void UserDataSave::SetGOLD(int value) {
    Gold = value;
    DelegateManager::OnChangeGoldCallback.Invoke();
}

void UserDataSave::SetGEM(int value) {
    Gem = value;
    DelegateManager::OnChangeGemCallback.Invoke();
}

void UserDataSave::SetVIDEO(int value) {
    Video = value;
    DelegateManager::OnChangeVideoCallback.Invoke();
}

// Searches from the front, so with duplicate ids the earliest entry is the one found and changed.
HeroesDataSave* UserDataSave::GetUnlockedHeroInfo(int id) {
    for (auto& h : UnlockedHeroes)
        if (h.id == id) return &h;
    return nullptr;
}

const HeroesDataSave* UserDataSave::GetUnlockedHeroInfo(int id) const {
    for (auto& h : UnlockedHeroes)
        if (h.id == id) return &h;
    return nullptr;
}

// Null when CurrentHeroID names no entry of UnlockedHeroes. FromJson reads the two independently,
// so callers have to check.
HeroesDataSave* UserDataSave::GetCurrentHeroInfo() {
    return GetUnlockedHeroInfo(CurrentHeroID);
}

const HeroesDataSave* UserDataSave::GetCurrentHeroInfo() const {
    return GetUnlockedHeroInfo(CurrentHeroID);
}

bool UserDataSave::CheckHeroUnlocked(int id) const {
    return GetUnlockedHeroInfo(id) != nullptr;
}

// With the limit at 5, a hero at level 4 can still be upgraded and one at 5 cannot.
bool UserDataSave::CheckUpgradeForCurrentHero() const {
    const HeroesDataSave* current = GetCurrentHeroInfo();
    return current && current->level < kMaxHeroLevel;
}

bool UserDataSave::CheckUpgradeForAllHero() const {
    return std::any_of(UnlockedHeroes.begin(), UnlockedHeroes.end(),
                       [](const HeroesDataSave& h) { return h.level < kMaxHeroLevel; });
}

// Asks the balance tables, not UnlockedHeroes, so the answer depends neither on owning the hero
// nor on its present level.
std::optional<HeroesDataSave> UserDataSave::GetCurrentHeroWithMaxLevel(
    const BalanceTables& tables) const {
    return tables.GetHeroDataWithID(CurrentHeroID, kMaxHeroLevel);
}

// The result stays false when no slot held 1, which spares the caller a needless save.
bool UserDataSave::ResetSpecialSpin() {
    bool changed = false;
    for (auto& slot : SpecialLuckyWheel) {
        if (slot == 1) {
            slot = 0;
            changed = true;
        }
    }
    return changed;
}

// Not the opposite of CheckSpecialSpinUnlockAll: a wheel with both a 0 and a 1 in it makes both
// return false.
bool UserDataSave::CheckSpecialSpinLockAll() const {
    return std::none_of(SpecialLuckyWheel.begin(), SpecialLuckyWheel.end(),
                        [](int32_t s) { return s == 0; });
}

bool UserDataSave::CheckSpecialSpinUnlockAll() const {
    return std::none_of(SpecialLuckyWheel.begin(), SpecialLuckyWheel.end(),
                        [](int32_t s) { return s == 1; });
}

std::string UserDataSave::ToJson() const {
    std::string text;
    WriteJson(text);
    return text;
}

namespace {

// One JSON object's fields written in turn, with the braces and commas between them.
struct ObjectText {
    // Shared by nested writers: each hero's ObjectText appends to the same string while the
    // record's own is still open.
    std::string& out;
    // True until the first key; it decides between an opening brace and a comma.
    bool first = true;

    // Returns the text ending right after the colon. The caller must append exactly one value
    // before the next Key or Close, or the JSON breaks.
    std::string& Key(std::string_view key) {
        out += first ? '{' : ',';
        first = false;
        tw::AppendJsonString(out, key);
        out += ':';
        return out;
    }
    void Int(std::string_view key, int64_t value) { tw::AppendJsonInt(Key(key), value); }
    // Boosters of {1, 1, 1} come out as "Boosters":[1,1,1].
    template <size_t N>
    void Ints(std::string_view key, const std::array<int32_t, N>& values) {
        Key(key) += '[';
        for (size_t i = 0; i < N; ++i) {
            if (i > 0) out += ',';
            tw::AppendJsonInt(out, values[i]);
        }
        out += ']';
    }
    // The opening brace is written by the first Key, so an object without keys still needs both
    // braces here.
    void Close() { out += first ? "{}" : "}"; }
};

}  // namespace

void UserDataSave::WriteJson(std::string& out) const {
    // Written straight into the kept text: a save in the middle of a match (a booster spent)
    // builds no document. The keys and their order are the stored format.
    out.clear();
    ObjectText record{out};
    record.Int("Level", Level);
    record.Int("Exp", Exp);
    record.Int("Gem", Gem);
    record.Int("Gold", Gold);
    record.Int("Video", Video);
    record.Int("CurrentHeroID", CurrentHeroID);
    record.Int("CurrentGameLevel", CurrentGameLevel);
    record.Ints("Boosters", Boosters);
    record.Ints("SpecialLuckyWheel", SpecialLuckyWheel);
    // The list is bracketed by hand because its elements are objects; without heroes it comes out
    // as [].
    record.Key("UnlockedHeroes") += '[';
    for (size_t i = 0; i < UnlockedHeroes.size(); ++i) {
        const HeroesDataSave& h = UnlockedHeroes[i];
        if (i > 0) out += ',';
        // A new writer for each hero starts with its own `first`, so every hero opens its own
        // brace and the record's comma state is left alone.
        ObjectText hero{out};
        hero.Int("id", h.id);
        hero.Int("level", h.level);
        hero.Int("attack", h.attack);
        hero.Int("health", h.health);
        hero.Close();
    }
    out += ']';
    record.Close();
}

namespace {

// Leaves `out` untouched on failure. Floats such as 5.0, strings, booleans and null are all
// refused.
bool ReadInt32(const Json& v, int32_t& out) {
    // Unsigned has to be tested first, because is_number_integer is also true for it. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

// Reads obj[key] into out when present; false (with `error` set) when present but not an int.
bool ReadField(const Json& obj, const char* key, int32_t& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (ReadInt32(*it, out)) return true;
    error = std::string("\"") + key + "\" is not a 32-bit integer";
    return false;
}

// The length must be exactly N. Elements ahead of a bad one are already written by then, which
// does not matter because FromJson drops the record on failure.
template <size_t N>
bool ReadArray(const Json& obj, const char* key, std::array<int32_t, N>& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array() || it->size() != N) {
        error = std::string("\"") + key + "\" is not an array of " + std::to_string(N) + " numbers";
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!ReadInt32((*it)[i], out[i])) {
            error =
                std::string("\"") + key + "\"[" + std::to_string(i) + "] is not a 32-bit integer";
            return false;
        }
    }
    return true;
}

}  // namespace

UserDataParseResult UserDataSave::FromJson(std::string_view text) {
    UserDataParseResult result;
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (!j.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    UserDataSave r;
    // An alias, so a message set by the readers is already in the result when an early return
    // hands it back.
    std::string& err = result.error;
    // The chain stops at the first failure, so the error names the first bad key in this order.
    if (!ReadField(j, "Level", r.Level, err) || !ReadField(j, "Exp", r.Exp, err) ||
        !ReadField(j, "Gem", r.Gem, err) || !ReadField(j, "Gold", r.Gold, err) ||
        !ReadField(j, "Video", r.Video, err) ||
        !ReadField(j, "CurrentHeroID", r.CurrentHeroID, err) ||
        !ReadField(j, "CurrentGameLevel", r.CurrentGameLevel, err) ||
        !ReadArray(j, "Boosters", r.Boosters, err) ||
        !ReadArray(j, "SpecialLuckyWheel", r.SpecialLuckyWheel, err))
        return result;
    if (auto it = j.find("UnlockedHeroes"); it != j.end()) {
        if (!it->is_array()) {
            err = "\"UnlockedHeroes\" is not an array";
            return result;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            if (!e.is_object()) {
                err = "\"UnlockedHeroes\"[" + std::to_string(i) + "] is not an object";
                return result;
            }
            HeroesDataSave h;
            if (!ReadField(e, "id", h.id, err) || !ReadField(e, "level", h.level, err) ||
                !ReadField(e, "attack", h.attack, err) || !ReadField(e, "health", h.health, err)) {
                // Puts the position in front of the reader's message, for example
                // "UnlockedHeroes"[1]: "level" is not a 32-bit integer.
                err = "\"UnlockedHeroes\"[" + std::to_string(i) + "]: " + err;
                return result;
            }
            r.UnlockedHeroes.push_back(h);
        }
    }
    result.record = std::move(r);
    return result;
}
