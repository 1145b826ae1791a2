/*
 * Sends each log line to standard error, unless switched off, and to the LogCapture objects alive
 * at that moment. Info, Warning and Error go through Write, which holds the mutex that also guards
 * capture registration and the stderr switch, so the capture list cannot change mid-walk. A
 * capture adds itself on construction and removes itself on destruction, so Write never reaches a
 * dead one.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tw {
namespace {
// Logging may come from platform worker threads, so the sink list is guarded.
std::mutex& LogMutex() {
    // Built on first use, so logging during another file's static initialisation finds it ready.
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool g_stderr = true;
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (g_stderr) {
        const char* tag = level == LogLevel::Info      ? "[info] "
                          : level == LogLevel::Warning ? "[warning] "
                                                       : "[error] ";
        // A string_view need not end in a zero byte, hence the explicit length. The captures below
        // store the bare text without the tag.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    for (LogCapture* c : Captures())
        c->lines_.push_back({level, std::string(text)});
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void SetStderrEnabled(bool enabled) {
    std::lock_guard lock(LogMutex());
    g_stderr = enabled;
}
}  // namespace Log

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}
bool LogCapture::ContainsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}
int LogCapture::Count(std::string_view text) const {
    // Compares whole lines: with the single line "load failed", Count("load") is 0 while
    // ContainsSubstring("load") is true.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}
int LogCapture::CountLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace tw
