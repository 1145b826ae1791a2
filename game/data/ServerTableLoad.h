#pragma once
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/BalanceTables.h"
#include "game/data/TableCheck.h"
#include "game/data/TableNames.h"

namespace tw {
class HttpClient;
struct HttpRequest;
}  // namespace tw

// The start-up load of the balance tables from the data server, with the fall-back to the
// shipped copies.
//
// Start() downloads the nine tables at once (the chapters one after the other), counting in
// successCount each single table that arrived and reads as a table, and each chapter that
// arrived. When every download has ended, or timeoutSeconds have passed, each table is taken
// from the server when its text arrived, reads cleanly and passes the table check together with
// the others, and from its shipped copy otherwise (timeoutSeconds count real time, whatever the
// frame clock does); then onFinished receives the tables. Every
// failure is logged with the table, its address and the reason.
class ServerTableLoad {
public:
    struct Settings {
        std::string baseUrl;
        float timeoutSeconds = 15.f;
        TableTexts shipped;  // the shipped text of each table, in kTableNames order
        TableCheckLimits limits;
        // PEM certificates the server is checked against (the shipped bundle); empty: the
        // system's.
        std::string caBundlePem;
    };
    using FinishedCallback = std::function<void(BalanceTables)>;

    // The downloads run as routines of `runner`, which owns this load.
    ServerTableLoad(tw::Component& runner, Settings settings, FinishedCallback onFinished);
    ~ServerTableLoad();
    ServerTableLoad(const ServerTableLoad&) = delete;
    ServerTableLoad& operator=(const ServerTableLoad&) = delete;

    // Sets successCount to 0 and starts the downloads; returns at once.
    void Start();

    // Downloads table `url` (a bare table name) and hands its text to `callback`, which returns
    // the parse error, if any.
    using TableCallback = std::function<std::optional<std::string>(const std::string& text)>;
    tw::Routine LoadDataServer(std::string url, TableCallback callback);
    // Downloads the tables `url` one after another and hands all texts (empty for a failed one)
    // to `callback` at the end.
    using TablesCallback =
        std::function<std::optional<std::string>(const std::vector<std::string>&)>;
    tw::Routine LoadDataServer(TablesCallback callback, std::vector<std::string> url);

    // The full address of a table on the data server.
    std::string TableUrl(std::string_view tableName) const;

    int successCount() const { return successCount_; }
    bool finished() const { return finished_; }
    // The tables that were read from the shipped copies, in kTableNames order.
    const std::vector<std::string>& fallbackTables() const { return fallbackTables_; }

private:
    enum class State { Waiting, Arrived, Failed };
    static constexpr size_t kTableCount = kTableNames.size();

    // True when `request` brought a usable answer; else the failure is logged.
    bool Arrived(size_t tableIndex, const std::string& url, const tw::HttpRequest& request);
    void Failed(size_t tableIndex, const std::string& url, const std::string& reason);
    void Counted();

    tw::Routine WatchServerLoad();
    bool TimedOut() const;
    void Finish(bool timedOut);
    // Hands back to the shipped copies, one at a time, the server's tables that fail the check
    // until the mix of server and shipped tables has no problem the shipped ones lack.
    void RejectUntilTheTablesFit(std::array<bool, kTableCount>& fromServer);

    tw::Ref<tw::Component> runner_;
    Settings settings_;
    FinishedCallback onFinished_;

    int successCount_ = 0;
    bool finished_ = false;
    std::unique_ptr<tw::HttpClient> http_;
    std::array<State, kTableCount> state_{};
    std::array<std::string, kTableCount> serverTexts_;
    int runningDownloads_ = 0;
    std::chrono::steady_clock::time_point watchStart_{};
    std::vector<tw::RoutineHandle> downloads_;
    std::vector<std::string> fallbackTables_;
};
