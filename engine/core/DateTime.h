// DateTime and TimeSpan: UTC instants as 100 ns ticks since 0001-01-01 00:00:00.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed duration in ticks (1 tick = 100 ns).
class TimeSpan {
  public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Seconds are rounded to the nearest tick.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    // Whole components, truncated toward zero like .NET (Days may exceed a month; Hours in 0..23).
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    int64_t ticks_ = 0;
};

// A UTC instant between 0001-01-01 00:00:00 (MinValue) and 9999-12-31 23:59:59.9999999 (MaxValue).
// Arithmetic that would leave that range clamps to the nearest end and logs a warning.
class DateTime {
  public:
    constexpr DateTime() = default;  // MinValue
    // An invalid date or time (month 13, 30 February, hour 24 ...) logs an error and gives MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static constexpr DateTime MinValue() { return DateTime(Raw{0}); }
    static constexpr DateTime MaxValue() { return DateTime(Raw{kMaxTicks}); }
    // Ticks outside [MinValue, MaxValue] are clamped (with a warning).
    static DateTime FromTicks(int64_t ticks);
    static DateTime UtcNow();
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
    // Midnight of the same day.
    DateTime Date() const { return DateTime(Raw{ticks_ - ticks_ % TimeSpan::kTicksPerDay}); }

    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    DateTime Add(TimeSpan span) const;

    TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // Custom format with the tokens yyyy MM dd HH mm ss fff; other characters are copied.
    // ToString("yyyyMMddHHmmss") -> "20261225205303".
    std::string ToString(std::string_view format) const;
    // Log form: "2026-12-25T20:53:03Z".
    std::string ToString() const { return ToString("yyyy-MM-ddTHH:mm:ssZ"); }
    // Exact parse of a text written with `format` (same tokens, every field fixed width, literals must
    // match). Returns nullopt for any mismatch or an invalid date.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);
    // ParseExact(text, "yyyyMMddHHmmss").
    static std::optional<DateTime> ParseCompact(std::string_view text) {
        return ParseExact(text, "yyyyMMddHHmmss");
    }

  private:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
    struct Raw {
        int64_t ticks;
    };
    constexpr explicit DateTime(Raw r) : ticks_(r.ticks) {}

    int64_t ticks_ = 0;
};

}  // namespace engine
