#pragma once
#include <cstdint>
#include <optional>

#include "engine/time/DateTime.h"

namespace tw {

// Conversions between instants and the device's local wall clock, through the OS time zone
// (the TZ variable is honoured), so offsets and daylight-saving changes are the OS's own.
// Main thread only: the C library's zone state is process-wide.
namespace LocalTime {

// 100 ns ticks from 0001-01-01 to the Unix epoch.
constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

// The instant (ticks since 0001-01-01 UTC) as local time with the offset in force then.
std::optional<DateTime> FromUtcTicks(int64_t utcTicks);
// The same instant as t, shown in the local zone.
std::optional<DateTime> ToLocal(const DateTime& t);
// A local wall-clock reading. A time inside a spring-forward gap does not exist; the OS moves it
// forward by the gap (02:30 becomes 03:30). A repeated time in the autumn takes the OS's choice.
std::optional<DateTime> FromWallClock(int year, int month, int day, int hour, int minute,
                                      int second, int64_t fractionTicks);
// Local midnight at the start of t's calendar day (t's wall date), with the offset of that moment.
std::optional<DateTime> StartOfDay(const DateTime& t);
// Local midnight at the start of the calendar day after t's.
std::optional<DateTime> NextMidnight(const DateTime& t);

}  // namespace LocalTime
}  // namespace tw
