#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace tw {
namespace {

// SQLite's name for a database that lives only in memory (tools, bare engines in tests).
constexpr const char* kInMemoryPath = ":memory:";

// Only these say the file itself is bad. Everything else (full disk, read-only folder, I/O
// error, locked, no memory) says nothing about the file, which must then be kept as it is.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

// A path as an SQLite URI: everything but plain characters percent-encoded.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::uintmax_t SizeOrZero(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

bool IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) &&
           std::filesystem::file_size(path, ec) == 0 && !ec;
}

// A WAL file that holds committed frames (its header alone is 32 bytes).
bool HasLogFrames(const std::string& path) {
    return SizeOrZero(path + "-wal") > 32;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    std::string error;
    std::optional<ValueMap> contents;
    const OpenResult result = OpenOrSetAside(error, contents);
    if (result == OpenResult::Ok) {
        values_ = std::move(*contents);
        return;
    }
    if (result == OpenResult::Damaged) return;  // could not be set aside; reported there

    // The file stays as it is. Its values are still worth reading: the session then shows the
    // player's own progress and its changes can be saved on top once the file can be written.
    if (!contents && !unreadFile_) contents = ReadWithoutWriting();
    retrying_ = true;
    if (contents && !unreadFile_) values_ = std::move(*contents);
    if (!unreadFile_ && SizeOrZero(path_) == 0) {
        Log::Error("Key-value store " + path_ + " cannot be opened (" + error +
                   "); settings are kept in memory only for this session and saving is retried");
    } else if (contents && !unreadFile_) {
        Log::Error("Key-value store " + path_ + " cannot be written (" + error +
                   "); its values were read and the file is left as it is; changes are kept in "
                   "memory only for this session and saving is retried");
    } else {
        unreadFile_ = true;
        Log::Error("Key-value store " + path_ + " cannot be read (" + error +
                   "); the file is left as it is and is not written over; settings start empty "
                   "and are kept in memory only for this session");
    }
}

KeyValueStore::~KeyValueStore() {
    Flush();
    if (!pending_.empty() && path_ != kInMemoryPath) {
        Log::Error("Key-value store " + path_ + ": " + std::to_string(pending_.size()) +
                   " changed values of this session could not be saved");
    }
    Close();
}

int KeyValueStore::ReadStore(sqlite3* db, ValueMap& values, bool& fresh, std::string& error) {
    auto fail = [&](int rc, const std::string& what) {
        error = what;
        return rc;
    };
    std::string check;
    int rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + check);

    std::string versionText;
    rc = QueryText(db, "PRAGMA user_version", versionText);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    const int version = std::atoi(versionText.c_str());
    fresh = version == 0;
    if (fresh) {
        std::string tables;
        rc = QueryText(db, "SELECT count(*) FROM sqlite_master", tables);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        if (tables != "0") return fail(SQLITE_CORRUPT, "a database of some other program");
        return SQLITE_OK;
    }
    if (version != SchemaVersion) {
        return fail(SQLITE_CORRUPT, "schema version " + std::to_string(version) +
                                        " is not the supported " + std::to_string(SchemaVersion));
    }
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < INT_MIN || v > INT_MAX) {
                    Log::Warning("Key-value store: integer out of range ignored under " + key);
                } else {
                    values.emplace(std::move(key), Value(static_cast<int>(v)));
                }
                break;
            }
            case SQLITE_FLOAT:
                values.emplace(std::move(key),
                               Value(static_cast<float>(sqlite3_column_double(select, 1))));
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values.emplace(
                    std::move(key),
                    Value(std::string(t ? t : "",
                                      static_cast<size_t>(sqlite3_column_bytes(select, 1)))));
                break;
            }
            case SQLITE_BLOB:
                if (sqlite3_column_bytes(select, 1) == sizeof(float)) {
                    float f;
                    std::memcpy(&f, sqlite3_column_blob(select, 1), sizeof f);
                    values.emplace(std::move(key), Value(f));
                    break;
                }
                [[fallthrough]];
            default:
                Log::Warning("Key-value store: value of unknown type ignored under " + key);
                break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
    return SQLITE_OK;
}

int KeyValueStore::ReadOnly(const std::string& uri, int flags, ValueMap& values,
                            std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags,
                             nullptr);
    if (rc == SQLITE_OK) {
        bool fresh = false;
        rc = ReadStore(db, values, fresh, error);
    } else {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close_v2(db);
    return rc;
}

KeyValueStore::OpenResult KeyValueStore::OpenFile(std::string& error,
                                                  std::optional<ValueMap>& contents) {
    auto fail = [&](int rc, const std::string& what) {
        error = what;
        NoteFailure(rc, what);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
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

    ValueMap values;
    bool fresh = false;
    rc = ReadStore(db_, values, fresh, error);
    if (rc != SQLITE_OK) return fail(rc, error);
    // Read in full: whatever fails from here on, the session has the file's values.
    contents = std::move(values);
    // SQLite opens a file it may not write for reading only; such a connection cannot save.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "read-only file");

    // Only now that the file is known to be good may it be written to: switching the journal
    // mode rewrites the header, and a file that is set aside must stay as it was found.
    // A new file is made without waiting for the disk: switching it to WAL and making its table
    // would otherwise sync the file, a journal, the log and the folder several times before the
    // first frame. It holds nothing of the player's yet: a crash of the app loses nothing the
    // system has been handed, and a power cut that tore it could only cost a fresh store (one
    // that does not open is set aside and made again).
    rc = sqlite3_exec(db_, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (mode != "wal" && path_ != kInMemoryPath) {
        Log::Warning("Key-value store " + path_ + " runs in journal mode " + mode);
    }
    // The log is folded back every 64 pages (256 KB) instead of 1000 and cut back to that size
    // when it starts over, so it never takes megabytes beside a store of a few kilobytes.
    rc = sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=262144",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (fresh) {
        rc = sqlite3_exec(db_,
                          "BEGIN;"
                          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "PRAGMA user_version=1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
        // Still without syncing until the first commit of the player's values (see Commit): a
        // run that saves nothing (one that only shows the title) leaves without waiting either.
        syncDeferred_ = true;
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

KeyValueStore::OpenResult KeyValueStore::OpenOrSetAside(std::string& error,
                                                        std::optional<ValueMap>& contents) {
    if (!RestoreKeptAsideIfEmpty(error)) {
        unreadFile_ = true;
        return OpenResult::Unavailable;
    }
    OpenResult result = OpenFile(error, contents);
    if (result == OpenResult::Damaged) {
        Close();
        contents.reset();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path_, ec)) {
            Log::Error("Key-value store " + path_ + " is unusable (" + error +
                       "); settings are kept in memory only for this session");
            return OpenResult::Damaged;
        }
        if (!SetAside(error)) return OpenResult::Damaged;
        result = OpenFile(error, contents);
        if (result == OpenResult::Damaged) result = OpenResult::Unavailable;
    }
    if (result != OpenResult::Ok) {
        Close();
        RemoveIfEmpty();
    }
    return result;
}

bool KeyValueStore::RestoreKeptAsideIfEmpty(std::string& error) {
    namespace fs = std::filesystem;
    if (path_ == kInMemoryPath || !IsEmptyFile(path_)) return true;
    const fs::path path(path_);
    const std::string prefix = path.filename().string() + ".corrupt-";
    std::vector<fs::path> kept;
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
        kept.push_back(entry.path());
    }
    if (kept.empty()) return true;
    // The most recently written first: it holds the latest progress.
    std::sort(kept.begin(), kept.end(), [](const fs::path& a, const fs::path& b) {
        std::error_code e;
        return fs::last_write_time(a, e) > fs::last_write_time(b, e);
    });
    for (const fs::path& candidate : kept) {
        ValueMap values;
        std::string why;
        if (ReadOnly(candidate.string(), 0, values, why) != SQLITE_OK || values.empty()) {
            continue;
        }
        // The empty file and its leftovers hold nothing; the kept store takes their place.
        for (const char* suffix : {"-wal", "-shm"})
            fs::remove(path_ + suffix, ec);
        fs::rename(candidate, path_, ec);
        if (ec) {
            error = "the store kept aside as " + candidate.string() +
                    " cannot be moved back: " + ec.message();
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string from = candidate.string() + suffix;
            if (fs::exists(from, ec)) fs::rename(from, path_ + suffix, ec);
        }
        Log::Warning("Key-value store " + path_ + " was empty beside " + candidate.string() +
                     ", a readable store kept aside earlier; moved it back");
        return true;
    }
    if (!reportedEmptyFile_) {
        reportedEmptyFile_ = true;
        Log::Error("Key-value store " + path_ + " is empty and no store kept aside beside it (" +
                   kept.front().string() + (kept.size() > 1 ? ", ..." : "") +
                   ") can be read; starting a fresh store");
    }
    return true;
}

std::optional<KeyValueStore::ValueMap> KeyValueStore::ReadWithoutWriting() const {
    ValueMap values;
    std::string error;
    const int rc = ReadOnly(path_, 0, values, error);
    if (rc == SQLITE_OK) return values;
    // A read-only folder may not even allow the WAL index beside the file. Without committed
    // frames in the log the file alone holds every value and can be read as it stands; but not
    // while another connection holds the lock, as it may be writing.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || IsDamage(rc)) return std::nullopt;
    if (SizeOrZero(path_) == 0 || HasLogFrames(path_)) return std::nullopt;
    values.clear();
    if (ReadOnly(FileUri(path_) + "?immutable=1", SQLITE_OPEN_URI, values, error) == SQLITE_OK) {
        return values;
    }
    return std::nullopt;
}

void KeyValueStore::RemoveIfEmpty() const {
    // A file that a failed first open left behind would look like a fresh store next time.
    if (path_ == kInMemoryPath || !IsEmptyFile(path_)) return;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path_ + suffix, ec);
}

bool KeyValueStore::Reopen() {
    std::string error;
    std::optional<ValueMap> onDisk;
    const OpenResult result = OpenOrSetAside(error, onDisk);
    if (result == OpenResult::Unavailable) return false;
    if (result == OpenResult::Damaged) {
        retrying_ = false;
        pending_.clear();
        return false;
    }
    if (unreadFile_ && !onDisk->empty()) {
        Log::Error("Key-value store " + path_ +
                   " can be read again, but this session started without its values; it is "
                   "left as it is and this session's changes are not saved");
        Close();
        retrying_ = false;
        unreadFile_ = false;
        pending_.clear();
        return false;
    }
    if (onDisk->empty()) {
        // A new file: it gets everything this session holds.
        pending_.clear();
        for (const auto& [key, value] : values_)
            pending_.emplace(key, value);
    }
    retrying_ = false;
    unreadFile_ = false;
    Log::Info("Key-value store " + path_ +
              " can be written again; saving the values kept in memory");
    return true;
}

void KeyValueStore::Close() {
    for (sqlite3_stmt** s : {&upsert_, &erase_, &begin_, &commit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    syncDeferred_ = false;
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
    keptAside_ = aside;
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

void KeyValueStore::GetStringInto(std::string_view key, std::string& out,
                                  std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) {
            out.assign(*v);
            return;
        }
    }
    out.assign(defaultValue);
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
    // A text saved again (the player's record) goes into the storage its key already has.
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        Set(key, Value(std::string(value)));
        return;
    }
    std::string& stored = std::get<std::string>(it->second);
    if (stored == value) return;
    stored.assign(value);
    std::optional<Value>* slot = nullptr;
    if (auto p = pending_.find(key); p != pending_.end()) {
        slot = &p->second;
    } else if (!spareEntries_.empty()) {
        // The spare entry that held a text, when there is one, so its room is used again.
        size_t pick = spareEntries_.size() - 1;
        for (size_t i = 0; i < spareEntries_.size(); ++i) {
            const std::optional<Value>& v = spareEntries_[i].mapped();
            if (v && std::holds_alternative<std::string>(*v) &&
                std::get<std::string>(*v).capacity() >= value.size())
                pick = i;
        }
        std::swap(spareEntries_[pick], spareEntries_.back());
        PendingMap::node_type entry = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        entry.key().assign(key);
        slot = &pending_.insert(std::move(entry)).position->second;
    } else {
        MarkPending(key, Value(std::string(value)));
        return;
    }
    if (*slot && std::holds_alternative<std::string>(**slot))
        std::get<std::string>(**slot).assign(value);
    else
        slot->emplace(std::string(value));
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (SameValue(it->second, value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    MarkPending(key, std::move(value));
}

void KeyValueStore::MarkPending(std::string_view key, std::optional<Value> value) {
    auto p = pending_.find(key);
    if (p != pending_.end()) {
        p->second = std::move(value);
        return;
    }
    if (spareEntries_.empty()) {
        pending_.emplace(std::string(key), std::move(value));
        return;
    }
    PendingMap::node_type entry = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    entry.key().assign(key);
    entry.mapped() = std::move(value);
    pending_.insert(std::move(entry));
}

void KeyValueStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkPending(key, std::nullopt);
}

void KeyValueStore::CommitFrame() {
    if (transactionDepth_ > 0) {
        commitWanted_ = true;
        return;
    }
    commitWanted_ = false;
    if (pending_.empty()) return;
    // Reopening a file that cannot be written is costly: not every frame.
    if (!db_ && retrying_ && --framesUntilReopen_ > 0) return;
    Commit();
}

void KeyValueStore::Flush() {
    if (transactionDepth_ > 0) {
        flushWanted_ = true;
        return;
    }
    flushWanted_ = false;
    if (!pending_.empty()) Commit();
    Checkpoint();
}

void KeyValueStore::Checkpoint() {
    // TRUNCATE leaves an empty log behind; on a full disk it simply fails and the log stays.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

uint64_t KeyValueStore::LogBytes() const {
    if (path_ == kInMemoryPath) return 0;
    return SizeOrZero(path_ + "-wal");
}

void KeyValueStore::NoteFailure(int code, std::string text) {
    failureCode_ = code;
    failureText_ = std::move(text);
    // SQLite reports some writes that found no room (growing the log's index) as I/O errors;
    // the system's own error says what it was.
    const int osError = db_ ? sqlite3_system_errno(db_) : 0;
    if ((code & 0xff) == SQLITE_IOERR && (osError == ENOSPC || osError == EDQUOT))
        failureCode_ = SQLITE_FULL;
}

std::optional<KeyValueStore::SaveTrouble> KeyValueStore::CurrentSaveTrouble() const {
    if (path_ == kInMemoryPath) return std::nullopt;
    // Writing now fails, or the session runs from memory (retrying or not).
    if (!commitFailing_ && db_) return std::nullopt;
    SaveTrouble trouble;
    trouble.storageFull = (failureCode_ & 0xff) == SQLITE_FULL;
    trouble.error = failureText_.empty() ? std::string("the file cannot be written") : failureText_;
    return trouble;
}

void KeyValueStore::EndTransaction() {
    if (--transactionDepth_ > 0) return;
    if (flushWanted_)
        Flush();
    else if (commitWanted_)
        CommitFrame();
}

bool KeyValueStore::Commit() {
    if (!db_) {
        if (!retrying_) {
            pending_.clear();
            return true;
        }
        framesUntilReopen_ = kReopenEveryFrames;
        if (!Reopen()) return false;
    }
    if (syncDeferred_) {
        // In WAL mode NORMAL survives any crash of the app; only a power cut can drop the last
        // commits. From the first commit on, checkpoints put everything on the disk.
        if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK)
            syncDeferred_ = false;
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
        NoteFailure(sqlite3_extended_errcode(db_), error);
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
    while (!pending_.empty())
        spareEntries_.push_back(pending_.extract(pending_.begin()));
    ++commitCount_;
    return true;
}

}  // namespace tw
