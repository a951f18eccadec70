// Database: opening, validation, moving unreadable files aside, and the per-path registry.
#include "engine/store/Database.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/store/detail/Connection.h"

namespace engine::store {
namespace fs = std::filesystem;

namespace detail {

namespace {

Value Column(sqlite3_stmt* st, int i) {
    Value v;
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            v.kind = Value::Kind::Integer;
            v.i = sqlite3_column_int64(st, i);
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Kind::Real;
            v.d = sqlite3_column_double(st, i);
            break;
        case SQLITE_TEXT:
            v.kind = Value::Kind::Text;
            v.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                       static_cast<size_t>(sqlite3_column_bytes(st, i)));
            break;
        case SQLITE_BLOB:
            v.kind = Value::Kind::Blob;
            break;
        default:
            break;
    }
    return v;
}

bool IsUnreadable(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

}  // namespace

Connection::~Connection() {
    Close();
}

void Connection::Close() {
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    cache_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    depth_ = 0;
    txFailed_ = false;
}

void Connection::Fault(const char* sql) {
    Debug::LogError("store: SQL failed ({}): {}", sqlite3_errmsg(db_), sql);
    if (depth_ > 0) txFailed_ = true;
}

bool Connection::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Debug::LogError("store: SQL failed ({}): {}", err ? err : "?", sql);
    sqlite3_free(err);
    return false;
}

sqlite3_stmt* Connection::Prepare(const char* sql) {
    if (!db_) return nullptr;
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        Fault(sql);
        return nullptr;
    }
    cache_[sql] = st;
    return st;
}

bool Connection::Bind(sqlite3_stmt* st, std::initializer_list<Param> params) {
    int i = 1;
    for (const Param& p : params) {
        int rc = SQLITE_OK;
        if (auto* n = std::get_if<int64_t>(&p))
            rc = sqlite3_bind_int64(st, i, *n);
        else if (auto* d = std::get_if<double>(&p))
            rc = sqlite3_bind_double(st, i, *d);
        else {
            auto s = std::get<std::string_view>(p);
            rc = sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return false;
        ++i;
    }
    return true;
}

bool Connection::Run(const char* sql, std::initializer_list<Param> params) {
    sqlite3_stmt* st = Prepare(sql);
    if (!st) return false;
    bool ok = Bind(st, params) && sqlite3_step(st) == SQLITE_DONE;
    if (!ok) Fault(sql);
    sqlite3_reset(st);
    return ok;
}

std::optional<std::vector<Value>> Connection::QueryRow(const char* sql, std::initializer_list<Param> params,
                                                       bool* ok) {
    if (ok) *ok = false;
    sqlite3_stmt* st = Prepare(sql);
    if (!st || !Bind(st, params)) return std::nullopt;
    int rc = sqlite3_step(st);
    std::optional<std::vector<Value>> row;
    if (rc == SQLITE_ROW) {
        row.emplace();
        for (int i = 0; i < sqlite3_column_count(st); ++i) row->push_back(Column(st, i));
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (ok) *ok = true;
    } else {
        Fault(sql);
    }
    sqlite3_reset(st);
    return row;
}

std::vector<std::vector<Value>> Connection::QueryAll(const char* sql, std::initializer_list<Param> params) {
    std::vector<std::vector<Value>> rows;
    sqlite3_stmt* st = Prepare(sql);
    if (!st || !Bind(st, params)) return rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Value>& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(Column(st, i));
    }
    if (rc != SQLITE_DONE) Fault(sql);
    sqlite3_reset(st);
    return rows;
}

bool Connection::Begin() {
    if (!db_) return false;
    if (depth_ == 0) {
        // IMMEDIATE takes the write lock now, so a batch never fails half-way on a busy database.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        txFailed_ = false;
    }
    ++depth_;
    return true;
}

bool Connection::Commit() {
    if (depth_ == 0) {
        Debug::LogError("store: Commit without Begin");
        return false;
    }
    if (--depth_ > 0) return !txFailed_;
    if (txFailed_) {
        Exec("ROLLBACK");
        Debug::LogError("store: a write in the transaction failed; rolled back, previous values kept");
        txFailed_ = false;
        return false;
    }
    if (!Exec("COMMIT")) {
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

void Connection::Rollback() {
    if (depth_ == 0) return;
    depth_ = 0;
    txFailed_ = false;
    Exec("ROLLBACK");
}

Connection::OpenResult Connection::Open(const std::string& path, std::string& reason) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, 2000);
    auto fail = [&](const std::string& why) {
        int code = sqlite3_extended_errcode(db_);
        reason = why + " (" + sqlite3_errmsg(db_) + ")";
        Close();
        return IsUnreadable(code) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    bool ok = false;
    QueryRow("PRAGMA journal_mode=WAL", {}, &ok);
    if (!ok) return fail("journal mode");
    if (!Exec("PRAGMA synchronous=NORMAL")) return fail("synchronous");
    auto check = QueryRow("PRAGMA quick_check", {}, &ok);
    if (!ok) return fail("integrity check");
    if (!check || check->empty() || (*check)[0].s != "ok") {
        reason = "integrity check: " + (check && !check->empty() ? (*check)[0].s : std::string("no answer"));
        Close();
        return OpenResult::Unreadable;
    }
    if (!Exec("CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)")) {
        return fail("schema");
    }
    // Tables of the same name with other columns would make every later query fail.
    auto columns = [&](const char* sql) {
        std::string names;
        for (auto& row : QueryAll(sql, {})) names += row[1].s + ",";
        return names;
    };
    if (columns("PRAGMA table_info(save)") != "key,type,value," ||
        columns("PRAGMA table_info(prefs)") != "key,value,") {
        reason = "wrong schema";
        Close();
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

}  // namespace detail

namespace {

// Renames the file and its journal companions to <path>.corrupt-<time>; false when that fails.
bool MoveAside(const std::string& path, std::string& target) {
    std::string base = path + ".corrupt-" + DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Debug::LogError("store: cannot move {} aside to {}: {}", path, target, ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return true;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<Database>> open;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

}  // namespace

Database::Database(std::string path, std::unique_ptr<detail::Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::~Database() = default;

std::shared_ptr<Database> Database::Open(const std::string& path) {
    std::error_code ec;
    std::string key = fs::weakly_canonical(fs::absolute(path, ec), ec).string();
    if (key.empty()) key = path;
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    if (auto existing = reg.open[key].lock()) return existing;

    auto connection = std::make_unique<detail::Connection>();
    std::string reason;
    auto result = connection->Open(path, reason);
    if (result == detail::Connection::OpenResult::Unreadable) {
        std::string target;
        if (!MoveAside(path, target)) return nullptr;
        Debug::LogError("store: {} cannot be read ({}); moved aside to {} and starting a fresh database",
                        path, reason, target);
        result = connection->Open(path, reason);
    }
    if (result != detail::Connection::OpenResult::Ok) {
        Debug::LogError("store: cannot open {}: {}", path, reason);
        return nullptr;
    }
    std::shared_ptr<Database> db(new Database(path, std::move(connection)));
    reg.open[key] = db;
    return db;
}

bool Database::Begin() {
    return connection_->Begin();
}
bool Database::Commit() {
    return connection_->Commit();
}
void Database::Rollback() {
    connection_->Rollback();
}
bool Database::InTransaction() const {
    return connection_->InTransaction();
}
void Database::Checkpoint() {
    connection_->QueryRow("PRAGMA wal_checkpoint(PASSIVE)", {});
}

}  // namespace engine::store
