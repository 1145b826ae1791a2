/*
 * Holds a duration as one signed 64-bit tick count, from which the parts and totals are derived by
 * division. The factories taking a double go through FromUnits, which rounds and clamps. The
 * integer constructors and the operators do plain 64-bit arithmetic, so their callers must stay
 * within range.
 */
#pragma once
#include <compare>
#include <cstdint>

namespace tw {

// A signed length of time in 100 ns ticks. The parts (Days, Hours, ...) are the components of
// the span, truncated toward zero, so a negative span has negative parts.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMicrosecond = 10;
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // The tick constants are 64-bit, so the int arguments are widened before multiplying.
    // Arguments need not be in clock range and simply add up: (1, 90, 0) is two and a half hours.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                 seconds * TicksPerSecond) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick.
    static constexpr TimeSpan FromSeconds(double seconds) {
        return FromUnits(seconds, TicksPerSecond);
    }
    static constexpr TimeSpan FromMilliseconds(double ms) {
        return FromUnits(ms, TicksPerMillisecond);
    }
    static constexpr TimeSpan FromMinutes(double minutes) {
        return FromUnits(minutes, TicksPerMinute);
    }
    static constexpr TimeSpan FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
    static constexpr TimeSpan FromDays(double days) { return FromUnits(days, TicksPerDay); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Days is the whole count, while the smaller parts are remainders: 90,061 seconds reads as 1
    // day, 1 hour, 1 minute and 1 second.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
    }

    // The totals give the entire span in one unit, fraction included: for 90 minutes TotalHours is
    // 1.5 where Hours is 1.
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const {
        return static_cast<double>(ticks_) / TicksPerMillisecond;
    }

    // INT64_MIN has no positive counterpart, so this and the unary minus need a tick count above
    // it.
    constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks_ += o.ticks_;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o) {
        ticks_ -= o.ticks_;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Saturates instead of overflowing (a float-to-integer overflow is undefined); the result is
    // never INT64_MIN, so it can always be negated.
    static constexpr TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
        // Slightly below the int64_t maximum of about 9.22e18, so both the limit and its negative
        // convert exactly.
        constexpr double kLimit = 9.2e18;
        const double t = value * static_cast<double>(ticksPerUnit);
        // The negated test catches NaN too, since NaN fails every comparison; t != t then picks it
        // out and makes it zero.
        if (!(t > -kLimit)) return TimeSpan(t != t ? 0 : -static_cast<int64_t>(kLimit));
        if (t >= kLimit) return TimeSpan(static_cast<int64_t>(kLimit));
        // The cast truncates toward zero, so half a tick is first added away from zero: 2.5
        // becomes 3 and -2.5 becomes -3.
        return TimeSpan(static_cast<int64_t>(t < 0 ? t - 0.5 : t + 0.5));
    }

    int64_t ticks_ = 0;
};

}  // namespace tw
