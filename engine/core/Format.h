// Format: numbers and composite "{0}" texts as an invariant-culture .NET program prints them; hex colours.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

// One argument of Format::Apply: an integer, float, double, text or bool (kept with its own type
// because a float and a double print differently).
class FormatArg {
  public:
    using Value = std::variant<int64_t, float, double, std::string, bool>;

    template <class T>
    requires std::is_integral_v<T> FormatArg(T v) {  // NOLINT: implicit on purpose, Apply takes plain values
        if constexpr (std::is_same_v<T, bool>) {
            value_ = v;
        } else {
            value_ = static_cast<int64_t>(v);
        }
    }
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}

    const Value& value() const { return value_; }

  private:
    Value value_;
};

// Static helpers. Rounding of F and N is half away from zero on the exact value of the double
// (2.5 -> "3", 0.125 "F2" -> "0.13", 1.005 "F2" -> "1.00" because 1.005 is stored as 1.00499...).
// A negative value keeps its sign even when it rounds to zero ("-0.0"), as .NET Core does.
// NaN and infinities print "NaN", "Infinity", "-Infinity".
class Format {
  public:
    // Fixed point: F(3.14159, 2) -> "3.14", F(2.5, 0) -> "3". decimals is clamped to [0, 50].
    static std::string F(double v, int decimals);
    // Fixed point with "," group separators: N(1234.5, 1) -> "1,234.5", N(-1234.5, 1) -> "-1,234.5".
    static std::string N(double v, int decimals);
    // Shortest general form with at most 7 significant digits (a float's default text):
    // 0.15f * 100 -> "15", 12.5f -> "12.5", 1e-5f -> "1E-05", 12345678f -> "1.234568E+07". -0 prints "0".
    static std::string General(float v);
    // The same with 15 significant digits for doubles.
    static std::string General(double v);
    // General form with `digits` significant digits (1..17); the rules of General above.
    static std::string General(double v, int digits);
    static std::string Int(int v) { return Int(static_cast<int64_t>(v)); }
    static std::string Int(int64_t v);
    // Zero-padded integer ("D2": D(5, 2) -> "05", D(-5, 2) -> "-05").
    static std::string D(int64_t v, int digits);

    // Composite format: "{index[,alignment][:format]}", "{{" and "}}" for braces.
    // Formats: D[n] (integers), F[n], N[n] (default 2 decimals), G[n], X[n]/x[n] (integers).
    // Without a format, ints print in decimal, floats/doubles in General form, bools "True"/"False".
    // A malformed pattern or a missing argument logs an error; the faulty part is copied as written.
    template <class... A>
    static std::string Apply(std::string_view pattern, const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return ApplyArgs(pattern, {});
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return ApplyArgs(pattern, std::span<const FormatArg>(list));
        }
    }
    static std::string ApplyArgs(std::string_view pattern, std::span<const FormatArg> args);
    // One argument with one format string ("F1", "D2", "" ...), as inside a placeholder.
    static std::string One(const FormatArg& arg, std::string_view format);
};

// "FAB037", "#FAB037", "#FAB037CC" (alpha last), "#FFF" / "#FFFC" (one digit per channel).
// Returns nullopt for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);
// Upper-case hex without '#': "FAB037" / "FAB037CC"; channels are clamped to [0, 1] and rounded.
std::string ToHtmlRGB(Color c);
std::string ToHtmlRGBA(Color c);

}  // namespace engine
