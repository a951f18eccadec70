// Csv: single-pass state machine over the text.
#include "engine/text/Csv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>

namespace engine {

namespace {
// The bytes that end an unquoted field: a comma or a line end.
constexpr std::array<bool, 256> kEndsField = [] {
    std::array<bool, 256> t{};
    t[','] = t['\n'] = t['\r'] = true;
    return t;
}();

// The end of an unquoted field starting at i: the next comma or line end, or the end of the text.
// Sixteen bytes are looked at a time where SSE2 is there.
size_t PlainFieldEnd(std::string_view text, size_t i) {
    const size_t n = text.size();
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(','), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, lf)),
                                         _mm_cmpeq_epi8(v, cr));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < n && !kEndsField[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}
}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, std::vector<CsvError>* errors) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvRow> rows;
    size_t i = 0, n = text.size();
    int line = 1;
    auto atLineEnd = [&](size_t p) { return p >= n || text[p] == '\n' || text[p] == '\r'; };
    auto skipLineEnd = [&] {
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        ++line;
    };
    auto report = [&](int at, const char* message) {
        if (errors) errors->push_back({at, message});
    };

    while (i < n) {
        if (atLineEnd(i)) {  // blank line
            skipLineEnd();
            continue;
        }
        CsvRow row;
        row.line = line;
        if (!rows.empty()) row.fields.reserve(rows.back().fields.size());
        bool bad = false;
        while (true) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    // The run up to the next quote is the field's text as it stands.
                    size_t quote = std::min(text.find('"', i), n);
                    std::string_view run = text.substr(i, quote - i);
                    line += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
                    field += run;
                    i = quote;
                    if (i == n) break;
                    ++i;
                    if (i < n && text[i] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        closed = true;
                        break;
                    }
                }
                if (!closed) {
                    report(row.line, "quoted field is not closed before the end of the file");
                    return rows;
                }
                if (!atLineEnd(i) && text[i] != ',') {
                    report(line, "unexpected text after a closing quote");
                    bad = true;
                    while (!atLineEnd(i)) ++i;
                }
            } else {
                size_t start = i;
                i = PlainFieldEnd(text, i);
                field.assign(text.substr(start, i - start));
            }
            row.fields.push_back(std::move(field));
            if (bad || atLineEnd(i)) break;
            ++i;  // the comma
        }
        if (i < n) skipLineEnd();
        if (!bad) rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace engine
