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

// Error bookkeeping and member path of one Read call.
class ReadContext {
  public:
    explicit ReadContext(const ReadOptions& opts) : opts_(opts) {}
    void Push(std::string_view name);
    void PushIndex(size_t index);
    void Pop();
    // Reports a bad value at the current path (logs; records in opts.errors).
    void Error(std::string_view message);
    bool Failed() const { return failed_; }

  private:
    const ReadOptions& opts_;
    std::vector<size_t> marks_;
    std::string path_;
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

struct ReadVisitor {
    Node obj;
    ReadContext& ctx;
    template <class M>
    void operator()(const char* name, M& member) {
        Node n = obj.Member(name);
        if (n.IsMissing()) return;  // absent members keep their defaults
        ctx.Push(name);
        ReadValue(n, member, ctx);
        ctx.Pop();
    }
    template <class M>
    void operator()(const char* name, M& member, IntRange range) {
        Node n = obj.Member(name);
        if (n.IsMissing()) return;
        ctx.Push(name);
        if constexpr (std::is_enum_v<M>) {
            ReadInteger(n, member, ctx, range.min, range.max);
        } else {
            static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "IntRange needs an integer");
            ReadInteger(n, member, ctx, std::max(range.min, MinOf<M>()), std::min(range.max, MaxOf<M>()));
        }
        ctx.Pop();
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
            ctx.PushIndex(i);
            E e{};
            if (ReadValue(n.At(i), e, ctx)) items.push_back(std::move(e));  // a wrong element is skipped
            ctx.Pop();
        }
        out = std::move(items);
        return true;
    } else if constexpr (Record<T>) {
        if (!ExpectKind(n, Node::Kind::Object, ctx)) return false;
        ReadVisitor v{n, ctx};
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
