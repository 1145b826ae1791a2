#include "engine/time/LocalTime.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tw::LocalTime {
namespace {

// Rounds toward negative infinity, so half a second before the epoch falls in second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Historical zones (local mean time before 1900) have offsets with seconds; the round-trip text
// only carries minutes, so those are dropped toward zero.
TimeSpan WholeMinutes(long gmtoffSeconds) {
    return TimeSpan((gmtoffSeconds / 60) * TimeSpan::TicksPerMinute);
}

// The C library's zone is process-wide, so what it was last loaded from is too. tzset copies
// the zone's name and stats its file on every call (allocations and system calls in every frame
// that reads the clock), so it is called only when TZ, or the zone file it falls back to, has
// changed. The file is looked at no more than once a second.
struct LoadedZone {
    bool loaded = false;
    bool tzSet = false;
    char tz[256] = {};
    ino_t fileInode = 0;
    timespec fileTime{};
    int64_t lastFileLookSeconds = -1;
};
LoadedZone gZone;

constexpr const char* kZoneFile = "/etc/localtime";

bool FileChanged(LoadedZone& z) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    if (z.lastFileLookSeconds == now.tv_sec) return false;
    z.lastFileLookSeconds = now.tv_sec;
    struct stat st {};
    if (stat(kZoneFile, &st) != 0) st = {};
    const bool changed = st.st_ino != z.fileInode || st.st_mtim.tv_sec != z.fileTime.tv_sec ||
                         st.st_mtim.tv_nsec != z.fileTime.tv_nsec;
    z.fileInode = st.st_ino;
    z.fileTime = st.st_mtim;
    return changed;
}

void LoadZoneIfChanged() {
    LoadedZone& z = gZone;
    const char* tz = std::getenv("TZ");
    const bool tzSet = tz != nullptr;
    bool changed = !z.loaded || tzSet != z.tzSet || (tzSet && std::strcmp(tz, z.tz) != 0);
    if (!tzSet && FileChanged(z)) changed = true;
    if (!changed) return;
    z.loaded = true;
    z.tzSet = tzSet;
    if (tzSet) {
        std::strncpy(z.tz, tz, sizeof z.tz - 1);
        z.tz[sizeof z.tz - 1] = '\0';
    }
    tzset();
}

// The zone's offset from UTC at the instant, in seconds; none where the C library cannot say.
std::optional<long> OffsetAt(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
    return tm.tm_gmtoff;
}

}  // namespace

std::optional<DateTime> FromUtcTicks(int64_t utcTicks) {
    LoadZoneIfChanged();
    const int64_t unixTicks = utcTicks - UnixEpochTicks;
    const int64_t seconds = FloorDiv(unixTicks, TimeSpan::TicksPerSecond);
    const std::optional<long> offset = OffsetAt(seconds);
    if (!offset) return std::nullopt;
    return DateTime::FromUtcTicks(utcTicks, WholeMinutes(*offset));
}

std::optional<DateTime> ToLocal(const DateTime& t) {
    return FromUtcTicks(t.UtcTicks());
}

std::optional<DateTime> FromWallClock(int year, int month, int day, int hour, int minute,
                                      int second, int64_t fractionTicks) {
    const std::optional<DateTime> asUtc =
        DateTime::FromParts(year, month, day, hour, minute, second, fractionTicks, TimeSpan());
    if (!asUtc) return std::nullopt;
    LoadZoneIfChanged();
    // The reading's seconds as if it were UTC; the instant is that minus the offset in force
    // then, which depends on the instant: guess with the offset at the reading taken as UTC,
    // then correct once with the offset at the guess.
    const int64_t wall = FloorDiv(asUtc->UtcTicks() - UnixEpochTicks, TimeSpan::TicksPerSecond);
    const std::optional<long> guess = OffsetAt(wall);
    if (!guess) return std::nullopt;
    const std::optional<long> corrected = OffsetAt(wall - *guess);
    if (!corrected) return std::nullopt;
    int64_t instant = wall - *corrected;
    const std::optional<long> check = OffsetAt(instant);
    if (!check) return std::nullopt;
    // A reading inside a spring-forward gap exists under neither offset; like mktime, move it
    // forward by the gap: read it with the offset from before the change (the smaller one).
    if (*check != *corrected) instant = wall - (*guess < *corrected ? *guess : *corrected);
    return FromUtcTicks(instant * TimeSpan::TicksPerSecond + UnixEpochTicks + fractionTicks);
}

std::optional<DateTime> StartOfDay(const DateTime& t) {
    return FromWallClock(t.Year(), t.Month(), t.Day(), 0, 0, 0, 0);
}

std::optional<DateTime> NextMidnight(const DateTime& t) {
    // Steps the calendar date rather than the instant, so a 23 or 25 hour day still ends at
    // midnight.
    const std::optional<DateTime> nextDay =
        t.Date().TryAdd(TimeSpan::FromTicks(TimeSpan::TicksPerDay));
    if (!nextDay) return std::nullopt;
    return FromWallClock(nextDay->Year(), nextDay->Month(), nextDay->Day(), 0, 0, 0, 0);
}

}  // namespace tw::LocalTime
