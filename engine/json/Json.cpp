// JSON helpers: a RapidJSON document behind the opaque Node and JsonDocument, nlohmann::ordered_json
// behind Writer.
#include "engine/json/Json.h"

// The reader skips white space and copies plain runs of string text 16 bytes at a time; it reads
// the parse buffer in aligned blocks, which is why that buffer ends in a block of zeros.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace engine::json {
namespace {

// Parsed documents are read only: a RapidJSON document (one memory pool, members in text order)
// parses them several times faster than a tree of maps. The writer's records are small and keep
// their declaration order through the ordered form of nlohmann's.
using Value = rapidjson::Value;
using OrderedJson = nlohmann::ordered_json;

// Numbers come to the reader below as their text (the text's UTF-8 is checked before, in one pass
// with its depth). The text is parsed in place, in a copy the document keeps: strings and member
// names are read where they stand instead of being copied twice.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;

// A number of JSON's syntax whose digits, decimal point left out, make an integer m below 2^53 and
// whose value is m times a power of ten within 10^-22..10^22 (the shipped tables' numbers): both
// factors are exact doubles, so one product or quotient rounds the value as a full decimal reading
// does. False, d untouched, for any other number.
bool ShortDecimal(const char* s, const char* end, double& d) {
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
    return false;  // the one rounding above needs arithmetic in double precision
#endif
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = s < end && *s == '-';
    if (negative) ++s;
    uint64_t m = 0;
    int digits = 0, scale = 0;
    for (; s < end && *s >= '0' && *s <= '9'; ++s, ++digits) m = m * 10 + static_cast<uint64_t>(*s - '0');
    if (s < end && *s == '.') {
        for (++s; s < end && *s >= '0' && *s <= '9'; ++s, ++digits, --scale)
            m = m * 10 + static_cast<uint64_t>(*s - '0');
    }
    // 19 digits cannot overflow 64 bits; the bound on m is checked below.
    if (digits == 0 || digits > 19) return false;
    if (s < end && (*s == 'e' || *s == 'E')) {
        ++s;
        const bool down = s < end && *s == '-';
        if (s < end && (*s == '-' || *s == '+')) ++s;
        int e = 0;
        const char* first = s;
        for (; s < end && *s >= '0' && *s <= '9' && e < 1000; ++s) e = e * 10 + (*s - '0');
        if (s == first || s != end) return false;
        scale += down ? -e : e;
    }
    if (s != end || m > (uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
    const double v = static_cast<double>(m);
    d = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
    if (negative) d = -d;
    return true;
}

// Hands the parser's events to the document and reads each number's text itself: integers as
// written (beyond 64 bits as the nearest double), others as strtod reads them, a number beyond the
// double range refused. RapidJSON 1.1.0's own reading misreads a zero with a large exponent ("0e40").
struct NumberReader {
    rapidjson::Document& doc;
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return doc.EndObject(n); }
    bool StartArray() { return doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return doc.EndArray(n); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const char* end = s + n;
        if (std::none_of(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
            if (s[0] == '-') {
                int64_t v = 0;
                auto r = std::from_chars(s, end, v);
                if (r.ec == std::errc() && r.ptr == end) return doc.Int64(v);
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(s, end, v);
                if (r.ec == std::errc() && r.ptr == end) return doc.Uint64(v);
            }
        }
        double d = 0;
        if (ShortDecimal(s, end, d)) return doc.Double(d);
        // from_chars rounds exactly as strtod does; strtod reads what it reports out of range
        // (beyond the double range, refused below, or below it, read as 0 or a subnormal).
        auto r = std::from_chars(s, end, d);
        if (r.ec != std::errc() || r.ptr != end) d = std::strtod(std::string(s, n).c_str(), nullptr);
        return std::isfinite(d) && doc.Double(d);
    }
};

// The same stream without the 16-byte string scan, for texts whose strings hold control
// characters: RapidJSON 1.1.0's scan lets 0x1A..0x1F through, where its byte-wise reading refuses
// them as every other control character.
struct PlainStream : rapidjson::InsituStringStream {
    using rapidjson::InsituStringStream::InsituStringStream;
};

}  // namespace
}  // namespace engine::json

// Read through a local copy as the stream it derives from is: the in-place number reading of
// RapidJSON 1.1.0 finds a number's text only so.
template <>
struct rapidjson::StreamTraits<engine::json::PlainStream> {
    enum { copyOptimization = 1 };
};

namespace engine::json {
namespace {

const Value* V(const void* p) {
    return static_cast<const Value*>(p);
}

// A number as JSON prints it, for messages (the shortest form that reads back the same).
std::string NumberText(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::to_string(d);
}

const char* KindName(Node::Kind k) {
    switch (k) {
        case Node::Kind::Missing:
            return "nothing";
        case Node::Kind::Null:
            return "null";
        case Node::Kind::Bool:
            return "bool";
        case Node::Kind::Integer:
            return "integer";
        case Node::Kind::Float:
            return "number";
        case Node::Kind::String:
            return "string";
        case Node::Kind::Array:
            return "array";
        case Node::Kind::Object:
            return "object";
    }
    return "?";
}

std::string Expected(const char* what, Node::Kind got) {
    return std::string("expected ") + what + ", got " + KindName(got);
}

constexpr int kMaxDepth = 256;

// The code unit of a \u escape whose backslash is text[i], or -1.
int EscapedUnit(std::string_view text, size_t i) {
    if (i + 5 >= text.size() || text[i + 1] != 'u') return -1;
    int v = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        char c = text[k];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// The length of the UTF-8 sequence at text[i] (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF), or 0 when the bytes there are no such sequence.
size_t Utf8Length(std::string_view text, size_t i) {
    auto at = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    auto tail = [&](size_t k) { return (at(k) & 0xC0u) == 0x80u; };
    unsigned c = at(i);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return at(i + 1) >= lo && at(i + 1) <= hi && tail(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(i + 1) >= lo && at(i + 1) <= hi && tail(i + 2) && tail(i + 3) ? 4 : 0;
    }
    return 0;
}

// Bytes the pass below acts on: bit 1 inside strings (control characters too), bit 2 outside them
// (all bytes from 0x80 on).
constexpr std::array<unsigned char, 256> kActive = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 1;
    for (int c = 0x80; c < 0x100; ++c) t[c] = 3;
    t['"'] = 3;
    t['\\'] = 1;
    for (char c : {'[', '{', ']', '}'}) t[static_cast<unsigned char>(c)] = 2;
    return t;
}();

// The first byte from i on that the pass below acts on (see kActive), or the text's size: 16 bytes
// at a time where the processor allows.
size_t NextActive(std::string_view text, size_t i, bool inString) {
    const size_t size = text.size();
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    const __m128i lower = _mm_set1_epi8(0x20), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    const __m128i control = _mm_set1_epi8(0x1F);
    for (; i + 16 <= size; i += 16) {
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        __m128i hit = _mm_cmpeq_epi8(b, quote);
        if (inString) {
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(b, backslash));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_max_epu8(b, control), control));  // b <= 0x1F
        } else {
            // '[' and ']' are '{' and '}' without the 0x20 bit.
            __m128i folded = _mm_or_si128(b, lower);
            hit =
                _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(folded, open), _mm_cmpeq_epi8(folded, close)));
        }
        // movemask of the bytes themselves: those from 0x80 on.
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit) | _mm_movemask_epi8(b));
        if (bits) return i + static_cast<size_t>(__builtin_ctz(bits));
    }
#endif
    const unsigned char want = inString ? 1 : 2;
    while (i < size && !(kActive[static_cast<unsigned char>(text[i])] & want)) ++i;
    return i;
}

// Text refused before parsing: nesting deep enough to exhaust the stack of the recursive parser,
// bytes that are no UTF-8, and a low surrogate escape without its high one (which the parser would
// turn into such bytes). Empty when the text may be parsed; `control` tells whether a string holds
// a control character (which the parser refuses).
std::string Refused(std::string_view text, bool& control) {
    int depth = 0;
    bool inString = false;
    size_t highEnd = std::string_view::npos;  // where the last high surrogate escape ended
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        i = NextActive(text, i, inString);
        if (i == size) break;
        char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            size_t n = Utf8Length(text, i);
            if (n == 0) return "bytes at " + std::to_string(i) + " are no UTF-8";
            i += n - 1;
            continue;
        }
        if (inString) {
            if (static_cast<unsigned char>(c) < 0x20) {
                control = true;
            } else if (c == '\\') {
                int unit = EscapedUnit(text, i);
                if (unit >= 0xDC00 && unit <= 0xDFFF && highEnd != i)
                    return "a low surrogate escape without its high one";
                if (unit >= 0xD800 && unit <= 0xDBFF) highEnd = i + 6;
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

}  // namespace

// ---- Node ----

Node::Kind Node::kind() const {
    if (!p_) return Kind::Missing;
    const Value& v = *V(p_);
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return Kind::Null;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return Kind::Bool;
        case rapidjson::kNumberType:
            // Integers too large for 64 bits are read as doubles, as the text's value.
            return v.IsInt64() || v.IsUint64() ? Kind::Integer : Kind::Float;
        case rapidjson::kStringType:
            return Kind::String;
        case rapidjson::kArrayType:
            return Kind::Array;
        case rapidjson::kObjectType:
            return Kind::Object;
    }
    return Kind::Null;
}

Node Node::Member(std::string_view name) const {
    if (!p_ || !V(p_)->IsObject()) return Node();
    const Value& o = *V(p_);
    // A name given twice takes its last value.
    for (auto it = o.MemberEnd(); it != o.MemberBegin();) {
        --it;
        // The first byte tells most names of the same length apart without a call.
        if (it->name.GetStringLength() == name.size() &&
            (name.empty() || (it->name.GetString()[0] == name[0] &&
                              std::memcmp(it->name.GetString(), name.data(), name.size()) == 0)))
            return Node(&it->value);
    }
    return Node();
}

size_t Node::MemberCount() const {
    return p_ && V(p_)->IsObject() ? V(p_)->MemberCount() : 0;
}

bool Node::MemberNameIs(size_t index, std::string_view name) const {
    if (index >= MemberCount()) return false;
    const Value& n = (V(p_)->MemberBegin() + static_cast<std::ptrdiff_t>(index))->name;
    return n.GetStringLength() == name.size() &&
           (name.empty() ||
            (n.GetString()[0] == name[0] && std::memcmp(n.GetString(), name.data(), name.size()) == 0));
}

Node Node::MemberAt(size_t index) const {
    if (index >= MemberCount()) return Node();
    return Node(&(V(p_)->MemberBegin() + static_cast<std::ptrdiff_t>(index))->value);
}

size_t Node::Size() const {
    return p_ && V(p_)->IsArray() ? V(p_)->Size() : 0;
}

Node Node::At(size_t index) const {
    return index < Size() ? Node(&(*V(p_))[static_cast<rapidjson::SizeType>(index)]) : Node();
}

bool Node::AsInt64(int64_t& out, std::string& error) const {
    Kind k = kind();
    if (k == Kind::Integer) {
        if (!V(p_)->IsInt64()) {
            error = "integer out of range";
            return false;
        }
        out = V(p_)->GetInt64();
        return true;
    }
    if (k == Kind::Float) {
        double d = V(p_)->GetDouble();
        if (d != std::trunc(d)) {
            error = "expected integer, got " + NumberText(d);
            return false;
        }
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) {
            error = "integer out of range";
            return false;
        }
        out = static_cast<int64_t>(d);
        return true;
    }
    error = Expected("integer", k);
    return false;
}

bool Node::AsDouble(double& out, std::string& error) const {
    Kind k = kind();
    if (k != Kind::Integer && k != Kind::Float) {
        error = Expected("number", k);
        return false;
    }
    out = V(p_)->GetDouble();
    return true;
}

bool Node::AsBool(bool& out, std::string& error) const {
    if (kind() != Kind::Bool) {
        error = Expected("bool", kind());
        return false;
    }
    out = V(p_)->GetBool();
    return true;
}

bool Node::AsString(std::string& out, std::string& error) const {
    if (kind() != Kind::String) {
        error = Expected("string", kind());
        return false;
    }
    out.assign(V(p_)->GetString(), V(p_)->GetStringLength());
    return true;
}

// ---- Writer ----

struct Writer::Impl {
    std::vector<OrderedJson> open;  // objects and arrays being built, innermost last
    std::vector<std::string> keys;  // pending member names, innermost last
    OrderedJson root;

    void Attach(OrderedJson v) {
        if (open.empty()) {
            root = std::move(v);
        } else if (open.back().is_array()) {
            open.back().push_back(std::move(v));
        } else if (!keys.empty()) {
            open.back()[keys.back()] = std::move(v);
            keys.pop_back();
        } else {
            Debug::LogError("json::Writer: a value inside an object needs a Key first");
        }
    }
    void Close() {
        if (open.empty()) {
            Debug::LogError("json::Writer: End without Begin");
            return;
        }
        OrderedJson v = std::move(open.back());
        open.pop_back();
        Attach(std::move(v));
    }
};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
Writer::~Writer() = default;

void Writer::BeginObject() {
    impl_->open.push_back(OrderedJson::object());
}
void Writer::EndObject() {
    impl_->Close();
}
void Writer::BeginArray() {
    impl_->open.push_back(OrderedJson::array());
}
void Writer::EndArray() {
    impl_->Close();
}
void Writer::Key(std::string_view name) {
    impl_->keys.emplace_back(name);
}
void Writer::Int(int64_t v) {
    impl_->Attach(OrderedJson(v));
}
void Writer::Double(double v) {
    impl_->Attach(OrderedJson(v));
}
void Writer::Bool(bool v) {
    impl_->Attach(OrderedJson(v));
}
void Writer::String(std::string_view v) {
    impl_->Attach(OrderedJson(std::string(v)));
}

void Writer::Float(float v) {
    // The shortest decimal of the float, held as the double nearest to it, prints as that decimal
    // and reads back as the same float. The exact double is the fallback if rounding ever disagrees.
    double d = v;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    if (res.ec == std::errc()) {
        *res.ptr = '\0';
        double shortest = std::strtod(buf, nullptr);
        if (static_cast<float>(shortest) == v) d = shortest;
    }
    impl_->Attach(OrderedJson(d));
}

std::string Writer::Finish(int indent) const {
    if (!impl_->open.empty()) Debug::LogError("json::Writer: {} unclosed object(s)", impl_->open.size());
    return impl_->root.dump(indent < 0 ? -1 : indent, ' ', false, OrderedJson::error_handler_t::replace);
}

// ---- reading helpers ----

namespace detail {

std::string ReadContext::Path() const {
    std::vector<const Step*> steps;
    for (const Step* s = top_; s; s = s->up_) steps.push_back(s);
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Step& s = **it;
        if (s.name_) {
            if (!path.empty()) path += '.';
            path += s.name_;
        } else {
            path += '[';
            path += std::to_string(s.index_);
            path += ']';
        }
    }
    return path;
}

bool AllDistinct(std::vector<std::string_view> names) {
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

void ReadContext::Error(std::string_view message) {
    const std::string path = Path();
    if (opts_.errors) opts_.errors->push_back({path, std::string(message)});
    std::string_view sep = opts_.context.empty() ? "" : ": ";
    if (opts_.mode == ReadMode::Strict) {
        failed_ = true;
        Debug::LogError("json: {}{}member '{}': {}", opts_.context, sep, path, message);
    } else {
        Debug::LogWarning("json: {}{}member '{}': {}; default kept", opts_.context, sep, path, message);
    }
}

bool Fail(const ReadOptions& opts, std::string_view message) {
    if (opts.errors) opts.errors->push_back({"", std::string(message)});
    std::string_view sep = opts.context.empty() ? "" : ": ";
    Debug::LogError("json: {}{}{}", opts.context, sep, message);
    return false;
}

bool ReadFloat(Node n, float& out, ReadContext& ctx) {
    double d = 0;
    std::string error;
    if (!n.AsDouble(d, error)) {
        ctx.Error(error);
        return false;
    }
    // Halfway between FLT_MAX and 2^128: anything from here on would round to infinity.
    constexpr double kFloatLimit = 3.4028235677973366e38;
    if (!(std::fabs(d) < kFloatLimit)) {
        ctx.Error("number out of float range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadDouble(Node n, double& out, ReadContext& ctx) {
    std::string error;
    if (!n.AsDouble(out, error)) {
        ctx.Error(error);
        return false;
    }
    return true;
}

bool ReadBool(Node n, bool& out, ReadContext& ctx) {
    std::string error;
    bool v = false;
    if (!n.AsBool(v, error)) {
        ctx.Error(error);
        return false;
    }
    out = v;
    return true;
}

bool ReadString(Node n, std::string& out, ReadContext& ctx) {
    std::string error, v;
    if (!n.AsString(v, error)) {
        ctx.Error(error);
        return false;
    }
    out = std::move(v);
    return true;
}

bool ExpectKind(Node n, Node::Kind kind, ReadContext& ctx) {
    if (n.kind() == kind) return true;
    ctx.Error(Expected(KindName(kind), n.kind()));
    return false;
}

}  // namespace detail

// ---- JsonDocument ----

struct JsonDocument::Impl {
    // The text as parsed: the document's strings and names lie in it. A NUL ends it for the reader
    // (a NUL in the text ends it as well, as the end of a bounded text did); the zeros after it keep
    // the reader's aligned 16-byte reads inside the buffer.
    static constexpr size_t kPadding = 32;
    std::unique_ptr<char[]> text;
    rapidjson::Document root;
};

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxTextBytes) {
        if (error)
            *error = std::to_string(text.size()) + " bytes, above the limit of " +
                     std::to_string(kMaxTextBytes) + " bytes";
        return std::nullopt;
    }
    bool control = false;
    if (std::string refused = Refused(text, control); !refused.empty()) {
        if (error) *error = std::move(refused);
        return std::nullopt;
    }
    // A byte order mark before the text is no part of it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto impl = std::make_unique<Impl>();
    impl->text.reset(new char[text.size() + Impl::kPadding]);
    if (!text.empty()) std::memcpy(impl->text.get(), text.data(), text.size());
    std::memset(impl->text.get() + text.size(), 0, Impl::kPadding);
    rapidjson::ParseResult result;
    auto parse = [&](rapidjson::Document& doc) {
        NumberReader reader{doc};
        if (control) {
            PlainStream in(impl->text.get());
            result = rapidjson::Reader().Parse<kParseFlags>(in, reader);
        } else {
            rapidjson::InsituStringStream in(impl->text.get());
            result = rapidjson::Reader().Parse<kParseFlags>(in, reader);
        }
        return !result.IsError();
    };
    impl->root.Populate(parse);
    if (result.IsError()) {
        if (error)
            *error = std::string("parse error at byte ") + std::to_string(result.Offset()) + ": " +
                     rapidjson::GetParseError_En(result.Code());
        return std::nullopt;
    }
    return JsonDocument(std::move(impl));
}

Node JsonDocument::Root() const {
    return Node(&impl_->root);
}

bool JsonDocument::Has(std::string_view key) const {
    return !Root().Member(key).IsMissing();
}

std::string JsonDocument::GetString(std::string_view key, std::string_view def) const {
    std::string out, error;
    return Root().Member(key).AsString(out, error) ? out : std::string(def);
}

size_t JsonDocument::ArraySize(std::string_view key) const {
    return Root().Member(key).Size();
}

}  // namespace engine::json
