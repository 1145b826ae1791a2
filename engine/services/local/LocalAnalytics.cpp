/*
 * Turns analytics calls into JSON lines in a file and into matching records in memory. LogEvent,
 * SetUserProperty and SetUserId each hold the one mutex while they stamp the line, write it and
 * update memory, so calls from several threads reach the file and the memory copy in the same
 * order. Dependency checks go another way: the status is read under the mutex and the answer is
 * posted to the worker thread.
 */
#include "engine/services/local/LocalAnalytics.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace tw {
namespace {

// Wall-clock UTC time with milliseconds, e.g. "2026-03-08T14:05:09.123Z".
std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Both parts come from the same reading, so the fraction belongs to the second printed before
    // it: 5123 ms since the epoch gives 5 s and 123.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const time_t secs = system_clock::to_time_t(now);
    tm parts{};
    gmtime_r(&secs, &parts);
    char text[96];  // roomy enough for any int the compiler can imagine in each field
    // tm counts years from 1900 and months from 0, so March 2026 arrives as 126 and 2 and prints
    // as 2026-03.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(ms));
    return text;
}

}  // namespace

// A time from now_ is shifted to offset zero first: 16:05 at +02:00 prints as 14:05. The record
// methods call this with mutex_ held, so now_ must not call back into this service, or the thread
// would deadlock.
std::string LocalAnalytics::Stamp() const {
    if (!now_) return UtcNow();
    const DateTime t = now_();
    const DateTime utc = t.ToOffset(TimeSpan()).value_or(t);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(), utc.Month(),
                  utc.Day(), utc.Hour(), utc.Minute(), utc.Second(), utc.Millisecond());
    return text;
}

LocalAnalytics::LocalAnalytics(std::string path, std::function<DateTime()> now)
    : path_(std::move(path)), now_(std::move(now)) {
    if (path_.empty()) return;
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // With the error code this does not throw; a folder that could not be made shows up as the
    // failed open below. A bare file name has no parent and skips the step.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Append mode keeps the lines of earlier runs.
    file_.open(path_, std::ios::app | std::ios::binary);
    if (!file_) Log::Warning("Analytics: cannot write " + path_ + "; events are kept in memory");
}

LocalAnalytics::~LocalAnalytics() {
    // Waits while all members are still alive, so a callback that uses this service finds it
    // whole.
    worker_.WaitIdle();
}

void LocalAnalytics::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        status = dependencyStatus_;
    }
    // The status is copied into the task, so a later SetDependencyStatus does not change an answer
    // already queued.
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
    // The ordered type writes keys in the order they are added: time, name, params.
    nlohmann::ordered_json line;
    line["time"] = Stamp();
    line["name"] = name;
    // Set up front so an event without parameters still has "params":{}. If a parameter name
    // repeats, the line keeps the last value while events_ keeps both.
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& p : params)
        line["params"][p.name] = p.value;
    WriteLine(line.dump());
    events_.push_back({std::string(name), params});
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    nlohmann::ordered_json line;
    line["time"] = Stamp();
    line["userProperty"] = name;
    line["value"] = value;
    WriteLine(line.dump());
    // The file gains a line for each change, but the map holds only the latest: setting 3 and then
    // 4 leaves two lines and one entry.
    userProperties_[std::string(name)] = std::string(value);
}

void LocalAnalytics::SetUserId(std::string_view userId) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    nlohmann::ordered_json line;
    line["time"] = Stamp();
    line["userId"] = userId;
    WriteLine(line.dump());
    userId_ = std::string(userId);
}

// The caller must hold mutex_; locking it again here would deadlock. With no open file the line is
// skipped and the caller still updates memory.
void LocalAnalytics::WriteLine(const std::string& line) {
    if (!file_.is_open()) return;
    // Flushed line by line so the file can be followed while the game runs.
    file_ << line << '\n';
    file_.flush();
}

// Returns a copy made under the lock, so the caller can walk it while other threads log.
std::vector<LocalAnalytics::Event> LocalAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<LocalAnalytics::Event> LocalAnalytics::EventsNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    for (const auto& e : events_)
        if (e.name == name) out.push_back(e);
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
