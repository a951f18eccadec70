// SaveStore: typed rows of table save, validated on load.
#include "engine/store/SaveStore.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/store/Database.h"
#include "engine/store/detail/Connection.h"

namespace engine {
namespace {

using store::detail::Value;

// The value itself only when it is not oversized; its storage class and size in any case.
constexpr const char* kSelect =
    "SELECT type, CASE WHEN length(CAST(value AS BLOB)) <= ? THEN value END, typeof(value), "
    "length(CAST(value AS BLOB)) FROM save WHERE key = ?";
// Replacing the whole row updates type together with value, so a key saved as another type never
// keeps its old tag.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO save(key, type, value) VALUES(?, ?, ?)";

const char* KindName(Value::Kind k) {
    switch (k) {
        case Value::Kind::Integer:
            return "integer";
        case Value::Kind::Real:
            return "real";
        case Value::Kind::Text:
            return "text";
        case Value::Kind::Blob:
            return "blob";
        default:
            return "null";
    }
}

}  // namespace

SaveStore::SaveStore() = default;
SaveStore::~SaveStore() = default;

bool SaveStore::Open(const std::string& path, store::Database::Mode mode) {
    // Cleared first, so that nothing from an earlier open remains in the report.
    report_ = {};
    db_ = store::Database::Open(path, mode, &report_);
    return db_ != nullptr;
}

void SaveStore::NoteDamaged(std::string_view key, std::string what) {
    if (db_) db_->NoteDamaged(std::string(key), std::move(what));
}

// Returns a copy, which stays valid after Close and does not grow when later loads note more
// damage.
std::vector<store::Database::Damage> SaveStore::Damaged() const {
    return db_ ? db_->Damaged() : std::vector<store::Database::Damage>{};
}

std::string SaveStore::BackUpDamaged() {
    return db_ ? db_->BackUpDamaged() : std::string();
}

void SaveStore::Close() {
    // The rollback must come before the handle is released: PlayerPrefs may hold the same
    // Database, which would then live on with the transaction still open.
    if (db_ && db_->InTransaction()) {
        Debug::LogWarning("SaveStore: closed inside a batch; its writes are rolled back");
        db_->Rollback();
    }
    db_.reset();
}

// Common path of the Save methods. Exactly one of the three values counts: s wins over d, and d
// over i, so the float and string callers pass 0 for i as a filler.
bool SaveStore::Put(std::string_view key, const char* type, int64_t i, const double* d,
                    const std::string_view* s) {
    if (!db_) {
        Debug::LogError("SaveStore: save of '{}' while closed", key);
        return false;
    }
    // Inside a transaction the check is skipped, since Begin has already been accepted; a save
    // that commits alone needs it each time.
    if (!db_->InTransaction() && !db_->BeforeWrite("a save")) return false;
    // The alternative held by the variant decides the storage class: int64_t gives INTEGER, double
    // REAL and string_view TEXT, which the loads later check.
    store::detail::Param value = i;
    if (d) value = *d;
    if (s) value = *s;
    return db_->connection().Run(kUpsert, {key, std::string_view(type), value});
}

bool SaveStore::SaveInt(std::string_view key, int32_t value) {
    return Put(key, "int", value, nullptr, nullptr);
}
bool SaveStore::SaveBool(std::string_view key, bool value) {
    return Put(key, "bool", value ? 1 : 0, nullptr, nullptr);
}
bool SaveStore::SaveFloat(std::string_view key, float value) {
    // SQLite turns a bound NaN into NULL, which LoadFloat would then report as malformed.
    // Infinities pass this test.
    if (std::isnan(value)) {
        Debug::LogError("SaveStore: refusing to save NaN under '{}'", key);
        return false;
    }
    double d = value;
    return Put(key, "float", 0, &d, nullptr);
}
bool SaveStore::SaveString(std::string_view key, std::string_view value) {
    return Put(key, "string", 0, nullptr, &value);
}
bool SaveStore::SaveDateTime(std::string_view key, DateTime value) {
    return Put(key, "datetime", value.Ticks(), nullptr, nullptr);
}

namespace {

// The stored value of `key` when it has `type`; logs, notes the damage and returns nullopt for a
// foreign type or an oversized value.
std::optional<Value> Fetch(const std::shared_ptr<store::Database>& db, std::string_view key,
                           const char* type) {
    if (!db) return std::nullopt;
    auto row = db->connection().QueryRow(kSelect, {static_cast<int64_t>(SaveStore::kMaxTextBytes), key});
    // An absent key and a failed query both end here; neither is noted as damage.
    if (!row) return std::nullopt;
    // The type tag is compared before the value is looked at, so an "int" row read by LoadBool
    // counts as foreign even when it holds 0 or 1.
    if ((*row)[0].s != type) {
        Debug::LogWarning("SaveStore: '{}' is stored as {}, not {}; default used", key, (*row)[0].s, type);
        db->NoteDamaged(std::string(key), "stored as " + (*row)[0].s + ", not " + type);
        return std::nullopt;
    }
    // The query yields NULL in place of an oversized value, and typeof tells that from a stored
    // NULL. With the limit at 4194304, a text of 4194304 bytes is returned, while one of 4194305
    // arrives as NULL with typeof "text". A stored NULL has typeof "null", passes on and is
    // rejected by the Load methods as malformed.
    if ((*row)[1].kind == Value::Kind::Null && (*row)[2].s != "null") {
        Debug::LogWarning("SaveStore: '{}' holds {} bytes, above the limit of {}; default used", key,
                          (*row)[3].i, SaveStore::kMaxTextBytes);
        db->NoteDamaged(std::string(key), std::to_string((*row)[3].i) + " bytes, above the size limit");
        return std::nullopt;
    }
    return (*row)[1];
}

// Called when the type tag matches but the value does not fit it. Noting the key makes the
// database copy the file before a later write can replace the value; returning the default is left
// to the caller.
void Malformed(const std::shared_ptr<store::Database>& db, std::string_view key, const char* type,
               const Value& v) {
    Debug::LogWarning("SaveStore: '{}' ({}) holds a malformed {} value; default used", key, type,
                      KindName(v.kind));
    db->NoteDamaged(std::string(key), std::string("a malformed ") + type + " (" + KindName(v.kind) + ")");
}

}  // namespace

int32_t SaveStore::LoadInt(std::string_view key, int32_t def) const {
    auto v = Fetch(db_, key, "int");
    if (!v) return def;
    // Checked on the 64-bit value before the cast: 2147483648 is noted as damaged instead of
    // wrapping to a negative number.
    if (v->kind != Value::Kind::Integer || v->i < INT32_MIN || v->i > INT32_MAX) {
        Malformed(db_, key, "int", *v);
        return def;
    }
    return static_cast<int32_t>(v->i);
}

bool SaveStore::LoadBool(std::string_view key, bool def) const {
    auto v = Fetch(db_, key, "bool");
    if (!v) return def;
    // Only 0 and 1 are ever saved, so a 2 counts as damage rather than as true.
    if (v->kind != Value::Kind::Integer || (v->i != 0 && v->i != 1)) {
        Malformed(db_, key, "bool", *v);
        return def;
    }
    return v->i == 1;
}

float SaveStore::LoadFloat(std::string_view key, float def) const {
    auto v = Fetch(db_, key, "float");
    if (!v) return def;
    // A whole number put in by another client, such as 3 typed in sqlite3, is accepted and loads
    // as 3.0f.
    if (v->kind == Value::Kind::Integer) return static_cast<float>(v->i);
    if (v->kind != Value::Kind::Real) {
        Malformed(db_, key, "float", *v);
        return def;
    }
    return static_cast<float>(v->d);
}

std::string SaveStore::LoadString(std::string_view key, std::string_view def) const {
    auto v = Fetch(db_, key, "string");
    if (!v) return std::string(def);
    if (v->kind != Value::Kind::Text) {
        Malformed(db_, key, "string", *v);
        return std::string(def);
    }
    return v->s;
}

DateTime SaveStore::LoadDateTime(std::string_view key, DateTime def) const {
    auto v = Fetch(db_, key, "datetime");
    if (!v) return def;
    // Ticks are held to the range 0 to MaxValue, both included, before FromTicks sees them.
    if (v->kind != Value::Kind::Integer || v->i < 0 || v->i > DateTime::MaxValue().Ticks()) {
        Malformed(db_, key, "datetime", *v);
        return def;
    }
    return DateTime::FromTicks(v->i);
}

bool SaveStore::KeyExists(std::string_view key) const {
    // Tests only that the row is there, so it is true even for a value that every load would
    // reject. A closed store or a failed query gives false.
    return db_ && db_->connection().QueryRow("SELECT 1 FROM save WHERE key = ?", {key}).has_value();
}

bool SaveStore::DeleteKey(std::string_view key) {
    // Deleting an absent key still returns true, because the statement succeeds without matching a
    // row.
    if (!db_ || (!db_->InTransaction() && !db_->BeforeWrite("a delete"))) return false;
    return db_->connection().Run("DELETE FROM save WHERE key = ?", {key});
}

bool SaveStore::Begin() {
    if (!db_) {
        Debug::LogError("SaveStore: Begin while closed");
        return false;
    }
    return db_->Begin();
}

bool SaveStore::Commit() {
    return db_ && db_->Commit();
}

void SaveStore::Rollback() {
    if (db_) db_->Rollback();
}

// When Begin is refused, open_ stays false: Commit then returns false and the destructor does
// nothing, so no transaction is ended that this Batch did not start.
SaveStore::Batch::Batch(SaveStore& store) : store_(store), open_(store.Begin()) {}

SaveStore::Batch::~Batch() {
    if (!open_) return;
    Debug::LogWarning("SaveStore: batch ended without Commit; rolled back");
    store_.Rollback();
}

bool SaveStore::Batch::Commit() {
    if (!open_) return false;
    // Cleared before the commit, whatever its result: a failed outermost Commit has already rolled
    // back, and the destructor must not roll back again or undo a transaction this Batch had only
    // joined.
    open_ = false;
    return store_.Commit();
}

}  // namespace engine
