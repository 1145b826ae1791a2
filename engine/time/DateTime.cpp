/*
 * Does calendar arithmetic on a count of wall-clock ticks. FromParts checks the parts and adds
 * them up, FromTicks checks the total and the offset, and Parse and FromUtcTicks end in the same
 * checks. The other way, ToCivil splits the ticks back into year, month and day for the getters
 * and Format. The day algorithms start their year in March, so a leap day falls at its end.
 */
#include "engine/time/DateTime.h"

namespace tw {
namespace {

// Days from 0001-01-01 to 1970-01-01; the civil algorithms below count from 1970.
constexpr int64_t kDaysTo1970 = 719'162;

// Howard Hinnant's days_from_civil / civil_from_days for the proleptic Gregorian calendar.
int64_t DaysFrom1970(int64_t y, int m, int d) {
    // January and February count as the end of the year before: 1970-01-01 is handled as part of
    // 1969.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down: -1 gives era
    // -1, and yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March: 0 for 1 March itself, (153 * 10 + 2) / 5 = 306 for 1 January.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146'097 + doe - 719'468;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads count decimal digits at text[pos]; false when any of them is not a digit.
bool ReadDigits(std::string_view text, size_t pos, int count, int64_t& out) {
    // The caller must make sure the text is long enough, as Parse does with its length check. out
    // is written only once every digit has been read.
    int64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// Fills from the right with leading zeros, so 7 in two places gives 07. value must not be
// negative, since its remainders would fall below '0'.
void WriteDigits(char* out, int64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// The remainder test works for negative offsets too: -90 minutes leaves 0.
bool IsValidOffset(int64_t offsetTicks) {
    return offsetTicks >= -DateTime::MaxOffsetTicks && offsetTicks <= DateTime::MaxOffsetTicks &&
           offsetTicks % TimeSpan::TicksPerMinute == 0;
}

}  // namespace

// 0001-01-01 gives -719162 + 719162 = 0. The date is not checked here.
int64_t DateTime::DaysFromCivil(int year, int month, int day) {
    return DaysFrom1970(year, month, day) + kDaysTo1970;
}

bool DateTime::IsValidDate(int year, int month, int day) {
    // The month is tested before DaysInMonth uses it as a table index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks, TimeSpan offset) {
    if (ticks < MinTicks || ticks > MaxTicks || !IsValidOffset(offset.Ticks())) return std::nullopt;
    return DateTime(ticks, offset.Ticks());
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int64_t fractionTicks, TimeSpan offset) {
    if (!IsValidDate(year, month, day)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    if (fractionTicks < 0 || fractionTicks >= TimeSpan::TicksPerSecond) return std::nullopt;
    const int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay +
                          hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                          second * TimeSpan::TicksPerSecond + fractionTicks;
    return FromTicks(ticks, offset);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, TimeSpan offset) {
    return FromParts(year, month, day, 0, 0, 0, 0, offset);
}

// utcTicks may lie up to 14 hours outside the calendar as long as the wall clock is inside: one
// hour before tick 0, shown at +01:00, is tick 0.
std::optional<DateTime> DateTime::FromUtcTicks(int64_t utcTicks, TimeSpan offset) {
    if (!IsValidOffset(offset.Ticks())) return std::nullopt;
    // Guard the addition itself: utcTicks comes from arithmetic on OS clock values.
    if (utcTicks < MinTicks - MaxOffsetTicks || utcTicks > MaxTicks + MaxOffsetTicks) {
        return std::nullopt;
    }
    return FromTicks(utcTicks + offset.Ticks(), offset);
}

DateTime::Civil DateTime::ToCivil() const {
    // The net shift is 306 days, so z counts from 0000-03-01.
    int64_t z = ticks_ / TimeSpan::TicksPerDay - kDaysTo1970 + 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    // Takes out the leap days before dividing by 365. The last term is for the final day of an
    // era: without it doe 146096 would give year 400 instead of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFrom1970: doy 306 gives mp 10, which becomes 1 January of
    // the next year.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DateTime::Year() const {
    return ToCivil().year;
}
int DateTime::Month() const {
    return ToCivil().month;
}
int DateTime::Day() const {
    return ToCivil().day;
}

int DateTime::DayOfYear() const {
    const int year = Year();
    return static_cast<int>(ticks_ / TimeSpan::TicksPerDay - DaysFromCivil(year, 1, 1)) + 1;
}

std::optional<DateTime> DateTime::TryAdd(TimeSpan span) const {
    const int64_t s = span.Ticks();
    // Both operands are bounded, but span is arbitrary: check before adding.
    if (s > 0 && ticks_ > MaxTicks - s) return std::nullopt;
    // MinTicks - s would overflow for the lowest int64_t; this difference cannot.
    if (s < 0 && s < MinTicks - ticks_) return std::nullopt;
    return DateTime(ticks_ + s, offsetTicks_);
}

DateTime DateTime::Add(TimeSpan span) const {
    if (std::optional<DateTime> r = TryAdd(span)) return *r;
    // A zero span never fails, so the sign tells which end was passed.
    return DateTime(span.Ticks() > 0 ? MaxTicks : MinTicks, offsetTicks_);
}

std::optional<DateTime> DateTime::ToOffset(TimeSpan offset) const {
    return FromUtcTicks(UtcTicks(), offset);
}

std::string DateTime::Format() const {
    const Civil c = ToCivil();
    const TimeSpan t = TimeOfDay();
    std::string s(RoundTripLength, '\0');
    char* p = s.data();
    WriteDigits(p, c.year, 4);
    p[4] = '-';
    WriteDigits(p + 5, c.month, 2);
    p[7] = '-';
    WriteDigits(p + 8, c.day, 2);
    p[10] = 'T';
    WriteDigits(p + 11, Hour(), 2);
    p[13] = ':';
    WriteDigits(p + 14, t.Minutes(), 2);
    p[16] = ':';
    WriteDigits(p + 17, t.Seconds(), 2);
    p[19] = '.';
    WriteDigits(p + 20, FractionTicks(), 7);
    const int64_t offsetMinutes = offsetTicks_ / TimeSpan::TicksPerMinute;
    // The sign is written apart from the digits, since -00:30 would lose it with an hour part of
    // 0.
    const int64_t absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    p[27] = offsetMinutes < 0 ? '-' : '+';
    WriteDigits(p + 28, absMinutes / 60, 2);
    p[30] = ':';
    WriteDigits(p + 31, absMinutes % 60, 2);
    return s;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    if (text.size() != static_cast<size_t>(RoundTripLength)) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.' || text[30] != ':') {
        return std::nullopt;
    }
    const char sign = text[27];
    if (sign != '+' && sign != '-') return std::nullopt;

    int64_t year, month, day, hour, minute, second, fraction, offsetHours, offsetMinutes;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) ||
        !ReadDigits(text, 8, 2, day) || !ReadDigits(text, 11, 2, hour) ||
        !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
        !ReadDigits(text, 20, 7, fraction) || !ReadDigits(text, 28, 2, offsetHours) ||
        !ReadDigits(text, 31, 2, offsetMinutes)) {
        return std::nullopt;
    }
    // FromParts sees only the summed offset, so +01:60 would otherwise pass as +02:00.
    if (offsetMinutes > 59) return std::nullopt;
    int64_t offset = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
    if (sign == '-') {
        if (offset == 0) return std::nullopt;
        offset = -offset;
    }
    // FromParts refuses what has proper digits but is out of range, such as month 13 or an offset
    // of +15:00.
    return FromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                     static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second),
                     fraction, TimeSpan(offset));
}

}  // namespace tw
