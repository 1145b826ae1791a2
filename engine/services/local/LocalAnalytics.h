#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/ServiceHooks.h"
#include "engine/services/local/CallbackThread.h"
#include "engine/time/DateTime.h"

namespace tw {

// Analytics kept on this machine: every event, user property and user id is appended as one JSON
// object per line to a file a developer can read (and `tail -f`), e.g.
//   {"time":"2026-03-08T14:05:09.123Z","name":"ShowRewardX2","params":{"level":0,"hero":2}}
//   {"time":"2026-03-08T14:05:09.123Z","userProperty":"user_level","value":"3"}
// and kept in memory for tests. Nothing is recorded while collection is off.
//
// A line that cannot be written (a full disk) is cut off again, so the file never holds half a
// line, and waits in memory with the lines after it (at most kMaxWaitingLines; beyond that the
// oldest are dropped, and their count is logged once) until a later try, once every
// kRetryEveryFrames frames, succeeds. A torn last line left by a killed app is cut off when the
// file is opened, so every line of the file is whole JSON.
class LocalAnalytics final : public Analytics, public ServiceHooks {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };

    // An empty path keeps the records in memory only. Lines are stamped with `now` (the
    // device's clock) when given, else with the OS clock.
    explicit LocalAnalytics(std::string path, std::function<DateTime()> now = {});
    ~LocalAnalytics() override;

    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetCollectionEnabled(bool enabled) override;
    bool collectionEnabled() const override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view userId) override;
    static constexpr size_t kMaxWaitingLines = 10000;
    static constexpr int kRetryEveryFrames = 60;

    // Callbacks handed to the worker in the last frame have run before this frame's main-thread
    // work: they reach the game in the next frame, however the threads were scheduled. Lines
    // that could not be written are tried again.
    void BeginFrame() override;

    // --- Inspecting and driving it (tests) ---
    const std::string& path() const { return path_; }
    std::vector<Event> events() const;
    // The events of that name, in order.
    std::vector<Event> EventsNamed(std::string_view name) const;
    std::map<std::string, std::string, std::less<>> userProperties() const;
    std::string userId() const;
    // What the next dependency checks report.
    void SetDependencyStatus(DependencyStatus status);
    void WaitForCallbacks() { worker_.WaitIdle(); }
    // Lines waiting for the disk.
    size_t waitingLines() const;
    std::thread::id workerThreadId() const { return worker_.id(); }

private:
    // Writes line_ (one JSON object) with its line break.
    void WriteLine();
    // Writes the waiting lines in order; false when the disk still refuses them.
    bool WriteWaiting();
    bool Append(const std::string& line);
    void OpenFile();

    // Starts line_ with the time stamp: {"time":"2026-03-08T14:05:09.123Z"
    void BeginLine();
    void StampInto(std::string& out) const;

    std::string path_;
    std::function<DateTime()> now_;
    mutable std::mutex mutex_;  // the service may be called from any thread, as the phone's is
    int fd_ = -1;
    uint64_t size_ = 0;  // bytes of whole lines in the file
    std::deque<std::string> waiting_;
    uint64_t dropped_ = 0;
    bool failing_ = false;
    int framesUntilRetry_ = 0;
    bool enabled_ = true;
    DependencyStatus dependencyStatus_ = DependencyStatus::Available;
    // The events logged, in order; the names of events and parameters are in storedNames_.
    struct StoredEvent {
        size_t nameAt = 0;
        size_t nameSize = 0;
        size_t paramsAt = 0;  // the first in storedParams_
        size_t paramCount = 0;
    };
    struct StoredParam {
        size_t nameAt = 0;
        size_t nameSize = 0;
        int64_t value = 0;
    };
    Event EventAt(const StoredEvent& stored) const;
    std::vector<StoredEvent> storedEvents_;
    std::vector<StoredParam> storedParams_;
    std::string storedNames_;
    std::map<std::string, std::string, std::less<>> userProperties_;
    std::string userId_;
    std::string line_;  // the line being written, its room kept
    CallbackThread worker_;
};

}  // namespace tw
