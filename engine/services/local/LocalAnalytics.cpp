/*
 * Turns each event, user property and user id into one JSON line in line_, appends it to the file
 * and then records it in memory. LogEvent, SetUserProperty and SetUserId share one path: BeginLine
 * stamps the time, the method adds its fields, and WriteLine either appends the line or queues it
 * in waiting_. Once a write has failed, failing_ sends new lines straight to the queue, and
 * BeginFrame retries it on a countdown. mutex_ guards all this state, and it is released before
 * waiting for the worker, whose callbacks may call back in here.
 */
#include "engine/services/local/LocalAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

namespace tw {

// Formats the time in UTC with three digits of milliseconds. Without now_ the OS clock is used,
// and the remainder by 1000 keeps only the part below a second: 1500 ms since the epoch gives
// second 1 and .500.
void LocalAnalytics::StampInto(std::string& out) const {
    char text[96];
    if (!now_) {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        const time_t secs = system_clock::to_time_t(now);
        tm parts{};
        gmtime_r(&secs, &parts);
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                      parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                      parts.tm_min, parts.tm_sec, static_cast<int>(ms));
    } else {
        const DateTime t = now_();
        // A zero offset turns the device's local time into UTC, so the closing Z is true; when the
        // conversion yields nothing, the reading is used as it stands.
        const DateTime utc = t.ToOffset(TimeSpan()).value_or(t);
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(),
                      utc.Month(), utc.Day(), utc.Hour(), utc.Minute(), utc.Second(),
                      utc.Millisecond());
    }
    AppendJsonString(out, text);
}

// Expects mutex_ to be held, since line_ is shared. The object is left open: the caller adds its
// fields, each starting with a comma, and the closing brace. Clearing the string keeps its
// reserved room.
void LocalAnalytics::BeginLine() {
    line_.clear();
    line_ += "{\"time\":";
    StampInto(line_);
}

LocalAnalytics::LocalAnalytics(std::string path, std::function<DateTime()> now)
    : path_(std::move(path)), now_(std::move(now)) {
    // Room for the lines and the in-memory record of a long session, so that an event in the
    // middle of a match (an ad shown, a reward) allocates nothing.
    line_.reserve(512);
    storedEvents_.reserve(1024);
    storedParams_.reserve(2048);
    storedNames_.reserve(32 * 1024);
    // With no path fd_ stays -1, which makes WriteLine return at once, while the records in memory
    // go on as usual.
    if (path_.empty()) return;
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // An error here is not reported on its own: if the folder is missing, the open that follows
    // fails and logs it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    OpenFile();
}

LocalAnalytics::~LocalAnalytics() {
    // Waits before taking the lock: a callback still running on the worker may log an event, which
    // needs mutex_, and would otherwise block for ever.
    worker_.WaitIdle();
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        // One last try that ignores the retry countdown. What is still queued, plus what was
        // dropped since the last recovery, makes up the count of lost lines.
        WriteWaiting();
        if (!waiting_.empty() || dropped_ > 0) {
            Log::Warning("Analytics: " + std::to_string(waiting_.size() + dropped_) +
                         " lines could not be written to " + path_ + " and are lost");
        }
        ::close(fd_);
    }
}

void LocalAnalytics::OpenFile() {
    // With O_APPEND each write lands at the current end of the file, so after a cut by ftruncate
    // the next line follows the last whole one without a seek.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        Log::Warning("Analytics: cannot write " + path_ + " (" + std::strerror(errno) +
                     "); events are kept in memory");
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) st.st_size = 0;
    size_ = static_cast<uint64_t>(st.st_size);
    if (size_ == 0) return;
    // A line torn by a kill or a full disk in an earlier session: cut back to the last whole
    // line, so this session's first line starts a line of its own and every line still parses.
    const int reader = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return;
    // Searches backwards in chunks for the last line break, through a second descriptor because
    // fd_ is write-only. In a file of 10000 bytes whose last break is at offset 9899, the first
    // chunk starts at 5904, the break is found at i = 3995, and end becomes 9900, so 100 bytes are
    // cut. A file with no break at all ends up empty.
    uint64_t end = size_;
    char chunk[4096];
    bool found = false;
    while (end > 0 && !found) {
        const uint64_t from = end > sizeof chunk ? end - sizeof chunk : 0;
        const ssize_t got =
            ::pread(reader, chunk, static_cast<size_t>(end - from), static_cast<off_t>(from));
        if (got != static_cast<ssize_t>(end - from)) break;
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (chunk[i] == '\n') {
                end = from + static_cast<uint64_t>(i) + 1;
                found = true;
                break;
            }
        }
        if (!found) end = from;
        if (end == size_) break;  // the file ends with a whole line
    }
    ::close(reader);
    if (end == size_) return;
    if (::ftruncate(fd_, static_cast<off_t>(end)) != 0) {
        Log::Warning("Analytics: " + path_ + " ends in a torn line that cannot be cut off (" +
                     std::strerror(errno) + ")");
        return;
    }
    Log::Warning("Analytics: cut off a torn last line of " + std::to_string(size_ - end) +
                 " bytes in " + path_);
    size_ = end;
}

void LocalAnalytics::BeginFrame() {
    worker_.WaitIdle();
    std::lock_guard lock(mutex_);
    // The countdown runs only while lines wait. A failure sets it to 60, so the 60th frame after
    // it brings it to 0 and tries again.
    if (waiting_.empty() || --framesUntilRetry_ > 0) return;
    WriteWaiting();
}

size_t LocalAnalytics::waitingLines() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void LocalAnalytics::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        status = dependencyStatus_;
    }
    // Posted after the lock is released, with the status as it was at the time of the call; a
    // later SetDependencyStatus does not change this answer.
    if (onDone) worker_.Post([onDone = std::move(onDone), status] { onDone(status); });
}

void LocalAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool LocalAnalytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void LocalAnalytics::LogEvent(std::string_view name,
                              const std::vector<AnalyticsParameter>& params) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    if (name.empty()) {
        Log::Warning("Analytics: an event without a name is dropped");
        return;
    }
    BeginLine();
    line_ += ",\"name\":";
    AppendJsonString(line_, name);
    line_ += ",\"params\":{";
    // A name given twice keeps its first place and its last value, as a JSON object would.
    bool first = true;
    // For a=1, b=2, a=3 the line holds {"a":3,"b":2}: the third entry is skipped as already seen,
    // and the first takes the last value found after it. The record in memory keeps all three.
    for (size_t i = 0; i < params.size(); ++i) {
        bool earlier = false;
        for (size_t k = 0; k < i && !earlier; ++k)
            earlier = params[k].name == params[i].name;
        if (earlier) continue;
        int64_t value = params[i].value;
        for (size_t k = i + 1; k < params.size(); ++k)
            if (params[k].name == params[i].name) value = params[k].value;
        if (!first) line_ += ',';
        first = false;
        AppendJsonString(line_, params[i].name);
        line_ += ':';
        AppendJsonInt(line_, value);
    }
    line_ += "}}";
    WriteLine();
    // Kept flat, the names back to back in one text, so a warmed record takes an event without
    // allocating.
    StoredEvent stored{storedNames_.size(), name.size(), storedParams_.size(), params.size()};
    storedNames_ += name;
    for (const AnalyticsParameter& p : params) {
        storedParams_.push_back({storedNames_.size(), p.name.size(), p.value});
        storedNames_ += p.name;
    }
    storedEvents_.push_back(stored);
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    BeginLine();
    line_ += ",\"userProperty\":";
    AppendJsonString(line_, name);
    line_ += ",\"value\":";
    AppendJsonString(line_, value);
    line_ += '}';
    WriteLine();
    // Memory keeps only the latest value of a property, while the file keeps a line for each
    // change.
    userProperties_[std::string(name)] = std::string(value);
}

void LocalAnalytics::SetUserId(std::string_view userId) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    BeginLine();
    line_ += ",\"userId\":";
    AppendJsonString(line_, userId);
    line_ += '}';
    WriteLine();
    userId_ = std::string(userId);
}

// Expects mutex_ to be held and line_ to be a complete object. New lines must queue behind older
// ones, so the direct write is taken only when nothing waits.
void LocalAnalytics::WriteLine() {
    if (fd_ < 0) return;
    line_ += '\n';
    // The usual case: nothing waits, and the line goes straight from the kept buffer.
    if (!failing_ && waiting_.empty() && Append(line_)) return;
    // At 10000 waiting lines the oldest makes room for the new one, so the queue stays at its
    // limit and dropped_ grows by one.
    if (waiting_.size() >= kMaxWaitingLines) {
        waiting_.pop_front();
        ++dropped_;
    }
    waiting_.push_back(line_);
    // While the disk refuses, the next try waits for its frame rather than coming with every event.
    if (failing_) return;
    WriteWaiting();
}

// A line leaves the queue only once it is wholly in the file, so a failure keeps both the line and
// the order. The warning comes once per outage, at the first failure, and the first complete
// success after it logs the recovery and clears the drop count.
bool LocalAnalytics::WriteWaiting() {
    while (!waiting_.empty()) {
        if (!Append(waiting_.front())) {
            if (!failing_) {
                Log::Warning("Analytics: cannot write " + path_ + " (" + std::strerror(errno) +
                             "); events wait in memory and are written when it can be");
            }
            failing_ = true;
            framesUntilRetry_ = kRetryEveryFrames;
            return false;
        }
        waiting_.pop_front();
    }
    if (failing_) {
        failing_ = false;
        std::string line = "Analytics: " + path_ + " can be written again";
        if (dropped_ > 0)
            line += "; " + std::to_string(dropped_) + " events were dropped while it could not";
        Log::Info(line);
        dropped_ = 0;
    }
    return true;
}

// Either the whole line ends up counted in size_ or false is returned with errno telling why. A
// short write is continued: if 40 of 100 bytes go through, the next turn writes the remaining 60.
bool LocalAnalytics::Append(const std::string& line) {
    // One write per line, so a reader following the file sees whole lines.
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Kept aside because the truncate and the log call may change errno, which
            // WriteWaiting reads for its warning. A write that takes nothing sets no error, so it
            // is treated as a full disk.
            const int error = n == 0 ? ENOSPC : errno;
            // Half a line would join the next one: cut it off again.
            if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
                Log::Warning("Analytics: a torn line in " + path_ + " cannot be cut off");
            }
            errno = error;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Grows only after a whole line, which makes it the length to cut back to when a later line
    // fails halfway.
    size_ += line.size();
    return true;
}

// Expects mutex_ to be held. The names are copied out, so the returned event stays valid while
// storedNames_ grows.
LocalAnalytics::Event LocalAnalytics::EventAt(const StoredEvent& stored) const {
    Event e;
    e.name = storedNames_.substr(stored.nameAt, stored.nameSize);
    for (size_t i = 0; i < stored.paramCount; ++i) {
        const StoredParam& p = storedParams_[stored.paramsAt + i];
        e.params.push_back({storedNames_.substr(p.nameAt, p.nameSize), p.value});
    }
    return e;
}

std::vector<LocalAnalytics::Event> LocalAnalytics::events() const {
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    for (const StoredEvent& e : storedEvents_)
        out.push_back(EventAt(e));
    return out;
}

std::vector<LocalAnalytics::Event> LocalAnalytics::EventsNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    for (const StoredEvent& e : storedEvents_)
        if (std::string_view(storedNames_).substr(e.nameAt, e.nameSize) == name)
            out.push_back(EventAt(e));
    return out;
}

std::map<std::string, std::string, std::less<>> LocalAnalytics::userProperties() const {
    std::lock_guard lock(mutex_);
    return userProperties_;
}

std::string LocalAnalytics::userId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

void LocalAnalytics::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    dependencyStatus_ = status;
}

}  // namespace tw
