// JSON helpers: nlohmann::json behind the opaque Node and JsonDocument, nlohmann::ordered_json behind Writer.
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace engine::json {
namespace {

// Parsed documents are read by member name only, so they use the library's map-backed form: its
// parse is n log n in the member count, while the ordered form searches its member list on every
// insert (quadratic: 80k members took 9 s). Only the writer, whose records are small and whose
// member order is the declaration order, uses the ordered form.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

const Json* J(const void* p) {
    return static_cast<const Json*>(p);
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

// Deep nesting would exhaust the stack of the recursive parser: outside input is refused first.
constexpr int kMaxDepth = 256;

bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

// ---- Node ----

Node::Kind Node::kind() const {
    if (!p_) return Kind::Missing;
    switch (J(p_)->type()) {
        case Json::value_t::null:
            return Kind::Null;
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Kind::Integer;
        case Json::value_t::number_float:
            return Kind::Float;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

Node Node::Member(std::string_view name) const {
    if (!p_ || !J(p_)->is_object()) return Node();
    auto it = J(p_)->find(std::string(name));
    return it == J(p_)->end() ? Node() : Node(&*it);
}

size_t Node::Size() const {
    return p_ && J(p_)->is_array() ? J(p_)->size() : 0;
}

Node Node::At(size_t index) const {
    return index < Size() ? Node(&(*J(p_))[index]) : Node();
}

bool Node::AsInt64(int64_t& out, std::string& error) const {
    Kind k = kind();
    if (k == Kind::Integer) {
        if (J(p_)->is_number_unsigned() && J(p_)->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
            error = "integer out of range";
            return false;
        }
        out = J(p_)->get<int64_t>();
        return true;
    }
    if (k == Kind::Float) {
        double d = J(p_)->get<double>();
        if (d != std::trunc(d)) {
            error = "expected integer, got " + J(p_)->dump();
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
    out = J(p_)->get<double>();
    return true;
}

bool Node::AsBool(bool& out, std::string& error) const {
    if (kind() != Kind::Bool) {
        error = Expected("bool", kind());
        return false;
    }
    out = J(p_)->get<bool>();
    return true;
}

bool Node::AsString(std::string& out, std::string& error) const {
    if (kind() != Kind::String) {
        error = Expected("string", kind());
        return false;
    }
    out = J(p_)->get<std::string>();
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

void ReadContext::Push(std::string_view name) {
    marks_.push_back(path_.size());
    if (!path_.empty()) path_ += '.';
    path_ += name;
}

void ReadContext::PushIndex(size_t index) {
    marks_.push_back(path_.size());
    path_ += '[' + std::to_string(index) + ']';
}

void ReadContext::Pop() {
    path_.resize(marks_.back());
    marks_.pop_back();
}

void ReadContext::Error(std::string_view message) {
    if (opts_.errors) opts_.errors->push_back({path_, std::string(message)});
    std::string_view sep = opts_.context.empty() ? "" : ": ";
    if (opts_.mode == ReadMode::Strict) {
        failed_ = true;
        Debug::LogError("json: {}{}member '{}': {}", opts_.context, sep, path_, message);
    } else {
        Debug::LogWarning("json: {}{}member '{}': {}; default kept", opts_.context, sep, path_, message);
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
    Json root;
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
    if (TooDeep(text)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    try {
        impl->root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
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
