#include "game/data/ServerTableLoad.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UrlForLog.h"
#include "game/data/TableJson.h"

namespace {

constexpr size_t kChapter1 = 6;
static_assert(kTableNames[kChapter1] == kEnemyChapterNames[0] &&
              kTableNames[kChapter1 + 1] == kEnemyChapterNames[1]);

// The order in which server tables are handed back when a mix does not fit: a table that others
// name (weapons, heroes) before the tables that name it, so the first one given up is the likely
// cause rather than a table that only points at it.
constexpr std::array<std::string_view, kTableNames.size()> kBlameOrder{
    "weapons", "hero", "hero_detail", "spin", "daily_rewad", "chapter1", "chapter2", "shop", "exp",
};

size_t TableIndex(std::string_view name) {
    const auto it = std::find(kTableNames.begin(), kTableNames.end(), name);
    return static_cast<size_t>(it - kTableNames.begin());
}

bool IsChapter(size_t tableIndex) {
    return tableIndex >= kChapter1 && tableIndex < kChapter1 + kEnemyChapterNames.size();
}

// "15", "0.5".
std::string Seconds(float seconds) {
    const long tenths = std::lround(seconds * 10.f);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

std::string StatusText(long status) {
    return "HTTP status " + std::to_string(status);
}

}  // namespace

ServerTableLoad::ServerTableLoad(tw::Component& runner, Settings settings,
                                 FinishedCallback onFinished)
    : runner_(runner), settings_(std::move(settings)), onFinished_(std::move(onFinished)) {}

ServerTableLoad::~ServerTableLoad() = default;

std::string ServerTableLoad::TableUrl(std::string_view tableName) const {
    std::string url = settings_.baseUrl;
    if (!url.empty() && url.back() != '/') url += '/';
    url += "Tumbleweld/";
    url += tableName;
    url += ".json";
    return url;
}

void ServerTableLoad::Start() {
    tw::Component* runner = runner_.Get();
    if (!runner) return;
    successCount_ = 0;
    if (settings_.baseUrl.rfind("https://", 0) != 0) {
        tw::Log::Warning("Data server is not https, tables travel unprotected: " +
                         tw::UrlForLog(settings_.baseUrl));
    }
    // The client's own limits stay generous: giving up on the server is the load's time-out,
    // counted in frames' time, and destroying the client then ends what is still running.
    tw::HttpSettings http;
    http.caBundlePem = settings_.caBundlePem;
    http.maxBodyBytes = kMaxTableBytes;  // as --check-tables
    http_ = std::make_unique<tw::HttpClient>(tw::Engine::Get().mainThread(), std::move(http));
    state_.fill(State::Waiting);

    for (size_t i = 0; i < kTableCount; ++i) {
        if (IsChapter(i)) {
            if (i != kChapter1) continue;
            downloads_.push_back(runner->StartRoutine(LoadDataServer(
                [](const std::vector<std::string>& texts) {
                    // Chapters count on arrival; a bad text is named here and handed back to the
                    // shipped copy by the check.
                    BalanceTables read;
                    std::optional<std::string> error = read.LoadEnemyChapters(texts);
                    if (error) tw::Log::Error("Enemy chapters from the data server: " + *error);
                    return error;
                },
                std::vector<std::string>(kEnemyChapterNames.begin(), kEnemyChapterNames.end()))));
            continue;
        }
        downloads_.push_back(runner->StartRoutine(
            LoadDataServer(std::string(kTableNames[i]), [i](const std::string& text) {
                BalanceTables read;
                return read.LoadTable(i, text);
            })));
    }
    runner->StartRoutine(WatchServerLoad());
}

bool ServerTableLoad::Arrived(size_t tableIndex, const std::string& url,
                              const tw::HttpRequest& request) {
    if (!request.isNetworkError && !request.isHttpError) return true;
    tw::Log::Error("Loi Mang");
    std::string reason = request.isHttpError
                             ? StatusText(request.statusCode)
                             : CutText(request.error.empty() ? "no answer" : request.error);
    if (request.isNetworkError && request.statusCode != 0)
        reason += " (" + StatusText(request.statusCode) + ")";
    Failed(tableIndex, url, reason);
    return false;
}

void ServerTableLoad::Failed(size_t tableIndex, const std::string& url, const std::string& reason) {
    if (tableIndex < kTableCount) state_[tableIndex] = State::Failed;
    const std::string name = tableIndex < kTableCount ? std::string(kTableNames[tableIndex]) : "?";
    tw::Log::Error("Data server table " + name + " (" + tw::UrlForLog(url) + "): " + reason);
}

void ServerTableLoad::Counted() {
    ++successCount_;
    tw::Log::Info("success " + std::to_string(successCount_));
}

tw::Routine ServerTableLoad::LoadDataServer(std::string url, TableCallback callback) {
    ++runningDownloads_;
    const size_t index = TableIndex(url);
    const std::string fullUrl = TableUrl(url);
    tw::Log::Info(tw::UrlForLog(fullUrl));
    std::shared_ptr<const tw::HttpRequest> request = http_->Get(fullUrl);
    // A plain pointer (`request` keeps the state alive): g++ 12 destroys a co_await's WaitUntil
    // twice, so its condition must not own anything.
    const tw::HttpRequest* state = request.get();
    co_await tw::WaitUntil{[state] { return state->isDone; }};
    if (Arrived(index, fullUrl, *request)) {
        if (std::optional<std::string> error = callback(request->body)) {
            tw::Log::Error("Loi Parse du lieu:" + *error);
            Failed(index, fullUrl,
                   StatusText(request->statusCode) + ", but its " +
                       std::to_string(request->body.size()) + " bytes do not read as the table");
        } else if (index < kTableCount) {
            state_[index] = State::Arrived;
            serverTexts_[index] = request->body;
            Counted();
        }
    }
    --runningDownloads_;
}

tw::Routine ServerTableLoad::LoadDataServer(TablesCallback callback, std::vector<std::string> url) {
    ++runningDownloads_;
    std::vector<std::string> texts(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        const size_t index = TableIndex(url[i]);
        const std::string fullUrl = TableUrl(url[i]);
        tw::Log::Info(tw::UrlForLog(fullUrl));
        std::shared_ptr<const tw::HttpRequest> request = http_->Get(fullUrl);
        const tw::HttpRequest* state = request.get();  // a plain pointer, as above
        co_await tw::WaitUntil{[state] { return state->isDone; }};
        if (!Arrived(index, fullUrl, *request)) continue;
        texts[i] = request->body;
        if (index < kTableCount) {
            state_[index] = State::Arrived;
            serverTexts_[index] = request->body;
        }
        Counted();
    }
    callback(texts);
    --runningDownloads_;
}

tw::Routine ServerTableLoad::WatchServerLoad() {
    watchStart_ = std::chrono::steady_clock::now();
    // The condition captures `this` alone: g++ 12 destroys a co_await's WaitUntil twice, which
    // only a condition small enough to live inside its std::function survives.
    co_await tw::WaitUntil{[this] { return runningDownloads_ == 0 || TimedOut(); }};
    Finish(runningDownloads_ != 0);
}

bool ServerTableLoad::TimedOut() const {
    // Real time, not the frame clock: with --fast the game's seconds run far quicker than the
    // server can answer.
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - watchStart_;
    return waited.count() >= settings_.timeoutSeconds;
}

void ServerTableLoad::Finish(bool timedOut) {
    if (timedOut) {
        const std::string seconds = Seconds(settings_.timeoutSeconds);
        tw::Log::Warning("Data server did not answer within " + seconds + " s");
        for (size_t i = 0; i < kTableCount; ++i)
            if (state_[i] == State::Waiting)
                Failed(i, TableUrl(kTableNames[i]), "no answer within " + seconds + " s");
        if (tw::Component* runner = runner_.Get())
            for (tw::RoutineHandle h : downloads_)
                runner->StopRoutine(h);
    }
    downloads_.clear();
    runningDownloads_ = 0;

    std::array<bool, kTableCount> fromServer{};
    for (size_t i = 0; i < kTableCount; ++i)
        fromServer[i] = state_[i] == State::Arrived;
    RejectUntilTheTablesFit(fromServer);

    BalanceTables tables;
    for (size_t i = 0; i < kTableCount; ++i) {
        // A text that passed the check reads cleanly, unless the shipped copy fails the same way.
        if (fromServer[i]) {
            if (std::optional<std::string> error = tables.LoadTable(i, serverTexts_[i]))
                tw::Log::Error("Data server table " + std::string(kTableNames[i]) + ": " + *error);
            continue;
        }
        fallbackTables_.emplace_back(kTableNames[i]);
        if (std::optional<std::string> error =
                tables.LoadTable(i, settings_.shipped[i].value_or("")))
            tw::Log::Error("Shipped table " + std::string(kTableNames[i]) + ": " + *error);
    }
    if (!fallbackTables_.empty()) {
        std::string names;
        for (const std::string& n : fallbackTables_)
            names += (names.empty() ? "" : ", ") + n;
        tw::Log::Warning("Data server tables not loaded, using the shipped copies: " + names);
    }
    finished_ = true;
    // The client's worker thread is not needed any more.
    http_.reset();
    if (onFinished_) onFinished_(std::move(tables));
}

void ServerTableLoad::RejectUntilTheTablesFit(std::array<bool, kTableCount>& fromServer) {
    if (std::none_of(fromServer.begin(), fromServer.end(), [](bool b) { return b; })) return;
    // Problems the shipped tables have on their own are no fault of the server's, and a table the
    // server sends unchanged is no cause of one.
    std::set<std::string> shippedProblems;
    for (const TableProblem& p : CheckTableTexts(settings_.shipped, settings_.limits))
        shippedProblems.insert(p.text);
    const auto changed = [&](size_t i) {
        return fromServer[i] && serverTexts_[i] != settings_.shipped[i].value_or("");
    };

    for (;;) {
        TableTexts mix = settings_.shipped;
        for (size_t i = 0; i < kTableCount; ++i)
            if (fromServer[i]) mix[i] = serverTexts_[i];
        std::array<const TableProblem*, kTableCount> firstProblem{};
        const TableProblem* anyProblem = nullptr;
        const std::vector<TableProblem> problems = CheckTableTexts(mix, settings_.limits);
        for (const TableProblem& p : problems) {
            if (shippedProblems.count(p.text) != 0) continue;
            if (!anyProblem) anyProblem = &p;
            if (!firstProblem[p.table]) firstProblem[p.table] = &p;
        }
        if (!anyProblem) return;

        // The first changed table with a problem of its own; else the changed tables break
        // another one, and the first of them in blame order goes.
        size_t reject = kTableCount;
        std::string reason;
        for (std::string_view name : kBlameOrder) {
            const size_t i = TableIndex(name);
            if (changed(i) && firstProblem[i]) {
                reject = i;
                reason = "fails the table check, using the shipped copy: " +
                         CutText(firstProblem[i]->text);
                break;
            }
        }
        for (auto it = kBlameOrder.begin(); reject == kTableCount && it != kBlameOrder.end();
             ++it) {
            if (changed(TableIndex(*it))) {
                reject = TableIndex(*it);
                reason = "does not fit the other tables, using the shipped copy: " +
                         CutText(anyProblem->text);
            }
        }
        if (reject == kTableCount)
            return;  // only unchanged tables left: the mix is the shipped set
        fromServer[reject] = false;
        Failed(reject, TableUrl(kTableNames[reject]), reason);
    }
}
