// PlayerPrefs: settings in table prefs, typed by the value's SQLite storage class.
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Debug.h"
#include "engine/store/Database.h"
#include "engine/store/detail/Connection.h"

namespace engine {
namespace {

using store::detail::Value;

// Holds the one database handle behind every static call of PlayerPrefs. It is built on first use
// and is null until an Open succeeds and again after Close, so callers test it before they use it.
std::shared_ptr<store::Database>& Db() {
    static std::shared_ptr<store::Database> db;
    return db;
}

constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)";

// Writes first let the database copy damaged values aside and refuse on a read-only file.
bool Writable() {
    // An open transaction has already passed Begin, which a read-only database refuses, so only a
    // write that commits alone asks BeforeWrite. Callers must have ruled out a null Db().
    return Db()->InTransaction() || Db()->BeforeWrite("a settings change");
}

// A stored NULL still comes back as a Value, so HasKey reports it while the typed gets return
// their default.
std::optional<Value> Fetch(std::string_view key) {
    if (!Db()) return std::nullopt;
    auto row = Db()->connection().QueryRow(kSelect, {key});
    if (!row) return std::nullopt;
    return (*row)[0];
}

void Put(std::string_view key, store::detail::Param value) {
    if (!Db()) {
        Debug::LogError("PlayerPrefs: set of '{}' before Open; dropped", key);
        return;
    }
    if (!Writable()) return;
    // The row is replaced whole and takes the new storage class: after SetInt then SetString on
    // one key, GetInt returns its default.
    Db()->connection().Run(kUpsert, {key, value});
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    // The previous handle is replaced even when the open fails, which leaves the settings closed.
    Db() = store::Database::Open(path);
    return Db() != nullptr;
}

void PlayerPrefs::Close() {
    Db().reset();
}

bool PlayerPrefs::IsOpen() {
    return Db() != nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    auto v = Fetch(key);
    // SQLite integers have 64 bits, so the range is checked before the cast: a stored 3000000000
    // gives def, not a wrapped number.
    if (!v || v->kind != Value::Kind::Integer || v->i < INT32_MIN || v->i > INT32_MAX) return def;
    return static_cast<int>(v->i);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Put(key, static_cast<int64_t>(value));
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    auto v = Fetch(key);
    // Integers are not converted: a 1 stored by SetInt reads as def here.
    if (!v || v->kind != Value::Kind::Real) return def;
    return static_cast<float>(v->d);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Put(key, static_cast<double>(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    auto v = Fetch(key);
    if (!v || v->kind != Value::Kind::Text) return std::string(def);
    return v->s;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Put(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Fetch(key).has_value();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    // Db() is tested first because Writable dereferences it.
    if (Db() && Writable()) Db()->connection().Run("DELETE FROM prefs WHERE key = ?", {key});
}

void PlayerPrefs::DeleteAll() {
    if (Db() && Writable()) Db()->connection().Run("DELETE FROM prefs", {});
}

void PlayerPrefs::Save() {
    if (Db()) Db()->Flush();
}

}  // namespace engine
