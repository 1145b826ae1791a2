#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace tw {
namespace {

// SQLite's name for a database that lives only in memory (tools, bare engines in tests).
constexpr const char* kInMemoryPath = ":memory:";

// Errors that say nothing about the file itself (another process holds it, no memory, disk
// full): the file is left where it is and the session runs from memory.
bool IsTransient(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// Two values are the same write when type and bits agree (so NaN equals itself and
// rewriting it every frame costs nothing).
template <typename Value>
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Runs a statement that returns at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out.assign(text ? reinterpret_cast<const char*>(text) : "",
                   static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool StepDone(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    std::string error;
    OpenResult result = OpenChecked(error);
    if (result == OpenResult::Ok) return;
    Close();
    values_.clear();

    std::error_code ec;
    if (result == OpenResult::Unusable && std::filesystem::is_regular_file(path_, ec)) {
        if (!SetAside(error)) return;
        result = OpenChecked(error);
        if (result == OpenResult::Ok) return;
        Close();
        values_.clear();
    }
    Log::Error("Key-value store " + path_ + " cannot be opened (" + error +
               "); settings are kept in memory only for this session");
}

KeyValueStore::~KeyValueStore() {
    Flush();
    Close();
}

KeyValueStore::OpenResult KeyValueStore::OpenChecked(std::string& error) {
    auto fail = [&](int rc, const std::string& what) {
        error = what;
        return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Unusable;
    };
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db_, 1000);
    // Until the file has passed its checks, closing must not fold the log into it: a file that
    // is set aside keeps its log beside it, as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A phone has no writable /tmp, so temporary tables and indices stay in memory.
    rc = sqlite3_exec(db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));

    std::string check;
    rc = QueryText(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + check);

    std::string versionText;
    rc = QueryText(db_, "PRAGMA user_version", versionText);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    const int version = std::atoi(versionText.c_str());
    const bool fresh = version == 0;
    if (fresh) {
        std::string tables;
        rc = QueryText(db_, "SELECT count(*) FROM sqlite_master", tables);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
        if (tables != "0") return fail(SQLITE_CORRUPT, "a database of some other program");
    } else if (version != SchemaVersion) {
        return fail(SQLITE_CORRUPT, "schema version " + std::to_string(version) +
                                        " is not the supported " + std::to_string(SchemaVersion));
    } else {
        rc = LoadValues();
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }

    // Only now that the file is known to be good may it be written to: switching the journal
    // mode rewrites the header, and a file that is set aside must stay as it was found.
    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (mode != "wal" && path_ != kInMemoryPath) {
        Log::Warning("Key-value store " + path_ + " runs in journal mode " + mode);
    }
    // In WAL mode NORMAL survives any crash of the app; only a power cut can drop the last commits.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (fresh) {
        rc = sqlite3_exec(db_,
                          "BEGIN;"
                          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "PRAGMA user_version=1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }

    const char* statements[] = {"INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)",
                                "DELETE FROM kv WHERE key = ?1", "BEGIN", "COMMIT"};
    sqlite3_stmt** targets[] = {&upsert_, &erase_, &begin_, &commit_};
    for (int i = 0; i < 4; ++i) {
        rc = sqlite3_prepare_v3(db_, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i],
                                nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

int KeyValueStore::LoadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < INT_MIN || v > INT_MAX) {
                    Log::Warning("Key-value store: integer out of range ignored under " + key);
                } else {
                    values_.emplace(std::move(key), Value(static_cast<int>(v)));
                }
                break;
            }
            case SQLITE_FLOAT:
                values_.emplace(std::move(key),
                                Value(static_cast<float>(sqlite3_column_double(select, 1))));
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values_.emplace(
                    std::move(key),
                    Value(std::string(t ? t : "",
                                      static_cast<size_t>(sqlite3_column_bytes(select, 1)))));
                break;
            }
            case SQLITE_BLOB:
                if (sqlite3_column_bytes(select, 1) == sizeof(float)) {
                    float f;
                    std::memcpy(&f, sqlite3_column_blob(select, 1), sizeof f);
                    values_.emplace(std::move(key), Value(f));
                    break;
                }
                [[fallthrough]];
            default:
                Log::Warning("Key-value store: value of unknown type ignored under " + key);
                break;
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void KeyValueStore::Close() {
    for (sqlite3_stmt** s : {&upsert_, &erase_, &begin_, &commit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool KeyValueStore::SetAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path_ + ".corrupt-" + UtcStamp();
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = path_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("Key-value store " + path_ + " is unreadable (" + reason +
                   ") and could not be kept aside (" + ec.message() +
                   "); settings are kept in memory only for this session");
        return false;
    }
    // The log and index belong to the kept file; their names follow it so it opens as it was.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    }
    Log::Error("Key-value store " + path_ + " is unreadable (" + reason + "); kept aside as " +
               aside + " and starting a fresh store");
    return true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

bool KeyValueStore::IsPersistent() const {
    return db_ != nullptr && path_ != kInMemoryPath;
}

bool KeyValueStore::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, Value(value));
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, Value(value));
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (SameValue(it->second, value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    auto p = pending_.find(key);
    if (p != pending_.end()) {
        p->second = std::move(value);
    } else {
        pending_.emplace(std::string(key), std::move(value));
    }
}

void KeyValueStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    auto p = pending_.find(key);
    if (p != pending_.end()) {
        p->second.reset();
    } else {
        pending_.emplace(std::string(key), std::nullopt);
    }
}

void KeyValueStore::CommitFrame() {
    if (pending_.empty()) return;
    Commit();
}

void KeyValueStore::Flush() {
    if (!pending_.empty()) Commit();
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool KeyValueStore::Commit() {
    if (!db_) {
        pending_.clear();
        return true;
    }
    bool ok = StepDone(begin_);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = StepDone(erase_);
            continue;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& v = *it->second;
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int64(upsert_, 2, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            if (std::isnan(*f)) {
                // SQLite turns a NaN into NULL; its raw bits keep it.
                sqlite3_bind_blob(upsert_, 2, f, sizeof(float), SQLITE_STATIC);
            } else {
                sqlite3_bind_double(upsert_, 2, *f);
            }
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        ok = StepDone(upsert_);
    }
    if (ok) ok = StepDone(commit_);
    if (!ok) {
        const std::string error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // The changes stay pending and are tried again next frame; say so once, not every frame.
        if (!commitFailing_) {
            Log::Error("Key-value store " + path_ + " could not save (" + error +
                       "); retrying every frame");
        }
        commitFailing_ = true;
        return false;
    }
    if (commitFailing_) Log::Info("Key-value store " + path_ + " saves again");
    commitFailing_ = false;
    pending_.clear();
    ++commitCount_;
    return true;
}

}  // namespace tw
