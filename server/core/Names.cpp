// Names: UTF-8 decoding and case folding through the C library's C.UTF-8 tables.
#include "server/core/Names.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

#include "server/api/Api.h"

namespace legion::server {

namespace {

// Decodes UTF-8 strictly (no overlong forms, no surrogates, at most U+10FFFF).
bool Decode(std::string_view s, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = uint8_t(s[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // This must come before the inner loop, which reads the continuation bytes without a
        // bounds check of its own.
        if (len == 0 || i + size_t(len) > s.size()) return false;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            auto c = uint8_t(s[i + size_t(k)]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point allowed for each length, indexed by len. The bytes C0 80 decode
        // to 0, below the two-byte minimum of 0x80, and are refused as overlong.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += size_t(len);
    }
    return true;
}

// The reverse of Decode for one code point, which must already be valid. U+00E9 becomes C3 A9:
// 0xE9 >> 6 is 3, and its low six bits are 0x29.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

locale_t Utf8Locale() {
    // Created once and kept for the life of the process. It is null where the system has no
    // C.UTF-8 locale, and NameKey then folds ASCII letters only.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return loc;
}

}  // namespace

std::optional<size_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> cps;
    if (!Decode(utf8, cps)) return std::nullopt;
    return cps.size();
}

namespace {
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
}  // namespace

std::optional<std::string> WithoutControlCharacters(std::string_view utf8) {
    std::vector<char32_t> cps;
    if (!Decode(utf8, cps)) return std::nullopt;
    std::string out;
    for (char32_t c : cps) {
        // Control characters are dropped rather than refused, so a text made only of them comes
        // back as an empty string, not nullopt.
        if (!IsControl(c)) Append(out, c);
    }
    return out;
}

bool IsValidName(std::string_view utf8) {
    std::vector<char32_t> cps;
    if (!Decode(utf8, cps)) return false;
    // The limits count code points, not bytes: three two-byte letters are six bytes but count as
    // 3.
    if (cps.size() < size_t(api::kMinNameCodePoints) || cps.size() > size_t(api::kMaxNameCodePoints))
        return false;
    for (char32_t c : cps) {
        if (IsControl(c)) return false;
    }
    return true;
}

std::string NameKey(std::string_view utf8) {
    std::vector<char32_t> cps;
    // The result goes unchecked because the name must already be valid. For invalid text the key
    // would hold only the code points before the bad sequence.
    Decode(utf8, cps);
    std::string out;
    locale_t loc = Utf8Locale();
    for (char32_t c : cps) {
        char32_t lower = c;
        // ASCII is folded by arithmetic ('A' 65 becomes 'a' 97), so it doesn't depend on the
        // locale. Letters beyond ASCII need the table.
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') lower = c + 32;
        } else if (loc) {
            // One code point maps to one code point, so the count stays the same, though the
            // length in bytes may differ.
            lower = char32_t(towlower_l(wint_t(c), loc));
        }
        Append(out, lower);
    }
    return out;
}

bool IsValidDataKey(std::string_view key) {
    if (key.empty() || key.size() > api::kMaxKeyLength) return false;
    // Explicit ranges keep the rule independent of the locale, and every byte of a non-ASCII
    // character fails them. The size check above can therefore count bytes as characters.
    for (char c : key) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace legion::server
