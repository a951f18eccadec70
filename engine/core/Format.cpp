// Format: exact decimal rounding on glibc's correctly rounded printf, then .NET layout rules.
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// printf with a buffer large enough for any double at any of our precisions.
std::string Print(const char* fmt, int precision, double v) {
    // The first call writes nothing and returns the length the text needs; the second fills a
    // buffer of that length plus one for the terminator, which the returned string leaves out.
    int n = std::snprintf(nullptr, 0, fmt, precision, v);
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), fmt, precision, v);
    return std::string(buf.data(), static_cast<size_t>(n));
}

// Whether the exact decimal expansion of av (>= 0) has a digit >= 5 at `pos`, the first dropped
// digit of a "%.*f" print. printf rounds its last digit, so the guard digits after `pos` tell the
// truth unless a carry ran through all of them (all '0'); then the exact expansion decides (a
// double has at most 1074 decimals).
bool RoundsUp(const std::string& printed, size_t pos, double av) {
    // The digit at pos is in doubt when it is a '5' followed by nothing but zeros: it may be an
    // exact half, or a 4 followed by nines that printf carried up. Any other digit decides at
    // once, since a carry that went past pos has already raised the kept digits.
    bool guardsZero = printed.find_first_not_of('0', pos + 1) == std::string::npos;
    if (printed[pos] != '5' || !guardsZero) return printed[pos] >= '5';
    // 1100 decimals exceed the 1074 a double can have, so this print is exact and carries nothing.
    return Print("%.*f", 1100, av)[pos] >= '5';
}

// Adds one unit to the last digit of a digit string; returns true when it carried out ("99" -> "00").
bool Increment(std::string& digits) {
    // Walks from the last digit to the first: "129" turns its 9 into 0, raises the 2 and stops at
    // "130".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    // An empty string also ends here, which FixedDigits relies on: with no decimals the fraction
    // is empty and the unit has to pass on to the integer part.
    return true;
}

// Number of digits printed beyond the kept ones, from which RoundsUp and SignificantDigits read
// the rounding direction.
constexpr int kGuard = 40;

// Whether av (>= 0, finite) lies exactly halfway between two neighbours at `decimals` places: then
// av x 2 x 10^decimals is an odd integer, which for av = odd m x 2^e means e == -(decimals + 1).
bool IsTie(double av, int decimals) {
    // Zero has no odd factor, so the shifting loop below would never end on it.
    if (av == 0) return false;
    int e = 0;
    double m = std::frexp(av, &e);  // av = m x 2^e, 0.5 <= m < 1
    // A double has at most 53 significant bits, so m x 2^53 is a whole number and the cast loses
    // nothing.
    auto bits = static_cast<uint64_t>(std::ldexp(m, 53));
    e -= 53;
    // Moves factors of two from bits into e until bits is odd. For 0.125 that leaves 1 x 2^-3, so
    // e is -3 and 0.125 is a tie at 2 decimals; 2.5 leaves 5 x 2^-1, a tie at 0 decimals.
    while ((bits & 1) == 0) {
        bits >>= 1;
        ++e;
    }
    return e == -(decimals + 1);
}

// Digits of av (>= 0, finite) rounded to `decimals`: integer part and fraction part. Halves round away
// from zero. Away from a tie, nearest rounding of the exact value (to_chars) is that result already; a
// tie has exactly one more decimal, a 5, so it prints exactly at that length and rounds up from there.
void FixedDigits(double av, int decimals, std::string& intPart, std::string& frac) {
    // The tie has to be known before printing, because to_chars on its own settles an exact half
    // by rounding to even: 0.125 at 2 decimals would give 0.12.
    const bool tie = IsTie(av, decimals);
    char buf[400];  // 309 integer digits, the point and at most 51 decimals
    auto r = std::to_chars(buf, buf + sizeof buf, av, std::chars_format::fixed, decimals + (tie ? 1 : 0));
    if (r.ec == std::errc()) {
        std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
        size_t dot = s.find('.');
        intPart.assign(s.substr(0, dot));
        frac.assign(dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1));
        if (tie) {
            // 0.125 at 2 decimals was printed as "0.125"; dropping the 5 leaves "12", which the
            // next step raises to "13".
            frac.pop_back();  // the 5
            // The integer part is raised only when the fraction carried out. 9.5 at 0 decimals has
            // fraction "", which carries, then "9" becomes "0" and carries too, and the inserted
            // '1' makes "10".
            if (Increment(frac) && Increment(intPart)) intPart.insert(intPart.begin(), '1');
        }
        return;
    }
    // Reached when to_chars reports an error. It prints guard digits after the wanted decimals and
    // cuts them off by hand, so RoundsUp has to decide the last digit.
    std::string s = Print("%.*f", decimals + kGuard, av);
    size_t dot = s.find('.');
    intPart = s.substr(0, dot);
    frac = s.substr(dot + 1, static_cast<size_t>(decimals));
    size_t pos = dot + 1 + static_cast<size_t>(decimals);
    bool up = RoundsUp(s, pos, av);
    if (up && Increment(frac) && Increment(intPart)) intPart.insert(intPart.begin(), '1');
}

// `digits` significant digits of av (> 0, finite) and the decimal exponent of the first digit.
void SignificantDigits(double av, int digits, std::string& mantissa, int& exponent) {
    // The %e form puts one digit before the point, so this yields `digits` + kGuard significant
    // digits, with the exponent after the 'e'.
    std::string s = Print("%.*e", digits - 1 + kGuard, av);
    size_t e = s.find('e');
    exponent = std::atoi(s.c_str() + e + 1);
    std::string all = s.substr(0, 1) + s.substr(2, e - 2);  // digits without the point
    mantissa = all.substr(0, static_cast<size_t>(digits));
    std::string guard = all.substr(static_cast<size_t>(digits));
    bool up;
    // Same doubt as in RoundsUp: a 5 followed only by zeros may be the trace of a carry, and
    // anything else decides directly.
    if (guard[0] != '5' || guard.find_first_not_of('0', 1) != std::string::npos) {
        up = guard[0] >= '5';
    } else {
        // No double has more than 767 significant digits, so 800 decimals show the value exactly.
        std::string exact = Print("%.*e", 800, av);
        size_t ee = exact.find('e');
        std::string exactAll = exact.substr(0, 1) + exact.substr(2, ee - 2);
        // The exact print can only differ from the guarded one in digits past `digits`.
        up = exactAll[static_cast<size_t>(digits)] >= '5';
    }
    // A carry out of the first digit leaves all zeros, so the mantissa becomes 1 followed by zeros
    // at the same length and the exponent grows: 9.9999999 at 7 digits goes from "9999999" with
    // exponent 0 to "1000000" with exponent 1.
    if (up && Increment(mantissa)) {
        mantissa.insert(mantissa.begin(), '1');
        mantissa.pop_back();
        ++exponent;
    }
}

// NaN has to be tested first: it compares false with 0 and would otherwise come out as "Infinity".
std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Puts a comma wherever the number of digits still to come is a multiple of three, except at the
// very start: "1234567" gets one before the 2 and one before the 5.
std::string Grouped(const std::string& intPart) {
    std::string out;
    size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += intPart[i];
    }
    return out;
}

// Each of these powers is exact in a double, so the exactness test in ScaledDigits measures the
// product and not an error in the factor.
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// The same powers as integers, for splitting a scaled value into its two parts. Both tables share
// one index and must keep the same length.
constexpr uint64_t kPow10Int[] = {1ull,
                                  10ull,
                                  100ull,
                                  1000ull,
                                  10000ull,
                                  100000ull,
                                  1000000ull,
                                  10000000ull,
                                  100000000ull,
                                  1000000000ull,
                                  10000000000ull,
                                  100000000000ull,
                                  1000000000000ull,
                                  10000000000000ull,
                                  100000000000000ull,
                                  1000000000000000ull};

// The digits without a print when av x 10^decimals is exact in a double and below 2^53 (every float
// at the few places the game shows): that product rounds half away from zero as an integer. Returns
// false otherwise.
bool ScaledDigits(double av, int decimals, std::string& intPart, std::string& frac) {
    // Decimals beyond the table go to the slow path. So do tiny values, whose rounding error in
    // the product could itself underflow to zero and pass for exact.
    if (decimals >= static_cast<int>(std::size(kPow10)) || !(av == 0 || av > 1e-290)) return false;
    const double t = av * kPow10[decimals];
    // fma computes av x 10^decimals - t with a single rounding, so a nonzero result means that t
    // was rounded. Below 2^53 the integer part and the half can both be held exactly.
    if (!(t < 9007199254740992.0) || std::fma(av, kPow10[decimals], -t) != 0) return false;
    double whole = std::floor(t);
    if (t - whole >= 0.5) whole += 1;  // both exact below 2^53
    // 1.0625 at 3 decimals scales to 1062.5 and rounds to 1063; dividing by 1000 gives "1" and
    // leaves 63 for the fraction.
    const auto n = static_cast<uint64_t>(whole);
    const uint64_t unit = kPow10Int[decimals];
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n / unit);
    intPart.assign(buf, r.ptr);
    frac.assign(static_cast<size_t>(decimals), '0');
    // Fills the fraction from its right end over the preset zeros, so a rest of 63 at 3 decimals
    // becomes "063" and keeps its leading zero.
    for (uint64_t rest = n % unit, i = static_cast<uint64_t>(decimals); i-- > 0; rest /= 10)
        frac[i] = static_cast<char>('0' + rest % 10);
    return true;
}

// Shared by F and N. It works on the magnitude, trying ScaledDigits first and falling back to
// FixedDigits when that declines, and adds sign, grouping and point afterwards.
std::string FixedText(double v, int decimals, bool group) {
    if (!std::isfinite(v)) return NonFinite(v);
    // The upper bound also keeps the longest possible text within the fixed buffer of FixedDigits.
    decimals = std::clamp(decimals, 0, 50);
    std::string intPart, frac;
    if (!ScaledDigits(std::fabs(v), decimals, intPart, frac))
        FixedDigits(std::fabs(v), decimals, intPart, frac);
    // signbit also sees the sign of -0.0, which a comparison with 0 would miss.
    std::string out = std::signbit(v) ? "-" : "";
    out += group ? Grouped(intPart) : intPart;
    if (decimals > 0) out += "." + frac;
    return out;
}

// Parses the precision after a format letter: "" -> fallback, "2" -> 2, anything else -> -1.
int Precision(std::string_view specifier, int fallback) {
    if (specifier.size() <= 1) return fallback;
    int n = 0;
    for (char c : specifier.substr(1)) {
        // Checking n before it grows caps the result at 999, so a long run of digits gives -1
        // instead of overflowing.
        if (c < '0' || c > '9' || n > 99) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// `digits` is a minimum width: 255 with 4 digits gives "00FF", while a longer number is not cut.
std::string Hex(int64_t v, int digits, bool upper) {
    char buf[32];
    std::snprintf(buf, sizeof buf, upper ? "%llX" : "%llx", static_cast<unsigned long long>(v));
    std::string s = buf;
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

// Value of one hex digit in either case, or -1, which ParseHtmlColor takes as a reason to reject
// the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The clamp comes first so that channels above 1 or below 0 still fit in two hex digits. nearbyint
// follows the current rounding mode, by default halves to even: 0.5 scales to 127.5 and gives 128.
int ToByte(float channel) {
    return static_cast<int>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string Format::F(double v, int decimals) {
    return FixedText(v, decimals, false);
}

std::string Format::N(double v, int decimals) {
    return FixedText(v, decimals, true);
}

// Seven digits hide what widening to double reveals: 0.1f becomes 0.10000000149..., which rounds
// to 0.1000000 and prints as "0.1".
std::string Format::General(float v) {
    return General(static_cast<double>(v), 7);
}

std::string Format::General(double v) {
    return General(v, 15);
}

std::string Format::General(double v, int digits) {
    if (!std::isfinite(v)) return NonFinite(v);
    // Covers -0 as well, and keeps zero away from SignificantDigits, which needs a positive value.
    if (v == 0) return "0";
    digits = std::clamp(digits, 1, 17);
    std::string m;
    int exp = 0;
    SignificantDigits(std::fabs(v), digits, m, exp);
    while (m.size() > 1 && m.back() == '0') m.pop_back();
    std::string out = v < 0 ? "-" : "";
    // The exponent is taken after rounding. With 7 digits, 1234567 has exponent 6 and stays plain,
    // 12345678 has 7 and turns scientific; 0.0001 has -4 and stays plain.
    if (exp < -4 || exp >= digits) {
        out += m.substr(0, 1);
        if (m.size() > 1) out += "." + m.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + e;
    }
    // The zeros between the point and the first digit number one less than the negated exponent:
    // 0.00012 has exponent -4 and digits "12", giving "0." + "000" + "12".
    if (exp < 0) return out + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + m;
    size_t intDigits = static_cast<size_t>(exp) + 1;
    // Trimming also removed zeros that belong to the integer part, so they are put back: 1500 is
    // "15" with exponent 3 and needs 4 digits, hence two zeros.
    if (m.size() <= intDigits) return out + m + std::string(intDigits - m.size(), '0');
    return out + m.substr(0, intDigits) + "." + m.substr(intDigits);
}

std::string Format::Int(int64_t v) {
    return std::to_string(v);
}

std::string Format::D(int64_t v, int digits) {
    // Subtracting in unsigned arithmetic gives the right magnitude for the smallest int64_t too,
    // where plain negation would overflow.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string s = std::to_string(mag);
    digits = std::clamp(digits, 0, 99);
    // The width counts digits only; the minus sign is added after the padding.
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

// Dispatches first on the stored type, then on the format letter. A letter or precision the type
// does not take is logged, and the value's default text is returned, so output still appears.
std::string Format::One(const FormatArg& arg, std::string_view specifier) {
    char kind =
        specifier.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(specifier[0])));
    auto bad = [&](const std::string& fallback) {
        Debug::LogError("Format: unsupported format \"{}\" for this argument", specifier);
        return fallback;
    };
    const auto& value = arg.value();
    // Text and bools ignore the specifier altogether, without reporting it.
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const auto* i = std::get_if<int64_t>(&value)) {
        switch (kind) {
            case '\0':
                return Int(*i);
            case 'D': {
                int p = Precision(specifier, 0);
                return p < 0 ? bad(Int(*i)) : D(*i, p);
            }
            case 'G':
                return Int(*i);
            case 'F': {
                int p = Precision(specifier, 2);
                return p < 0 ? bad(Int(*i)) : F(static_cast<double>(*i), p);
            }
            case 'N': {
                int p = Precision(specifier, 2);
                return p < 0 ? bad(Int(*i)) : N(static_cast<double>(*i), p);
            }
            case 'X': {
                int p = Precision(specifier, 0);
                // `kind` was upper-cased, so the specifier itself is read again to tell "X" from
                // "x".
                return p < 0 ? bad(Int(*i)) : Hex(*i, p, specifier[0] == 'X');
            }
            default:
                return bad(Int(*i));
        }
    }
    // The integer, text and bool cases have all returned by now, which leaves float or double.
    bool isFloat = std::holds_alternative<float>(value);
    double d = isFloat ? static_cast<double>(std::get<float>(value)) : std::get<double>(value);
    // A float gets its default text from its own 7-digit overload; this text also serves as the
    // fallback for a bad specifier.
    std::string general = isFloat ? General(std::get<float>(value)) : General(d);
    switch (kind) {
        case '\0':
            return general;
        case 'G': {
            int p = Precision(specifier, 0);
            if (p < 0) return bad(general);
            return p == 0 ? general : General(d, p);
        }
        case 'F': {
            int p = Precision(specifier, 2);
            return p < 0 ? bad(general) : F(d, p);
        }
        case 'N': {
            int p = Precision(specifier, 2);
            return p < 0 ? bad(general) : N(d, p);
        }
        default:
            return bad(general);
    }
}

std::string Format::ApplyArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    bool reported = false;
    // Logs the first fault of a call and stays silent about later ones, so a badly broken pattern
    // gives one message.
    auto fault = [&](std::string_view what) {
        if (!reported) Debug::LogError("Format: {} in \"{}\"", what, pattern);
        reported = true;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // "}}" skips its second brace and yields one; a lone brace is reported but still copied.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}')
                ++i;
            else
                fault("unmatched '}'");
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            fault("unclosed '{'");
            out += pattern.substr(i);
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view specifier;
        // The specifier is split off before the comma is looked for, so a comma inside it is not
        // taken for an alignment.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            specifier = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        bool ok = true;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string a(item.substr(comma + 1));
            char* end = nullptr;
            long parsed = std::strtol(a.c_str(), &end, 10);
            // strtol has to consume the whole text, which also rejects "{0,}" and "{0,5x}". The
            // bound keeps the padding below 1000 characters.
            ok = !a.empty() && *end == '\0' && std::labs(parsed) < 1000;
            align = static_cast<int>(parsed);
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        size_t index = 0;
        // At most five digits, so the index cannot overflow while it is built up.
        ok = ok && !item.empty() && item.size() < 6;
        for (char d : item) {
            if (d < '0' || d > '9')
                ok = false;
            else
                index = index * 10 + static_cast<size_t>(d - '0');
        }
        // A well-formed index past the last argument and a malformed item are reported
        // differently, but both copy the placeholder with its braces and go on after it.
        if (!ok || index >= args.size()) {
            fault(ok ? "missing argument" : "bad placeholder");
            out += pattern.substr(i, close - i + 1);
            i = close;
            continue;
        }
        std::string text = One(args[index], specifier);
        size_t width = static_cast<size_t>(std::abs(align));
        // A positive alignment pads on the left, a negative one on the right: 42 in "{0,5}" gets
        // three spaces before it, in "{0,-5}" three after. Longer text is kept whole.
        if (text.size() < width) {
            std::string pad(width - text.size(), ' ');
            text = align > 0 ? pad + text : text + pad;
        }
        out += text;
        i = close;
    }
    return out;
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int values[8];
    for (size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(text[i]);
        if (values[i] < 0) return std::nullopt;
    }
    // Alpha starts at 1 and stays there when the text has only three channels.
    float ch[4] = {1, 1, 1, 1};
    size_t channels = n <= 4 ? n : n / 2;
    for (size_t c = 0; c < channels; ++c) {
        // Multiplying by 17 repeats a single digit: C is 12, and 12 x 17 = 204 = 0xCC. With two
        // digits, "FA" is 15 x 16 + 10 = 250.
        int byte = n <= 4 ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
        ch[c] = static_cast<float>(byte) / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

std::string ToHtmlRGB(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
    return buf;
}

std::string ToHtmlRGBA(Color c) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    return buf;
}

}  // namespace engine
