// SqliteConnection: SqlConnection over one SQLite handle (WAL, busy wait, prepared-statement cache).
#include <sqlite3.h>

#include <map>

#include "server/storage/SqlConnection.h"

namespace legion::server {

namespace {

class SqliteConnection final : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            // SQLite can hand back a handle even when opening fails, so it is closed here, after
            // its message has been copied; closing null does nothing.
            sqlite3_close(db_);
            db_ = nullptr;
            throw StorageError("cannot open " + path + ": " + msg);
        }
        // Several connections (and processes) share the file: readers never block the writer.
        sqlite3_busy_timeout(db_, 10000);
        try {
            Exec("PRAGMA journal_mode=WAL");
            Exec("PRAGMA synchronous=NORMAL");
            Exec("PRAGMA foreign_keys=ON");
        } catch (...) {
            // A file that opens but cannot be read (a folder without rights): no destructor runs here.
            Release();
            throw;
        }
    }
    ~SqliteConnection() override { Release(); }

    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // SQLite numbers parameters from 1, so params[0] goes to index 1.
        for (size_t i = 0; i < params.size(); ++i) Bind(stmt, int(i) + 1, params[i]);
        std::vector<SqlRow> rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Code and message are taken before the reset, because later calls on the handle
                // may overwrite them.
                int ext = sqlite3_extended_errcode(db_);
                std::string msg = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
                    throw UniqueViolation(msg);
                }
                throw StorageError("sqlite: " + msg);
            }
            SqlRow row;
            int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL:
                        row.cols.emplace_back(std::monostate{});
                        break;
                    case SQLITE_INTEGER:
                        row.cols.emplace_back(int64_t(sqlite3_column_int64(stmt, c)));
                        break;
                    default: {
                        // The text call comes before the byte count, since it may convert the
                        // value: a REAL 1.5 becomes "1.5" with 3 bytes.
                        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.cols.emplace_back(std::string(p ? p : "", size_t(sqlite3_column_bytes(stmt, c))));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    // Takes the write lock at once, so waiting happens here under the busy timeout rather than at
    // a later step from reading to writing, which can fail without waiting.
    void BeginWrite() override { Exec("BEGIN IMMEDIATE"); }
    void BeginRead() override { Exec("BEGIN"); }
    void Commit() override { Exec("COMMIT"); }
    // Ignores the result, so a failed rollback cannot replace the exception that CreateSchema is
    // about to rethrow.
    void Rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

    void CreateSchema(const std::vector<std::string>& statements) override {
        BeginWrite();
        try {
            for (const auto& s : statements) Exec(s.c_str());
            Commit();
        } catch (...) {
            Rollback();
            throw;
        }
    }

  private:
    void Release() {
        // Statements go first: sqlite3_close refuses to close a handle that still has some.
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        cache_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw StorageError("sqlite: " + msg);
        }
    }

    // The whole SQL text is the key, and entries stay until Release, so changing values belong in
    // params, not in the text.
    sqlite3_stmt* Prepare(std::string_view sql) {
        auto it = cache_.find(std::string(sql));
        if (it != cache_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            throw StorageError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
        }
        cache_.emplace(std::string(sql), stmt);
        return stmt;
    }

    static void Bind(sqlite3_stmt* stmt, int idx, const SqlValue& v) {
        if (auto* i = std::get_if<int64_t>(&v)) {
            sqlite3_bind_int64(stmt, idx, *i);
        } else if (auto* s = std::get_if<std::string>(&v)) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement never points into the
            // caller's string.
            sqlite3_bind_text64(stmt, idx, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            sqlite3_bind_null(stmt, idx);
        }
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> cache_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace legion::server
