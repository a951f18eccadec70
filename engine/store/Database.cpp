// Database: opening, validation, moving unreadable files aside, and the per-path registry.
#include "engine/store/Database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/store/detail/Connection.h"

namespace engine::store {
namespace fs = std::filesystem;

namespace detail {

// Copies one column of the current row into a Value of its own, because SQLite's text and blob
// pointers die with the next step, reset or finalize. The stored type picks the kind, not the
// declared one; a NULL column returns the Value as constructed.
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
            // SQLite returns a null pointer for a zero-length blob; the kind is then Blob with
            // empty bytes.
            if (const void* bytes = sqlite3_column_blob(st, i))
                v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(st, i)));
            break;
        default:
            break;
    }
    return v;
}

namespace {

// Extended codes keep the primary code in their low byte, so the mask also catches the variants:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsUnreadable(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

}  // namespace

Connection::~Connection() {
    Close();
}

void Connection::Close() {
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is unfinalized and
    // would leave the file open. Every pointer Prepare handed out is dead after this.
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    cache_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    depth_ = 0;
    txFailed_ = false;
}

// Besides logging, it marks the open transaction as failed, which turns the outermost Commit into
// a rollback even when the caller ignored the failed call.
void Connection::Fault(const char* sql) {
    Debug::LogError("store: SQL failed ({}): {}", sqlite3_errmsg(db_), sql);
    if (depth_ > 0) txFailed_ = true;
}

// For statements without parameters. Unlike Run, a failure here does not mark the transaction, so
// the caller has to act on the result.
bool Connection::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Debug::LogError("store: SQL failed ({}): {}", err ? err : "?", sql);
    sqlite3_free(err);
    return false;
}

// Hands out one cached statement per SQL, owned by the connection until Close. Two uses of the
// same SQL must not overlap, as the second call resets the first one's cursor.
sqlite3_stmt* Connection::Prepare(const char* sql) {
    if (!db_) return nullptr;
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_reset(it->second);
        // sqlite3_reset keeps the old bindings, so without this a parameter left unbound would
        // carry the previous call's value.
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
    // SQLite numbers parameters from 1.
    int i = 1;
    for (const Param& p : params) {
        int rc = SQLITE_OK;
        if (auto* n = std::get_if<int64_t>(&p))
            rc = sqlite3_bind_int64(st, i, *n);
        else if (auto* d = std::get_if<double>(&p))
            rc = sqlite3_bind_double(st, i, *d);
        else {
            auto s = std::get<std::string_view>(p);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view need not outlive
            // the call.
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

// Returns the first row only. An empty result and a failure both give nullopt, and *ok tells them
// apart: true when no row matched, false when the query failed.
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
    // Stepping once leaves the SELECT open after a row; the reset ends its read, which would
    // otherwise hold an old snapshot and keep a checkpoint from finishing.
    sqlite3_reset(st);
    return row;
}

// On an error part-way the rows read so far are still returned; the log and the transaction's
// failed mark are the only signs of it.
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

// Calls nest by count: only the outermost reaches SQLite, which has no nested BEGIN. Each
// successful Begin needs its own Commit, or one Rollback for all of them.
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
    // An inner Commit writes nothing and only reports whether a write has failed so far. With two
    // Begins and a failed Run, the first Commit brings the depth to 1 and returns false; the
    // second brings it to 0, rolls back and returns false.
    if (--depth_ > 0) return !txFailed_;
    if (txFailed_) {
        Exec("ROLLBACK");
        Debug::LogError("store: a write in the transaction failed; rolled back, previous values kept");
        txFailed_ = false;
        return false;
    }
    if (!Exec("COMMIT")) {
        // A COMMIT that fails, for instance as busy, can leave the transaction open, and the next
        // BEGIN would then be refused.
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

// Drops the whole transaction from any depth. An outer level that still calls Commit afterwards
// finds depth 0 and gets false.
void Connection::Rollback() {
    if (depth_ == 0) return;
    depth_ = 0;
    txFailed_ = false;
    Exec("ROLLBACK");
}

// Opens for writing and validates in a fixed order: access, journal mode, integrity, tables,
// layout. Each failure closes the connection, and the result tells Database::Open whether to move
// the file aside, fall back to reading or give up.
Connection::OpenResult Connection::Open(const std::string& path, std::string& reason) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return OpenResult::Failed;
    }
    // SQLite falls back to reading when the file is write-protected.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file cannot be written";
        Close();
        return OpenResult::NotWritable;
    }
    sqlite3_busy_timeout(db_, 2000);
    auto fail = [&](const std::string& why) {
        // The code and message live in the connection, so both are read before Close discards it.
        int code = sqlite3_extended_errcode(db_);
        reason = why + " (" + sqlite3_errmsg(db_) + ")";
        Close();
        if (IsUnreadable(code)) return OpenResult::Unreadable;
        code &= 0xff;
        return code == SQLITE_READONLY || code == SQLITE_CANTOPEN ? OpenResult::NotWritable
                                                                  : OpenResult::Failed;
    };
    bool ok = false;
    QueryRow("PRAGMA journal_mode=WAL", {}, &ok);
    if (!ok) return fail("journal mode");
    if (!Exec("PRAGMA synchronous=NORMAL")) return fail("synchronous");
    // Runs before the tables are created, so that no schema is written into a damaged file.
    // CheckIntegrity has already closed the connection and set the reason.
    if (OpenResult r = CheckIntegrity(reason); r != OpenResult::Ok) return r;
    // IF NOT EXISTS accepts an existing table whatever its columns are, which is why CheckSchema
    // follows.
    if (!Exec("CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)")) {
        return fail("schema");
    }
    return CheckSchema(reason);
}

// Tries a plain read-only open first, then an immutable one, and validates whichever worked. It
// creates no tables, so a file without them fails the schema check.
Connection::OpenResult Connection::OpenReadOnly(const std::string& path, std::string& reason) {
    Close();
    auto open = [&](const std::string& name, int flags) {
        Close();
        if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | flags, nullptr) != SQLITE_OK) {
            reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // A first read, unlogged: its failure only chooses the second way of opening.
        bool ok =
            sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) reason = sqlite3_errmsg(db_);
        return ok;
    };
    if (!open(path, 0)) {
        // A journal in WAL mode needs its index file (-shm) beside the database, which a directory
        // that cannot be written does not let SQLite create. Without a log file (-wal) there is
        // nothing outside the main file, so it can be read as an unchanging file.
        std::error_code ec;
        if (fs::exists(path + "-wal", ec))
            Debug::LogWarning("store: {}-wal cannot be read here; the save is read without its last writes",
                              path);
        std::string uri = "file:";
        for (unsigned char c : fs::absolute(path, ec).string()) {
            // These three characters have a meaning in a URI: a '#' in the path becomes "%23",
            // which with its terminator fills hex exactly. Left as it is, it would cut the file
            // name short.
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                uri += hex;
            } else {
                uri += static_cast<char>(c);
            }
        }
        if (!open(uri + "?immutable=1", SQLITE_OPEN_URI)) {
            Close();
            return OpenResult::Failed;
        }
    }
    OpenResult result = CheckIntegrity(reason);
    if (result == OpenResult::Ok) result = CheckSchema(reason);
    // Unreadable asks the caller to move the file aside, which a read-only open must not lead to,
    // so it becomes Failed.
    return result == OpenResult::Unreadable ? OpenResult::Failed : result;
}

Connection::OpenResult Connection::CheckIntegrity(std::string& reason) {
    bool ok = false;
    auto check = QueryRow("PRAGMA quick_check", {}, &ok);
    // quick_check answers with the single row "ok" for a sound file; otherwise its first row
    // describes the damage and becomes the reason.
    if (!ok || !check || check->empty() || (*check)[0].s != "ok") {
        reason = "integrity check: " +
                 (check && !check->empty() ? (*check)[0].s : std::string(sqlite3_errmsg(db_)));
        Close();
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

Connection::OpenResult Connection::CheckSchema(std::string& reason) {
    // Tables of the same name with other columns (names, declared types or keys) would make every
    // later query fail or change the stored values' types.
    auto columns = [&](const char* sql) {
        std::string layout;
        for (auto& row : QueryAll(sql, {})) {
            std::string type = row[2].s;
            for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // In table_info, column 1 is the name, 2 the declared type and 5 the key position, 0
            // for none. The key column gives "key TEXT KEY,"; value, which has no type, gives
            // "value ," with the space kept.
            layout += row[1].s + " " + type + (row[5].i ? " KEY" : "") + ",";
        }
        return layout;
    };
    const std::string save = columns("PRAGMA table_info(save)");
    const std::string prefs = columns("PRAGMA table_info(prefs)");
    // A missing table yields an empty layout and fails too. Constraints such as NOT NULL are not
    // part of the comparison.
    if (save != "key TEXT KEY,type TEXT,value ," || prefs != "key TEXT KEY,value ,") {
        reason = "wrong schema: save(" + save + ") prefs(" + prefs + ")";
        Close();
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

}  // namespace detail

namespace {

constexpr const char* kTimeFormat = "yyyyMMddHHmmss";

// "<base>", or "<base>-2", "<base>-3" ... when that name is taken.
std::string FreeName(const std::string& base) {
    std::string name = base;
    std::error_code ec;
    // The time in a name is only exact to the second, so names can collide. A stray "-wal" also
    // counts as taken, because SQLite would treat it as the log of the file moved there. If base
    // and base-2 exist, the result is base-3.
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames the file and its journal companions to <path>.corrupt-<time>; false when that fails.
bool MoveAside(const std::string& path, std::string& target) {
    // The connection to path must be closed by now; each way Connection::Open reports Unreadable
    // has closed it.
    target = FreeName(path + ".corrupt-" + DateTime::UtcNow().ToString(kTimeFormat));
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Debug::LogError("store: cannot move {} aside to {}: {}", path, target, ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        // The companions follow under matching names, so the moved database keeps its log and the
        // fresh one does not meet a foreign log at the old path. A failure here is ignored, as the
        // main file has already moved.
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return true;
}

// True when a file can be created in dir (so SQLite can keep its journal there). A real attempt,
// not a permission test: permission bits do not stop root, a read-only mount or an immutable dir do.
bool DirWritable(const fs::path& dir) {
    std::string probe = (dir / (".write-check-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST means the probe's name is already there, perhaps from an earlier process with the
    // same id, and counts as writable; Connection::Open still tests the database file itself.
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The rows of an unreadable file that a table scan still reaches, bypassing every index (a damaged
// key index alone leaves them all readable). Reading stops at the first damaged page of a table.
struct SalvagedRow {
    std::string table;
    // In the order of the SELECT's columns, which WriteSalvaged relies on when it binds by
    // position.
    std::vector<detail::Value> values;
};

// Has to run before MoveAside, as it reads the file at its original path. It opens a handle of its
// own, without the checks that made Connection refuse the file.
std::vector<SalvagedRow> ReadSalvageable(const std::string& path) {
    std::vector<SalvagedRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still allocates a handle that must be released; closing null does
        // nothing.
        sqlite3_close(db);
        return rows;
    }
    const std::pair<const char*, const char*> tables[] = {
        {"save", "SELECT key, type, value FROM save NOT INDEXED"},
        {"prefs", "SELECT key, value FROM prefs NOT INDEXED"},
    };
    for (const auto& [table, sql] : tables) {
        sqlite3_stmt* st = nullptr;
        // A table that is missing or has other columns fails to prepare and is skipped, so the
        // other one can still be read.
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                SalvagedRow& row = rows.emplace_back();
                row.table = table;
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    row.values.push_back(detail::Column(st, i));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Writes salvaged rows into the fresh database in one transaction; the number written.
int WriteSalvaged(sqlite3* db, const std::vector<SalvagedRow>& rows) {
    if (rows.empty() || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
    int written = 0;
    for (const SalvagedRow& row : rows) {
        // OR REPLACE because a scan past a damaged key index can meet one key twice: the later row
        // wins, and both are counted as written.
        const char* sql = row.table == "save"
                              ? "INSERT OR REPLACE INTO save(key, type, value) VALUES(?, ?, ?)"
                              : "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) break;
        for (size_t i = 0; i < row.values.size(); ++i) {
            const detail::Value& v = row.values[i];
            int at = static_cast<int>(i) + 1;
            switch (v.kind) {
                case detail::Value::Kind::Integer:
                    sqlite3_bind_int64(st, at, v.i);
                    break;
                case detail::Value::Kind::Real:
                    sqlite3_bind_double(st, at, v.d);
                    break;
                case detail::Value::Kind::Text:
                    sqlite3_bind_text(st, at, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
                    break;
                case detail::Value::Kind::Blob:
                    sqlite3_bind_blob(st, at, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
                    break;
                case detail::Value::Kind::Null:
                    sqlite3_bind_null(st, at);
                    break;
            }
        }
        // A row the fresh schema refuses (a null key or type) is left behind in the moved file.
        if (sqlite3_step(st) == SQLITE_DONE) ++written;
        sqlite3_finalize(st);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Nothing was kept, so the count is 0 however many inserts went through.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    return written;
}

// Shares one Database per file in the process. The weak pointers keep none of them open: once the
// last owner lets go, the next Open finds an expired entry and replaces it.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<Database>> open;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Gives Open's refusals one form: a log line, the reason in the report, and null. Other fields of
// the caller's report stay as they were.
std::shared_ptr<Database> Refuse(const std::string& path, const std::string& why,
                                 Database::OpenReport* report) {
    Debug::LogError("store: cannot open {}: {}", path, why);
    if (report) report->problem = why;
    return nullptr;
}

}  // namespace

Database::Database(std::string path, std::unique_ptr<detail::Connection> connection, OpenReport report)
    : path_(std::move(path)), connection_(std::move(connection)), report_(std::move(report)) {}

// Defined here because the unique_ptr member needs the complete Connection type to delete it.
Database::~Database() = default;

std::shared_ptr<Database> Database::Open(const std::string& path, Mode mode, OpenReport* reportOut) {
    std::error_code ec;
    // Different spellings of a path must share one entry: "a/../save.db" and "save.db" give the
    // same key. The weakly_ form also accepts a file that does not exist yet.
    std::string key = fs::weakly_canonical(fs::absolute(path, ec), ec).string();
    if (key.empty()) key = path;
    Registry& reg = TheRegistry();
    // Held until the end, so two threads cannot both open, move aside or create the same file.
    std::lock_guard lock(reg.mutex);
    // An open database is returned as it is, whatever mode this call asks for; its report tells
    // whether it is read-only.
    if (auto existing = reg.open[key].lock()) {
        if (reportOut) *reportOut = existing->Report();
        return existing;
    }

    using Result = detail::Connection::OpenResult;
    OpenReport report;
    if (fs::is_directory(path, ec)) return Refuse(path, "it is a directory, not a save file", reportOut);
    // Taken before the writable open, which can create the file.
    const bool exists = fs::exists(path, ec);
    fs::path dir = fs::absolute(path, ec).parent_path();
    bool writable = mode == Mode::ReadWrite;
    if (!writable) {
        report.problem = "opened read-only on request";
    } else if (!DirWritable(dir)) {
        writable = false;
        report.problem = "the directory " + dir.string() + " cannot be written";
    }

    auto connection = std::make_unique<detail::Connection>();
    std::string reason;
    if (writable) {
        Result result = connection->Open(path, reason);
        if (result == Result::Unreadable) {
            std::vector<SalvagedRow> rows = ReadSalvageable(path);
            std::string target;
            if (!MoveAside(path, target))
                return Refuse(path, reason + "; it cannot be moved aside", reportOut);
            report.movedAside = target;
            report.problem = reason;
            std::string fresh;
            // The old file is gone from path, so this creates an empty database. Its outcome
            // replaces result, and the checks below then judge the fresh file.
            result = connection->Open(path, fresh);
            if (result == Result::Ok) report.salvagedRows = WriteSalvaged(connection->handle(), rows);
            Debug::LogError(
                "store: {} cannot be read ({}); moved aside to {}; a fresh database holds the {} of its "
                "{} rows that a table scan could still read",
                path, reason, target, report.salvagedRows, rows.size());
            reason = fresh;
        }
        // Not fatal: the read-only branch below takes over, with this reason as the reported
        // problem.
        if (result == Result::NotWritable) {
            writable = false;
            report.problem = reason;
        } else if (result != Result::Ok) {
            return Refuse(path, reason, reportOut);
        }
    }
    if (!writable) {
        if (!exists) return Refuse(path, report.problem + "; there is no save to read", reportOut);
        if (connection->OpenReadOnly(path, reason) != Result::Ok) return Refuse(path, reason, reportOut);
        report.readOnly = true;
        Debug::LogWarning("store: {} is open read-only ({}); nothing will be written", path, report.problem);
    }
    // Copied out before the report is moved into the object.
    if (reportOut) *reportOut = report;
    std::shared_ptr<Database> db(new Database(path, std::move(connection), std::move(report)));
    reg.open[key] = db;
    return db;
}

bool Database::Begin() {
    // Only the outermost level asks BeforeWrite, since the copy it may make cannot run once a
    // transaction is open.
    if (!connection_->InTransaction() && !BeforeWrite("a transaction")) return false;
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
// Commits at synchronous=NORMAL can still be lost in a power failure; this makes those made so far
// durable. A read-only database has nothing to sync and reports success.
bool Database::Flush() {
    if (report_.readOnly) return true;
    // In WAL mode the journal is the log itself; its frames hold every commit not yet copied into
    // the main file, so syncing it makes them durable as a commit at synchronous=FULL would.
    sqlite3_file* log = nullptr;
    sqlite3* db = connection_->handle();
    // A null pMethods means that SQLite has not opened the log file, so there is no xSync to call.
    if (db && sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods) {
        if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK) return true;
        Debug::LogError("store: cannot sync the log of {}", path_);
        return false;
    }
    // No log open: a checkpoint syncs whatever the main file holds.
    bool ok = false;
    connection_->QueryRow("PRAGMA wal_checkpoint(PASSIVE)", {}, &ok);
    return ok;
}

// Keeps the first finding per key, so reading a damaged value again neither logs nor lists it
// twice.
void Database::NoteDamaged(std::string key, std::string what) {
    for (const Damage& d : damaged_) {
        if (d.key == key) return;
    }
    Debug::LogWarning("store: damaged value '{}' in {}: {}", key, path_, what);
    damaged_.push_back({std::move(key), std::move(what)});
}

// Copies the file at most once per object and returns the copy's path, or "" if there is none.
// Success and failure are both remembered; being inside a transaction is not, so a later call can
// still make the copy.
std::string Database::BackUpDamaged() {
    if (damaged_.empty() || !backup_.empty() || backupFailed_) return backup_;
    if (report_.readOnly) return backup_;
    // VACUUM INTO writes a consistent copy, the log's committed pages included; it cannot run inside
    // a transaction, which Begin respects by copying before it begins.
    if (connection_->InTransaction()) {
        Debug::LogError("store: the copy of the damaged {} is due inside a transaction", path_);
        return backup_;
    }
    std::string target = FreeName(path_ + ".damaged-" + DateTime::UtcNow().ToString(kTimeFormat));
    // VACUUM INTO refuses a target that already has content, hence the free name.
    if (!connection_->Run("VACUUM INTO ?", {std::string_view(target)})) {
        backupFailed_ = true;
        Debug::LogError("store: cannot copy the damaged {} to {}", path_, target);
        return backup_;
    }
    std::string keys;
    for (const Damage& d : damaged_) keys += (keys.empty() ? "" : ", ") + d.key;
    Debug::LogWarning("store: {} holds damaged values ({}); copied to {} before it is written", path_, keys,
                      target);
    backup_ = target;
    return backup_;
}

// The gate before a write. With one damaged value and no copy yet, it makes the copy and returns
// true; later calls see backup_ set and pass at once, even if more damage has been noted since.
bool Database::BeforeWrite(const char* what) {
    const char* refusal = nullptr;
    if (report_.readOnly) {
        refusal = "it is open read-only";
    } else if (!damaged_.empty() && backup_.empty() && BackUpDamaged().empty()) {
        refusal = "its damaged values could not be copied first";
    }
    if (!refusal) return true;
    // One line per database: a refused save would otherwise log every one of its values.
    if (!refusalLogged_) Debug::LogError("store: {} in {} refused: {}", what, path_, refusal);
    refusalLogged_ = true;
    return false;
}

}  // namespace engine::store
