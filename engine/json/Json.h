// JSON records: write members in declaration order, read them back tolerantly; sheet documents.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

// A record describes itself with a visitor method; Write and Read walk it in that order:
//   struct HeroSaveStruct {
//       std::string unitKey; int unitLv = 1; std::vector<int> list;
//       template <class V> void Visit(V& v) { v("unitKey", unitKey); v("unitLv", unitLv); v("list", list); }
//   };
// Member types: bool, signed/unsigned integers (int32_t, int64_t ...), float, double, std::string,
// enums (stored as their integer value), std::vector of any supported type, nested records.
// Visit must only hand members to the visitor (Write calls it on a const record through a cast).

// Inclusive range check for an integer member: v("race", race, IntRange{0, 69}).
struct IntRange {
    int64_t min;
    int64_t max;
};

enum class ReadMode {
    Lenient,  // a member of the wrong type or out of range is logged and keeps its default
    Strict,   // the same is logged as an error and makes Read return false
};

struct ReadError {
    std::string member;   // path from the record: "unitLv", "heroes[2].unitKey"
    std::string message;  // "expected integer, got string"
};

struct ReadOptions {
    ReadMode mode = ReadMode::Lenient;
    std::vector<ReadError>* errors = nullptr;  // when set, every member error is appended
    std::string context;                       // prefix of log lines, e.g. "sheets/UNIT.json row 4"
    // When set, the names of the record's own members that the object lacks are appended, in Visit
    // order (members of nested records are not named).
    std::vector<std::string>* missing = nullptr;
};

// Read-only view of one value inside a parsed document (transient: valid while the document or
// text it came from lives). A default Node is "missing".
class Node {
  public:
    enum class Kind { Missing, Null, Bool, Integer, Float, String, Array, Object };
    Node() = default;

    Kind kind() const;
    bool IsMissing() const { return p_ == nullptr; }
    bool IsObject() const { return kind() == Kind::Object; }
    bool IsArray() const { return kind() == Kind::Array; }
    // Member of an object (missing when absent or this is not an object).
    Node Member(std::string_view name) const;
    // Array size (0 when not an array) and element (missing when out of range).
    size_t Size() const;
    Node At(size_t index) const;
    // An object's members in text order (0 and missing when not an object or out of range).
    size_t MemberCount() const;
    bool MemberNameIs(size_t index, std::string_view name) const;
    Node MemberAt(size_t index) const;

    // Typed reads: return false and set `error` to a readable message when the value does not fit.
    // Integers accept integral floats (3.0), not 3.5; doubles accept integers.
    bool AsInt64(int64_t& out, std::string& error) const;
    bool AsDouble(double& out, std::string& error) const;
    bool AsBool(bool& out, std::string& error) const;
    bool AsString(std::string& out, std::string& error) const;

    explicit Node(const void* impl) : p_(impl) {}

  private:
    const void* p_ = nullptr;
};

// Builds a JSON text value by value (used by Write; objects keep insertion order).
class Writer {
  public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);  // inside an object, before each value
    void Int(int64_t v);
    void Double(double v);
    void Float(float v);  // shortest text that reads back as the same float
    void Bool(bool v);
    void String(std::string_view v);
    // The finished text; indent < 0 gives the compact form ({"a":1}), otherwise pretty-printed.
    std::string Finish(int indent) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace detail {

// Error bookkeeping and member path of one Read call. The path is a chain of steps on the stack
// of the read; its text is made only when an error is reported.
class ReadContext {
  public:
    explicit ReadContext(const ReadOptions& opts) : opts_(opts) {}

    // One step of the member path (a member name, or an element index when name is null) for the
    // scope of the object.
    class Step {
      public:
        Step(ReadContext& ctx, const char* name) : ctx_(ctx), up_(ctx.top_), name_(name) { ctx.top_ = this; }
        Step(ReadContext& ctx, size_t index) : ctx_(ctx), up_(ctx.top_), index_(index) { ctx.top_ = this; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step() { ctx_.top_ = up_; }

      private:
        friend class ReadContext;
        ReadContext& ctx_;
        const Step* up_;
        const char* name_ = nullptr;
        size_t index_ = 0;
    };

    // Reports a bad value at the current path (logs; records in opts.errors).
    void Error(std::string_view message);
    // A member of the record itself (not of a nested one) is absent: named in opts.missing.
    void Missing(const char* name) {
        if (opts_.missing && !top_) opts_.missing->emplace_back(name);
    }
    bool Failed() const { return failed_; }
    // The current path: "unitLv", "heroes[2].unitKey".
    std::string Path() const;

  private:
    const ReadOptions& opts_;
    const Step* top_ = nullptr;
    bool failed_ = false;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

struct ProbeVisitor {
    template <class M>
    void operator()(const char*, M&) {}
    template <class M>
    void operator()(const char*, M&, IntRange) {}
};
template <class T>
concept Record = requires(T& t, ProbeVisitor& v) {
    t.Visit(v);
};

template <class T>
void WriteValue(Writer& w, const T& value);

struct WriteVisitor {
    Writer& w;
    template <class M>
    void operator()(const char* name, const M& member) {
        w.Key(name);
        WriteValue(w, member);
    }
    template <class M>
    void operator()(const char* name, const M& member, IntRange) {
        (*this)(name, member);
    }
};

template <class T>
void WriteValue(Writer& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        w.Int(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        w.Int(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        w.BeginArray();
        if constexpr (std::is_same_v<E, bool>) {
            for (bool b : value) w.Bool(b);
        } else {
            for (const E& e : value) WriteValue(w, e);
        }
        w.EndArray();
    } else if constexpr (Record<T>) {
        w.BeginObject();
        WriteVisitor v{w};
        const_cast<T&>(value).Visit(v);  // Visit only passes members on; the writer reads them
        w.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "unsupported JSON member type");
    }
}

template <class T>
bool ReadValue(Node n, T& out, ReadContext& ctx);

// Range-checked integer read into T.
template <class T>
bool ReadInteger(Node n, T& out, ReadContext& ctx, int64_t lo, int64_t hi) {
    int64_t v = 0;
    std::string error;
    if (!n.AsInt64(v, error)) {
        ctx.Error(error);
        return false;
    }
    if (v < lo || v > hi) {
        ctx.Error("value " + std::to_string(v) + " out of range [" + std::to_string(lo) + ", " +
                  std::to_string(hi) + "]");
        return false;
    }
    out = static_cast<T>(v);
    return true;
}

template <class I>
constexpr int64_t MinOf() {
    return static_cast<int64_t>(std::numeric_limits<I>::min());
}
template <class I>
constexpr int64_t MaxOf() {
    if constexpr (sizeof(I) >= sizeof(int64_t)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::numeric_limits<I>::max());
}

// Whether a record's Visit names each member once (checked once per record type).
struct NameList {
    std::vector<std::string_view> names;
    template <class M>
    void operator()(const char* name, M&) {
        names.emplace_back(name);
    }
    template <class M>
    void operator()(const char* name, M&, IntRange) {
        names.emplace_back(name);
    }
};
bool AllDistinct(std::vector<std::string_view> names);
template <class T>
bool NamesDistinct(T& record) {
    static const bool distinct = [&] {
        NameList list;
        record.Visit(list);
        return AllDistinct(std::move(list.names));
    }();
    return distinct;
}

// Finds a record's members in an object as its Visit meets them. When the object's members are all
// the record's and stand in Visit order (as in the shipped files), each name is the next member or
// absent, so none is searched for: the record names each member once, so such an object holds no
// name twice and the member taken is the one a search finds. Otherwise (`inOrder` false) every name
// is searched for.
struct MemberCursor {
    Node obj;
    size_t count = 0;
    size_t next = 0;
    bool inOrder = true;
    void Probe(const char* name) {
        if (next < count && obj.MemberNameIs(next, name)) ++next;
    }
    template <class M>
    void operator()(const char* name, M&) {
        Probe(name);
    }
    template <class M>
    void operator()(const char* name, M&, IntRange) {
        Probe(name);
    }
    // The member `name` of the object, the visit's names taken in order (after Start).
    Node Take(const char* name) {
        if (!inOrder) return obj.Member(name);
        if (next < count && obj.MemberNameIs(next, name)) return obj.MemberAt(next++);
        return Node();
    }
    template <class T>
    void Start(T& record) {
        count = obj.MemberCount();
        if (count == 0 || !NamesDistinct(record)) {
            inOrder = count == 0;
            return;
        }
        record.Visit(*this);
        inOrder = next == count;
        next = 0;
    }
};

struct ReadVisitor {
    MemberCursor members;
    ReadContext& ctx;
    template <class M>
    void operator()(const char* name, M& member) {
        Node n = members.Take(name);
        if (n.IsMissing()) {  // absent members keep their defaults
            ctx.Missing(name);
            return;
        }
        ReadContext::Step step(ctx, name);
        ReadValue(n, member, ctx);
    }
    template <class M>
    void operator()(const char* name, M& member, IntRange range) {
        Node n = members.Take(name);
        if (n.IsMissing()) {
            ctx.Missing(name);
            return;
        }
        ReadContext::Step step(ctx, name);
        if constexpr (std::is_enum_v<M>) {
            ReadInteger(n, member, ctx, range.min, range.max);
        } else {
            static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "IntRange needs an integer");
            ReadInteger(n, member, ctx, std::max(range.min, MinOf<M>()), std::min(range.max, MaxOf<M>()));
        }
    }
};

bool ReadFloat(Node n, float& out, ReadContext& ctx);
bool ReadDouble(Node n, double& out, ReadContext& ctx);
bool ReadBool(Node n, bool& out, ReadContext& ctx);
bool ReadString(Node n, std::string& out, ReadContext& ctx);
bool ExpectKind(Node n, Node::Kind kind, ReadContext& ctx);

template <class T>
bool ReadValue(Node n, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(n, out, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return ReadInteger(n, out, ctx, MinOf<U>(), MaxOf<U>());
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(n, out, ctx, MinOf<T>(), MaxOf<T>());
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(n, out, ctx);
    } else if constexpr (std::is_same_v<T, double>) {
        return ReadDouble(n, out, ctx);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadString(n, out, ctx);
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if (!ExpectKind(n, Node::Kind::Array, ctx)) return false;
        T items;
        items.reserve(n.Size());
        for (size_t i = 0; i < n.Size(); ++i) {
            ReadContext::Step step(ctx, i);
            E e{};
            if (ReadValue(n.At(i), e, ctx)) items.push_back(std::move(e));  // a wrong element is skipped
        }
        out = std::move(items);
        return true;
    } else if constexpr (Record<T>) {
        if (!ExpectKind(n, Node::Kind::Object, ctx)) return false;
        ReadVisitor v{MemberCursor{n}, ctx};
        v.members.Start(out);
        out.Visit(v);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "unsupported JSON member type");
    }
}

// Logs a failure of a whole Read (error level), records it with an empty member name; returns false.
bool Fail(const ReadOptions& opts, std::string_view message);

}  // namespace detail

// Writes a record with its members in Visit order.
template <class T>
std::string Write(const T& record, int indent = -1) {
    Writer w;
    detail::WriteValue(w, record);
    return w.Finish(indent);
}

// Reads the members of `record` from an object node. Lenient: returns false only when the node is not
// an object. Strict: also false when any member had the wrong type or range. On false the record may
// be partly filled: callers that need all-or-nothing read into a copy.
template <class T>
bool ReadNode(Node node, T& record, const ReadOptions& opts = {}) {
    if (!node.IsObject())
        return detail::Fail(opts, node.IsMissing() ? "no such object" : "not a JSON object");
    detail::ReadContext ctx(opts);
    detail::ReadValue(node, record, ctx);
    return !ctx.Failed();
}

class JsonDocument;

// Parses `text` and reads the record from its root (see ReadNode). Text that is not JSON or
// whose root is not an object logs an error and returns false, leaving the record untouched.
template <class T>
bool Read(std::string_view text, T& record, const ReadOptions& opts = {});

// The largest text Parse accepts: far above anything the game writes or ships (a full record is
// tens of kilobytes), low enough that a damaged or hostile text cannot stall the start-up.
inline constexpr size_t kMaxTextBytes = size_t{4} << 20;

// A parsed JSON text, e.g. a sheet file:
//   {"SheetName":"UNIT","WorksheetName":"UNIT","dataArray":[{...},{...}]}
// Parsing time grows with the text about linearly (n log n in an object's member count); member
// order is not kept, which no reader needs: records are read by member name.
class JsonDocument {
  public:
    // nullopt (and the parser's message in *error, when given) for text that is not JSON, is nested
    // too deeply or is longer than kMaxTextBytes.
    static std::optional<JsonDocument> Parse(std::string_view text, std::string* error = nullptr);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    Node Root() const;
    bool Has(std::string_view key) const;
    // The root's string member, or `def` when absent or not a string.
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // Size of the root's array member; 0 when absent or not an array.
    size_t ArraySize(std::string_view key) const;
    // Reads element `index` of the root's array member `key` (it must be an object) into record.
    template <class T>
    bool ReadArrayElement(std::string_view key, size_t index, T& record, const ReadOptions& opts = {}) const {
        Node element = Root().Member(key).At(index);
        return ReadNode(element, record, opts);
    }

  private:
    struct Impl;
    explicit JsonDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

template <class T>
bool Read(std::string_view text, T& record, const ReadOptions& opts) {
    std::string error;
    auto doc = JsonDocument::Parse(text, &error);
    if (!doc) return detail::Fail(opts, "not JSON: " + error);
    return ReadNode(doc->Root(), record, opts);
}

// The list wrapper whose JSON is {"target":[...]}.
template <class T>
struct Serialization {
    std::vector<T> target;
    template <class V>
    void Visit(V& v) {
        v("target", target);
    }
};

}  // namespace engine::json
