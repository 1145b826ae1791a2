#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
// crash of the app loses at most the writes of the frame it was in, never the file. A new file
// is made without syncing the disk (it holds nothing yet) and runs so until its first commit.
//
// Only a file that SQLite reports as damaged (malformed, not a database) or that is not this store
// (another program's database, an unknown schema) is renamed to "<path>.corrupt-<UTC timestamp>",
// reported as an error, and replaced by a fresh store. A file that merely cannot be opened or
// written now (disk full, read-only folder, I/O error, locked) is left as it is: its values are
// read if at all possible, the session runs from memory, and saving is retried on Flush() and
// every few hundred frames with changes, so the changes reach the file once it can be written
// again. A file this session could not read at all is never written over with the session's
// values. An empty store file beside a file set aside earlier is not taken silently: the newest
// readable set-aside store is moved back, and when none is readable the fresh start is reported.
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
    // The same into `out`, reusing its storage: a reader polling every frame allocates nothing.
    void GetStringInto(std::string_view key, std::string& out,
                       std::string_view defaultValue = {}) const;
    bool Has(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Delete(std::string_view key);

    // Writes that belong together (a price and the thing it buys): while one of these lives,
    // CommitFrame and Flush hold back, so its writes reach the file in one commit or not at all.
    // A commit or flush asked for meanwhile runs when the outermost one ends. Nests; main thread
    // only.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store) : store_(store) { ++store_.transactionDepth_; }
        ~Transaction() { store_.EndTransaction(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore& store_;
    };
    bool InTransaction() const { return transactionDepth_ > 0; }

    // End of frame: commits this frame's changes in one transaction, if there are any.
    void CommitFrame();
    // Commits now and folds the log back into the database file (pause and quit).
    void Flush();
    // Folds the log back into the database file and empties it, so the log never takes much of
    // a small disk (the end of a match, the app going to the background).
    void Checkpoint();
    // Size in bytes of the log beside the file now (0 when there is none).
    uint64_t LogBytes() const;

    // Why the changes of this session do not reach the file now; none while they do (and for
    // ":memory:"). `storageFull` when the disk has no room, else `error` says what failed in words.
    struct SaveTrouble {
        bool storageFull = false;
        std::string error;
    };
    std::optional<SaveTrouble> CurrentSaveTrouble() const;

    // Transactions committed since the store opened.
    int64_t CommitCount() const { return commitCount_; }
    // Changes waiting for the next commit.
    bool HasPendingChanges() const { return !pending_.empty(); }
    // False for ":memory:" and while the store runs from memory (saving may still be retried).
    bool IsPersistent() const;
    // True while the file cannot be written and saving is retried.
    bool IsRetryingToSave() const { return retrying_; }
    // True when the file exists but this session could not read it: the values it holds are not
    // in memory, and the session's values will not be written over it.
    bool LeftFileUnread() const { return unreadFile_; }
    // Where a damaged file was set aside when the store opened; empty when none was.
    const std::string& KeptAsidePath() const { return keptAside_; }
    const std::string& Path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    // Damaged: the file is not a store this code may use and may be set aside. Unavailable: the
    // file (or its folder) cannot be used now; it is not touched.
    enum class OpenResult { Ok, Damaged, Unavailable };

    // Frames with changes between two attempts to reopen a file that could not be written.
    static constexpr int kReopenEveryFrames = 300;

    // Checks an open database as this store and reads its values; `fresh` when it holds nothing.
    // SQLite's result code; SQLITE_CORRUPT for a database that is not this store.
    static int ReadStore(sqlite3* db, ValueMap& values, bool& fresh, std::string& error);
    static int ReadOnly(const std::string& uri, int flags, ValueMap& values, std::string& error);
    OpenResult OpenFile(std::string& error, std::optional<ValueMap>& contents);
    OpenResult OpenOrSetAside(std::string& error, std::optional<ValueMap>& contents);
    bool RestoreKeptAsideIfEmpty(std::string& error);
    std::optional<ValueMap> ReadWithoutWriting() const;
    void RemoveIfEmpty() const;
    bool Reopen();
    void Close();
    bool SetAside(const std::string& reason);
    void Set(std::string_view key, Value value);
    bool Commit();
    void NoteFailure(int code, std::string text);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    ValueMap values_;
    // Keys changed since the last commit; no value means deleted.
    using PendingMap = std::map<std::string, std::optional<Value>, std::less<>>;
    PendingMap pending_;
    // The entries of committed changes, kept for the next ones: a value saved again and again
    // (a play-time counter) costs no allocation once its key has been saved once.
    std::vector<PendingMap::node_type> spareEntries_;
    void MarkPending(std::string_view key, std::optional<Value> value);
    void EndTransaction();
    int transactionDepth_ = 0;
    bool flushWanted_ = false;
    bool commitWanted_ = false;
    int64_t commitCount_ = 0;
    bool commitFailing_ = false;
    bool retrying_ = false;
    bool unreadFile_ = false;
    bool reportedEmptyFile_ = false;
    // A new file runs without syncing until its first commit (made in OpenFile, ended in Commit).
    bool syncDeferred_ = false;
    int framesUntilReopen_ = kReopenEveryFrames;
    // The last failure to open or write the file: SQLite's result code and its words.
    int failureCode_ = 0;
    std::string failureText_;
    std::string keptAside_;
};

}  // namespace tw
