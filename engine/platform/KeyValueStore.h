#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

// The player's persistent settings and progress: integers, floats and strings under string keys,
// kept in one SQLite database file.
//
// Reads come from a copy held in memory. Writes change that copy at once and are committed to
// the file together, in one transaction, when the frame loop calls CommitFrame() at the end of a
// frame that changed something; writing a value that is already stored changes nothing. Flush()
// commits immediately (pause, quit). The database runs in WAL mode with synchronous=NORMAL: a
// crash of the app loses at most the writes of the frame it was in, never the file.
//
// A file that cannot be read as this store (not a database, failed check, unknown schema) is
// renamed to "<path>.corrupt-<UTC timestamp>", reported as an error, and a fresh store is made.
// When not even a fresh file can be made the store keeps working in memory for the session.
// The path ":memory:" gives a store that lives only in memory, without any warning.
//
// A value has one type; a getter of another type sees the default, as if the key were absent.
class KeyValueStore {
public:
    // The schema this code writes, kept in PRAGMA user_version.
    static constexpr int SchemaVersion = 1;

    explicit KeyValueStore(std::string path);
    ~KeyValueStore();  // flushes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool Has(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Delete(std::string_view key);

    // End of frame: commits this frame's changes in one transaction, if there are any.
    void CommitFrame();
    // Commits now and folds the log back into the database file (pause and quit).
    void Flush();

    // Transactions committed since the store opened.
    int64_t CommitCount() const { return commitCount_; }
    // Changes waiting for the next commit.
    bool HasPendingChanges() const { return !pending_.empty(); }
    // False for ":memory:" and when the store fell back to memory only.
    bool IsPersistent() const;
    const std::string& Path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenResult { Ok, Unusable, Unavailable };

    OpenResult OpenChecked(std::string& error);
    int LoadValues();
    void Close();
    bool SetAside(const std::string& reason);
    void Set(std::string_view key, Value value);
    bool Commit();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    // Keys changed since the last commit; no value means deleted.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    int64_t commitCount_ = 0;
    bool commitFailing_ = false;
};

}  // namespace tw
