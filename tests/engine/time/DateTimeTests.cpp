/*
 * Checks tick-based date-times and time spans: text and raw values must survive a round trip, and
 * calendar parts, comparison and arithmetic must hold up to both ends of the range, years 1 to
 * 9999. A value pairs local wall-clock ticks with an offset, while equality, order and differences
 * go by the UTC instant. Many cases build their input with P and compare formatted text, so a
 * break in parsing or formatting also shows in tests of other features.
 */
#include "engine/time/DateTime.h"
#include "tests/engine/time/DateTimeTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tw {
namespace {

TEST(DateTimeRoundTrip, FormattingAParsedTextGivesItBack) {
    // The range limits the local reading, not the UTC instant: 0001-01-01T00:00 at +14:00 is valid
    // although its instant lies 14 hours before year one, and the last tick of 9999 at -12:00 is
    // valid although its instant lies past the end.
    const char* texts[] = {
        "2026-03-08T14:05:09.1234567-12:00", "2026-03-08T14:05:09.1234567-08:00",
        "2026-03-08T14:05:09.1234567-03:30", "2026-03-08T14:05:09.1234567+00:00",
        "2026-03-08T14:05:09.1234567+05:45", "2026-03-08T14:05:09.1234567+14:00",
        "2026-01-01T02:00:00.0000001+08:00",  // UTC instant in the previous day and year
        "0001-01-01T00:00:00.0000000+00:00", "0001-01-01T00:00:00.0000000+14:00",
        "9999-12-31T23:59:59.9999999+00:00", "9999-12-31T23:59:59.9999999-12:00",
        "2024-02-29T23:59:59.0000000+01:00", "2000-02-29T00:00:00.5000000-00:30",
        "1970-01-01T00:00:00.0000000+00:00",
    };
    for (const char* text : texts) {
        std::optional<DateTime> d = DateTime::Parse(text);
        ASSERT_TRUE(d.has_value()) << text;
        EXPECT_EQ(d->Format(), text);
        // Through the raw value as well: nothing is lost in the ticks and offset.
        std::optional<DateTime> again = DateTime::FromTicks(d->Ticks(), d->Offset());
        ASSERT_TRUE(again.has_value()) << text;
        EXPECT_EQ(again->Format(), text);
    }
}

TEST(DateTimeRoundTrip, TicksCountFromYearOneLikeDotNet) {
    EXPECT_EQ(P("0001-01-01T00:00:00.0000000+00:00").Ticks(), 0);
    EXPECT_EQ(P("9999-12-31T23:59:59.9999999+00:00").Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(P("1970-01-01T00:00:00.0000000+00:00").Ticks(), 621'355'968'000'000'000);
    // Ticks are 100 ns units of the local reading, with the offset left out: 739,682 whole days of
    // 864,000,000,000 ticks, plus 50,709 s for 14:05:09, plus 1,234,567.
    EXPECT_EQ(P("2026-03-08T14:05:09.1234567+05:45").Ticks(), 639'085'755'091'234'567);
}

TEST(DateTimeRoundTrip, UtcInstantOfAnEarlyMorningFallsOnThePreviousYear) {
    const DateTime local = P("2026-01-01T02:00:00.0000001+08:00");
    std::optional<DateTime> utc = local.ToOffset(TimeSpan());
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(utc->Format(), "2025-12-31T18:00:00.0000001+00:00");
    EXPECT_EQ(utc->Year(), 2025);
    EXPECT_EQ(utc->DayOfYear(), 365);
    // Equality compares instants, while IsIdenticalTo still tells the two representations apart.
    // At offset zero the local ticks are the UTC ticks, hence the last check.
    EXPECT_TRUE(*utc == local);
    EXPECT_FALSE(utc->IsIdenticalTo(local));
    EXPECT_EQ(local.UtcTicks(), utc->Ticks());
}

TEST(DateTimeParse, RejectsEverythingButTheExactRoundTripForm) {
    // Many rows have the valid length of 33 characters, so a length check alone cannot reject
    // them: digits, separators and field ranges all count. A sign or a blank inside a number field
    // must fail too, though lenient number readers accept some of these.
    const char* texts[] = {
        "",
        "2026-03-08T14:05:09.123456+01:00",       // six digits
        "2026-03-08T14:05:09.12345678+01:00",     // eight digits
        "2026-03-08T14:05:09.1234567",            // no offset
        "2026-03-08T14:05:09.1234567Z",           // UTC marker instead of an offset
        "2026-03-08T14:05:09.1234567+24:00",      // offset out of range
        "2026-03-08T14:05:09.1234567+14:01",      //
        "2026-03-08T14:05:09.1234567-15:00",      //
        "2026-03-08T14:05:09.1234567+01:60",      //
        "2026-03-08T14:05:09.1234567+1:00",       // one-digit offset hour
        "2026-03-08T14:05:09.1234567+0100",       // offset without colon
        "2026-03-08T14:05:09.1234567-00:00",      // would not format back to itself
        "2026-02-30T14:05:09.1234567+01:00",      // no such day
        "2025-02-29T14:05:09.1234567+01:00",      // not a leap year
        "2100-02-29T14:05:09.1234567+01:00",      // century, not a leap year
        "2026-13-08T14:05:09.1234567+01:00",      // month 13
        "2026-00-08T14:05:09.1234567+01:00",      //
        "2026-03-00T14:05:09.1234567+01:00",      //
        "0000-03-08T14:05:09.1234567+01:00",      // year zero
        "2026-03-08T24:00:00.0000000+01:00",      // hour 24
        "2026-03-08T14:60:09.1234567+01:00",      //
        "2026-03-08T14:05:60.1234567+01:00",      // leap second
        "2026-03-08T14:05:09.+01:00",             // empty fraction
        "2026-03-08T14:05:09+01:00",              // no fraction
        "2026-03-08T14:05:09.1234567+01:00 ",     // trailing text
        "2026-03-08T14:05:09.1234567+01:00x",     //
        " 2026-03-08T14:05:09.1234567+01:00",     // leading text
        "2026-03-08t14:05:09.1234567+01:00",      // lower-case T
        "2026-03-08 14:05:09.1234567+01:00",      //
        "2026/03/08T14:05:09.1234567+01:00",      //
        "2026-03-08T14:05:09,1234567+01:00",      //
        "2026-3-08T14:05:09.12345678+01:00",      // right length, wrong fields
        "+026-03-08T14:05:09.1234567+01:00",      //
        "2026-03-08T14:05:09.12345 7+01:00",      //
        "2026-03-08T14:05:09.1234567\u22121:00",  // a Unicode minus
    };
    for (const char* text : texts) {
        // The quotes make a leading or trailing blank visible in the failure message.
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
    }
    // An embedded NUL is not the end of the text.
    const std::string withNul("2026-03-08T14:05:09.1234567+01:00\0", 34);
    // The length 34 is the 33 characters of a valid text plus the NUL; without it the string would
    // end before the NUL and parse.
    EXPECT_FALSE(DateTime::Parse(withNul).has_value());
}

TEST(DateTimeCalendar, PartsOfAParsedTime) {
    const DateTime d = P("2026-03-08T14:05:09.1234567+05:45");
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 8);
    EXPECT_EQ(d.Hour(), 14);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    // Truncated, not rounded: 1,234,567 ticks are 123.4567 ms.
    EXPECT_EQ(d.Millisecond(), 123);
    EXPECT_EQ(d.FractionTicks(), 1'234'567);
    EXPECT_EQ(d.GetDayOfWeek(), DayOfWeek::Sunday);
    // 31 days of January, 28 of February and 8 of March.
    EXPECT_EQ(d.DayOfYear(), 67);
    EXPECT_EQ(d.Offset(), TimeSpan(5, 45, 0));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(14, 5, 9) + TimeSpan(1'234'567));
    // The start of the day keeps the offset; it is local midnight, not UTC midnight.
    EXPECT_EQ(d.Date().Format(), "2026-03-08T00:00:00.0000000+05:45");
    EXPECT_EQ(P("0001-01-01T00:00:00.0000000+00:00").GetDayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(P("9999-12-31T23:59:59.9999999+00:00").GetDayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(P("2024-12-31T12:00:00.0000000+00:00").DayOfYear(), 366);
}

// The calendar against the standard library's own, over the whole range.
TEST(DateTimeCalendar, AgreesWithStdChronoFromYearOneToYear9999) {
    using namespace std::chrono;
    const sys_days first = year{1} / January / 1;
    const int64_t lastDay = DateTime::MaxTicks / TimeSpan::TicksPerDay;
    // Steps by 97 days to keep the run short, but visits each day from late 1999 into January
    // 2027. As 97 is not a multiple of 7, the sampled weekday changes from step to step.
    for (int64_t day = 0; day <= lastDay; day += (day > 730'000 && day < 740'000) ? 1 : 97) {
        const year_month_day ymd{first + days{day}};
        // The 13 hours check that the time of day is dropped: rounding to the nearest day would
        // give the next date.
        const std::optional<DateTime> d = DateTime::FromTicks(
            day * TimeSpan::TicksPerDay + 13 * TimeSpan::TicksPerHour, TimeSpan());
        ASSERT_TRUE(d.has_value());
        ASSERT_EQ(d->Year(), static_cast<int>(ymd.year())) << day;
        ASSERT_EQ(d->Month(), static_cast<int>(static_cast<unsigned>(ymd.month()))) << day;
        ASSERT_EQ(d->Day(), static_cast<int>(static_cast<unsigned>(ymd.day()))) << day;
        // c_encoding counts from Sunday as 0, so DayOfWeek must keep that numbering.
        ASSERT_EQ(static_cast<unsigned>(d->GetDayOfWeek()), weekday{sys_days{ymd}}.c_encoding());
        const sys_days jan1 = ymd.year() / January / 1;
        ASSERT_EQ(d->DayOfYear(), (sys_days{ymd} - jan1).count() + 1);
        // The way back: 0001-01-01 is day 0, so the date must return the loop's own index.
        ASSERT_EQ(DateTime::DaysFromCivil(d->Year(), d->Month(), d->Day()), day);
    }
}

TEST(DateTimeArithmetic, DifferencesAreBetweenInstants) {
    const DateTime a = P("2026-01-01T00:00:00.0000000+01:00");
    const DateTime b = P("2025-12-31T23:00:00.0000000+00:00");
    EXPECT_EQ(a - b, TimeSpan());
    EXPECT_TRUE(a == b);
    const DateTime c = P("2026-01-01T00:00:00.0000000-03:30");
    // The wall readings are equal, but in UTC c is 03:30 and a is 23:00 the evening before, 4 h 30
    // min apart.
    EXPECT_EQ(c - a, TimeSpan(4, 30, 0));
    EXPECT_LT(a, c);
    EXPECT_EQ((a - c).Hours(), -4);
    // Both parts of a negative span carry the sign: -4 h and -30 min, not -5 h and +30 min.
    EXPECT_EQ((a - c).Minutes(), -30);
}

TEST(DateTimeArithmetic, AddingKeepsTheOffsetAndClampsAtTheEnds) {
    const DateTime d = P("2026-12-31T23:59:59.9999999-08:00");
    EXPECT_EQ((d + TimeSpan(1)).Format(), "2027-01-01T00:00:00.0000000-08:00");
    EXPECT_EQ(d.AddDays(-365).Format(), "2025-12-31T23:59:59.9999999-08:00");
    EXPECT_EQ((d + TimeSpan(1, 0, 0) - TimeSpan(0, 0, 1)).Format(),
              "2027-01-01T00:59:58.9999999-08:00");
    const DateTime last = P("9999-12-31T23:59:59.9999999+00:00");
    // TryAdd reports leaving the range as no value, where Add stops at the nearest end.
    EXPECT_FALSE(last.TryAdd(TimeSpan(1)).has_value());
    EXPECT_EQ(last.Add(TimeSpan(1)).Ticks(), DateTime::MaxTicks);
    EXPECT_FALSE(DateTime().TryAdd(TimeSpan(-1)).has_value());
    // A billion days is 8.64e20 ticks, more than a signed 64-bit integer holds, so this must end
    // at the floor and not wrap around.
    EXPECT_EQ(DateTime().Add(TimeSpan::FromDays(-1e9)).Ticks(), 0);
}

TEST(DateTimeArithmetic, OutOfRangeValuesAreRefused) {
    EXPECT_FALSE(DateTime::FromTicks(-1, TimeSpan()).has_value());
    EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1, TimeSpan()).has_value());
    // Offsets may not pass 14 hours, and the next case shows they must be whole minutes.
    EXPECT_FALSE(DateTime::FromTicks(0, TimeSpan(14, 0, 1)).has_value());
    EXPECT_FALSE(DateTime::FromTicks(0, TimeSpan(1, 0, 30)).has_value());
    EXPECT_FALSE(DateTime::FromParts(2026, 2, 29, TimeSpan()).has_value());
    EXPECT_TRUE(DateTime::FromParts(2028, 2, 29, TimeSpan()).has_value());
    // The instant is valid, but its reading at -02:00 would be 23:00 on the day before year one
    // begins.
    EXPECT_FALSE(P("0001-01-01T01:00:00.0000000+00:00").ToOffset(TimeSpan(-2, 0, 0)).has_value());
}

TEST(TimeSpanParts, ComponentsTruncateTowardZero) {
    const TimeSpan s(1, 2, 3, 4);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_DOUBLE_EQ(s.TotalHours(), 26.0 + 3.0 / 60 + 4.0 / 3600);
    // Rounding down would give -3 here, as the span is a little below -26 hours.
    EXPECT_EQ((-s).Hours(), -2);
    EXPECT_EQ((-s).Duration(), s);
    // 0.016 has no exact binary form, yet the tick count must come out exact.
    EXPECT_EQ(TimeSpan::FromSeconds(0.016).Ticks(), 160'000);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.5), -TimeSpan(0, 0, 1) - TimeSpan::FromMilliseconds(500));
    EXPECT_EQ(TimeSpan(1, 0, 0) - TimeSpan(0, 59, 59), TimeSpan(0, 0, 1));
}

}  // namespace
}  // namespace tw
