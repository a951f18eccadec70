// SqlConnection: the little of a database driver that SqlStorage needs, for SQLite and PostgreSQL.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/storage/Storage.h"

namespace legion::server {

using SqlValue = std::variant<std::monostate, int64_t, std::string>;  // monostate is NULL

struct SqlRow {
    std::vector<SqlValue> cols;
    bool IsNull(size_t i) const { return std::holds_alternative<std::monostate>(cols.at(i)); }
    int64_t Int(size_t i) const;
    std::string Text(size_t i) const;
    std::optional<std::string> OptText(size_t i) const;
};

// Thrown by Query for a unique-constraint violation, so that callers can turn it into an outcome.
struct UniqueViolation : StorageError {
    using StorageError::StorageError;
};

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    // Runs one statement with `?` placeholders bound to params, in order; returns its rows. Integers come
    // back as int64, text as string. Throws UniqueViolation or StorageError.
    virtual std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) = 0;
    // Begins a transaction that will write (SQLite takes the write lock at once, so two writers never
    // deadlock on an upgrade).
    virtual void BeginWrite() = 0;
    virtual void BeginRead() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;  // never throws
    // Runs the schema script once per database, serialised against other processes.
    virtual void CreateSchema(const std::vector<std::string>& statements) = 0;
};

// Connections opened on demand up to a bound; a lease returns its connection on destruction. A
// connection whose statement failed for a reason other than a constraint is dropped, not reused.
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;
    ConnectionPool(Factory factory, size_t maxConnections);

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> conn)
            : pool_(&pool), conn_(std::move(conn)) {}
        Lease(Lease&&) = default;
        ~Lease();
        SqlConnection& operator*() { return *conn_; }
        SqlConnection* operator->() { return conn_.get(); }
        void Discard() { discard_ = true; }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> conn_;
        bool discard_ = false;
    };
    Lease Acquire();

  private:
    void Return(std::unique_ptr<SqlConnection> conn, bool discard);

    Factory factory_;
    size_t max_;
    size_t open_ = 0;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable cv_;
};

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);
// A LISTEN on `channel` over a connection of its own; each NOTIFY payload goes to onEvent on the feed's
// thread. A lost connection is opened again.
std::unique_ptr<ChatFeed> OpenPostgresFeed(const std::string& url, const std::string& channel,
                                           std::function<void(const std::string&)> onEvent);

}  // namespace legion::server
