// DateTime: civil calendar conversion (proleptic Gregorian), formatting and exact parsing.
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Days since 0001-01-01 of a civil date (H. Hinnant's days_from_civil, shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that the leap day falls at the very end; January and
    // February belong to the year before. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy
    // 306 and doe 135080, and the result is 719162.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * n + 2) / 5 is the number of days before the n-th month after March: 31 for April (n =
    // 1), 61 for May (n = 2).
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162: days 0001-01-01..1970-01-01
}

struct Civil {
    int year;
    unsigned month, day;
};

// The inverse of DaysFromCivil; the two must use the same offsets. Day 0 becomes z = 306, which
// gives yoe 0, doy 306, mp 10, then day 1 and month 1. Adding the year back for January gives
// 0001-01-01.
Civil CivilFromDays(int64_t days) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days, so that the division by 365 does not run ahead. On doe
    // 1460, the last day of the fourth year, the plain division would give 4, while (1460 - 1) /
    // 365 gives 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

// Pads on the left and never cuts: 5 at width 2 gives "05", while a value longer than the width is
// written whole.
void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Width of the token starting at format[i], or 0 when none starts there.
int TokenWidth(std::string_view format, size_t i) {
    // Case matters: MM is the month and mm the minute. A shorter run, such as a single M, is no
    // token and counts as literal text.
    static constexpr std::string_view kTokens[] = {"yyyy", "fff", "MM", "dd", "HH", "mm", "ss"};
    for (std::string_view t : kTokens) {
        if (format.substr(i, t.size()) == t) return static_cast<int>(t.size());
    }
    return 0;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    double ticks = std::round(seconds * kTicksPerSecond);
    // Written as a negated test so that NaN is caught as well. The limit lies just below 2^63,
    // which keeps the cast to int64_t defined.
    if (!(std::fabs(ticks) < 9.2e18)) {
        Debug::LogWarning("TimeSpan.FromSeconds: {} s is out of range", seconds);
        // One above the minimum, so that the value can still be negated, as DateTime::Add does.
        // NaN ends up at the maximum.
        return TimeSpan(seconds < 0 ? INT64_MIN + 1 : INT64_MAX);
    }
    return TimeSpan(static_cast<int64_t>(ticks));
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 has
    // not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValid(year, month, day, hour, minute, second)) {
        Debug::LogError("DateTime: invalid date {:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour,
                        minute, second);
        // The object still exists after a bad date, with ticks_ left at its initial value. Callers
        // that need to know must ask IsValid first.
        return;
    }
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond;
}

DateTime DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) {
        Debug::LogWarning("DateTime: ticks {} out of range, clamped", ticks);
        ticks = ticks < 0 ? 0 : kMaxTicks;
    }
    return DateTime(Raw{ticks});
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    // The 719162 days from 0001-01-01 to 1970-01-01, times 864,000,000,000 ticks a day. A tick is
    // 100 ns, hence the division by 100 below.
    constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
    int64_t sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return FromTicks(kUnixEpochTicks + sinceEpoch);
}

int DateTime::Year() const {
    // The division drops the time of day and leaves whole days since 0001-01-01. Nothing is
    // cached, so each of these getters repeats the calendar conversion.
    return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).year;
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).day);
}

DateTime DateTime::Add(TimeSpan span) const {
    int64_t d = span.Ticks();
    // Compare before adding so that huge spans cannot overflow.
    if (d > 0 && d > kMaxTicks - ticks_) return FromTicks(kMaxTicks + 1);
    // A value just outside the range is passed on purpose: FromTicks logs it and clamps it, here
    // to 0 and above to kMaxTicks.
    if (d < 0 && -d > ticks_) return FromTicks(-1);
    return DateTime(Raw{ticks_ + d});
}

std::string DateTime::ToString(std::string_view format) const {
    Civil c = CivilFromDays(ticks_ / TimeSpan::kTicksPerDay);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        int w = TokenWidth(format, i);
        if (w == 0) {
            out += format[i++];
            continue;
        }
        int value = 0;
        // The first letter is enough to choose the field, because no two tokens start with the
        // same one; a new token has to keep that true.
        switch (format[i]) {
            case 'y':
                value = c.year;
                break;
            case 'M':
                value = static_cast<int>(c.month);
                break;
            case 'd':
                value = static_cast<int>(c.day);
                break;
            case 'H':
                value = Hour();
                break;
            case 'm':
                value = Minute();
                break;
            case 's':
                value = Second();
                break;
            case 'f':
                value = Millisecond();
                break;
        }
        AppendPadded(out, value, w);
        i += w;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    // Fields the format does not mention keep these values, so a format with only a time gives
    // that time on 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0;
    size_t pos = 0;
    for (size_t i = 0; i < format.size();) {
        int w = TokenWidth(format, i);
        if (w == 0) {
            if (pos >= text.size() || text[pos] != format[i]) return std::nullopt;
            ++pos, ++i;
            continue;
        }
        // A token takes exactly its width in digits. With "yyyy-MM-dd", the text "2024-3-05" fails
        // because MM reads "3-".
        if (pos + w > text.size()) return std::nullopt;
        int value = 0;
        for (int k = 0; k < w; ++k) {
            char ch = text[pos + k];
            if (ch < '0' || ch > '9') return std::nullopt;
            value = value * 10 + (ch - '0');
        }
        switch (format[i]) {
            case 'y':
                year = value;
                break;
            case 'M':
                month = value;
                break;
            case 'd':
                day = value;
                break;
            case 'H':
                hour = value;
                break;
            case 'm':
                minute = value;
                break;
            case 's':
                second = value;
                break;
            case 'f':
                milli = value;
                break;
        }
        pos += w;
        i += w;
    }
    // Text left over after the format is an error too. Checking the fields here refuses a bad date
    // quietly, where the constructor would log an error; milli needs no check, as three digits
    // cannot exceed 999.
    if (pos != text.size() || !IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second)
        .Add(TimeSpan(milli * TimeSpan::kTicksPerMillisecond));
}

}  // namespace engine
