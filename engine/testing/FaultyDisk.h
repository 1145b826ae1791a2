#pragma once
#include <atomic>
#include <memory>

struct sqlite3_vfs;

namespace tw {

// A disk that fails on demand, under every SQLite database of the process: while it lives it is
// SQLite's default file system, passing each call to the real one unless a fault is set. The
// fault applies at once, also to files already open. Unlike a read-only folder it also stops
// writes of a test that runs as root. Every database opened while it lives must be closed before
// it goes.
class FaultyDisk {
public:
    enum class Fault {
        None,
        // Writes report a full disk; so does growing the shared-memory index of a WAL database,
        // which needs a write on a real disk.
        Full,
        // The folder is read-only: files open for reading only, new files cannot be made,
        // nothing can be written or deleted.
        ReadOnly,
        // Every read and write is an I/O error (a failing card).
        IoError,
        // Another process holds the lock.
        Busy,
    };

    FaultyDisk();
    ~FaultyDisk();  // the real file system is the default again
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void Set(Fault fault) { fault_ = fault; }
    Fault fault() const { return fault_; }
    // Calls failed by a fault so far.
    int Hits() const { return hits_; }

private:
    friend struct FaultyDiskCalls;
    std::unique_ptr<sqlite3_vfs> vfs_;
    sqlite3_vfs* real_ = nullptr;
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<int> hits_{0};
};

}  // namespace tw
