/*
 * Puts a thin file system between SQLite and the real one, so that a test can make disk calls
 * fail. The constructor registers it as SQLite's default; from then on Open wraps each real file
 * in a FaultyFile, whose method table leads back to the functions here. Each of those either
 * refuses the call with an SQLite error code and counts it, or forwards it to the real file or
 * file system. The current fault lives in the FaultyDisk and is read anew on every call that can
 * fail, which is how a change reaches files already open.
 */
#include "engine/testing/FaultyDisk.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tw {

namespace {
// The name also serves as the guard against a second instance: the constructor looks it up before
// registering.
constexpr const char* kVfsName = "tw-faulty-disk";
}

// An open file: the real file's state follows this header in the same block.
struct FaultyFile {
    // Must stay the first member: SQLite knows the file only as a sqlite3_file pointer, and File
    // casts that pointer back to the header.
    sqlite3_file base;
    FaultyDisk* disk;
    // The address just past this header. It is valid only because szOsFile makes SQLite allocate
    // room for both parts.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// SQLite takes plain function pointers, so these are static and find their disk through pAppData
// or the file's header. FaultyDisk makes this struct a friend to let it reach the fault, the
// counter and the real file system.
struct FaultyDiskCalls {
    using Fault = FaultyDisk::Fault;

    static FaultyDisk& Disk(sqlite3_vfs* vfs) { return *static_cast<FaultyDisk*>(vfs->pAppData); }
    // Forwarded calls must pass this pointer, not our own vfs, since the real functions expect
    // their own structure and data.
    static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return Disk(vfs).real_; }
    static FaultyFile& File(sqlite3_file* f) { return *reinterpret_cast<FaultyFile*>(f); }
    static Fault FaultOf(sqlite3_file* f) { return File(f).disk->fault_; }
    static const sqlite3_io_methods& Io(sqlite3_file* f) { return *File(f).real()->pMethods; }

    // Counts the call and returns the code unchanged, so a refusal can be written as a single
    // return.
    static int Hit(FaultyDisk& disk, int code) {
        ++disk.hits_;
        return code;
    }
    static int Refuse(sqlite3_file* f, int code) { return Hit(*File(f).disk, code); }

    // --- the file ---

    static int Close(sqlite3_file* f) { return Io(f).xClose(File(f).real()); }
    // Only IoError stops reads; a full, read-only or locked disk can still be read.
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 offset) {
        if (FaultOf(f) == Fault::IoError) return Refuse(f, SQLITE_IOERR_READ);
        return Io(f).xRead(File(f).real(), buf, n, offset);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 offset) {
        switch (FaultOf(f)) {
            case Fault::Full:
                return Refuse(f, SQLITE_FULL);
            case Fault::ReadOnly:
                return Refuse(f, SQLITE_READONLY);
            case Fault::IoError:
                return Refuse(f, SQLITE_IOERR_WRITE);
            // None and Busy write normally; Busy acts when a lock is requested, not here.
            default:
                return Io(f).xWrite(File(f).real(), buf, n, offset);
        }
    }
    // Full lets this through, unlike Write.
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        const Fault fault = FaultOf(f);
        if (fault == Fault::ReadOnly || fault == Fault::IoError) {
            return Refuse(f, SQLITE_IOERR_TRUNCATE);
        }
        return Io(f).xTruncate(File(f).real(), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        const Fault fault = FaultOf(f);
        if (fault == Fault::ReadOnly || fault == Fault::IoError)
            return Refuse(f, SQLITE_IOERR_FSYNC);
        return Io(f).xSync(File(f).real(), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Io(f).xFileSize(File(f).real(), size);
    }
    static int Lock(sqlite3_file* f, int level) {
        if (FaultOf(f) == Fault::Busy) return Refuse(f, SQLITE_BUSY);
        return Io(f).xLock(File(f).real(), level);
    }
    // Never refused, so a lock taken before Busy was set can still be released.
    static int Unlock(sqlite3_file* f, int level) { return Io(f).xUnlock(File(f).real(), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Io(f).xCheckReservedLock(File(f).real(), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Io(f).xFileControl(File(f).real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Io(f).xSectorSize(File(f).real()); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Io(f).xDeviceCharacteristics(File(f).real());
    }
    static int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
        // A real disk grows the index file by writing to it.
        if (extend && FaultOf(f) == Fault::Full) return Refuse(f, SQLITE_IOERR_SHMSIZE);
        return Io(f).xShmMap(File(f).real(), page, pageSize, extend, out);
    }
    // Databases in WAL mode coordinate through these shared-memory locks, so Busy has to act here
    // as well as in Lock.
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        if (FaultOf(f) == Fault::Busy) return Refuse(f, SQLITE_BUSY);
        return Io(f).xShmLock(File(f).real(), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Io(f).xShmBarrier(File(f).real()); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Io(f).xShmUnmap(File(f).real(), deleteFlag);
    }
    // No memory-mapped reads: every read goes through Read, where the faults are.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }
    // Fetch never hands out a mapping, so there is nothing to release.
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    // The entries follow the member order of sqlite3_io_methods. Version 3 tells SQLite that the
    // shared-memory and fetch members are present.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        Close,
        Read,
        Write,
        Truncate,
        Sync,
        FileSize,
        Lock,
        Unlock,
        CheckReservedLock,
        FileControl,
        SectorSize,
        DeviceCharacteristics,
        ShmMap,
        ShmLock,
        ShmBarrier,
        ShmUnmap,
        Fetch,
        Unfetch,
    };

    // --- the file system ---

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        FaultyFile& file = File(f);
        // SQLite calls xClose after a failed open if the methods are set. Clearing them first
        // keeps the early returns below from closing a real file that was never opened.
        file.base.pMethods = nullptr;
        file.disk = &Disk(vfs);
        sqlite3_vfs* real = Real(vfs);
        const Fault fault = file.disk->fault_;
        if (fault == Fault::IoError) return Hit(*file.disk, SQLITE_IOERR);
        // Temporary files come without a name and skip this branch, so they stay writable to open.
        // A named file that exists is reopened for reading only; one that does not cannot be
        // created.
        if (fault == Fault::ReadOnly && name && (flags & SQLITE_OPEN_READWRITE)) {
            int exists = 0;
            real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) return Hit(*file.disk, SQLITE_CANTOPEN);
            // Counted as a hit although the open goes on and may succeed, because the fault has
            // changed its outcome.
            Hit(*file.disk, SQLITE_OK);
            // Both write flags go, since creating a file makes no sense together with read-only
            // access.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        file.real()->pMethods = nullptr;
        const int rc = real->xOpen(real, name, file.real(), flags, outFlags);
        // Follows the real file's methods rather than rc: if the real open failed but still needs
        // closing, SQLite will call our Close, which passes it on.
        if (file.real()->pMethods) file.base.pMethods = &kMethods;
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        const Fault fault = Disk(vfs).fault_;
        if (fault == Fault::ReadOnly || fault == Fault::IoError)
            return Hit(Disk(vfs), SQLITE_IOERR_DELETE);
        return Real(vfs)->xDelete(Real(vfs), name, syncDir);
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        const int rc = Real(vfs)->xAccess(Real(vfs), name, flags, out);
        // The real answer is overridden, as a test running as root would otherwise be told the
        // file is writable. This is not counted as a hit.
        if (flags == SQLITE_ACCESS_READWRITE && Disk(vfs).fault_ == Fault::ReadOnly) *out = 0;
        return rc;
    }
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
        return Real(vfs)->xFullPathname(Real(vfs), name, n, out);
    }
    static void* DlOpen(sqlite3_vfs* vfs, const char* name) {
        return Real(vfs)->xDlOpen(Real(vfs), name);
    }
    static void DlError(sqlite3_vfs* vfs, int n, char* out) {
        Real(vfs)->xDlError(Real(vfs), n, out);
    }
    static void (*DlSym(sqlite3_vfs* vfs, void* lib, const char* symbol))(void) {
        return Real(vfs)->xDlSym(Real(vfs), lib, symbol);
    }
    static void DlClose(sqlite3_vfs* vfs, void* lib) { Real(vfs)->xDlClose(Real(vfs), lib); }
    static int Randomness(sqlite3_vfs* vfs, int n, char* out) {
        return Real(vfs)->xRandomness(Real(vfs), n, out);
    }
    static int Sleep(sqlite3_vfs* vfs, int microseconds) {
        return Real(vfs)->xSleep(Real(vfs), microseconds);
    }
    static int CurrentTime(sqlite3_vfs* vfs, double* out) {
        return Real(vfs)->xCurrentTime(Real(vfs), out);
    }
    static int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
        return Real(vfs)->xGetLastError(Real(vfs), n, out);
    }
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
        return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
    }
};

// Throws if another instance is registered or SQLite has no default file system; in both cases
// nothing has been registered yet.
FaultyDisk::FaultyDisk() : vfs_(std::make_unique<sqlite3_vfs>()) {
    sqlite3_initialize();
    if (sqlite3_vfs_find(kVfsName)) throw std::logic_error("only one FaultyDisk at a time");
    // Must be read before our own registration, or it would find this object and every forwarded
    // call would come back to itself.
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::logic_error("SQLite has no file system");
    using C = FaultyDiskCalls;
    sqlite3_vfs& v = *vfs_;
    // Version 2 covers the structure up to xCurrentTimeInt64; members not set here stay zero from
    // make_unique.
    v.iVersion = 2;
    // Room for the header and the real file behind it: with a 16-byte header and a real size of
    // 120, SQLite allocates 136 bytes per file.
    v.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_->szOsFile;
    v.mxPathname = real_->mxPathname;
    v.zName = kVfsName;
    v.pAppData = this;
    v.xOpen = C::Open;
    v.xDelete = C::Delete;
    v.xAccess = C::Access;
    v.xFullPathname = C::FullPathname;
    v.xDlOpen = C::DlOpen;
    v.xDlError = C::DlError;
    v.xDlSym = C::DlSym;
    v.xDlClose = C::DlClose;
    v.xRandomness = C::Randomness;
    v.xSleep = C::Sleep;
    v.xCurrentTime = C::CurrentTime;
    v.xGetLastError = C::GetLastError;
    v.xCurrentTimeInt64 = C::CurrentTimeInt64;
    sqlite3_vfs_register(vfs_.get(), 1);
}

// Unregisters before vfs_ is freed, so SQLite keeps no pointer to it. Registering the real file
// system again only moves it back to being the default.
FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(vfs_.get());
    sqlite3_vfs_register(real_, 1);
}

}  // namespace tw
