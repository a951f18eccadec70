// Database: the one SQLite save file that the save store and the stored settings share.
#pragma once

#include <memory>
#include <string>

namespace engine::store {

namespace detail {
class Connection;
}

// A database file opened once per path: SaveStore::Open(path) and PlayerPrefs::Open(path) with the
// same path get the same Database (and so one connection and one transaction state). It closes when
// the last holder lets go.
//
// Schema (inspectable with the sqlite3 client):
//   save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)   -- the typed save store
//   prefs(key TEXT PRIMARY KEY, value)                      -- stored settings
// Journal: WAL with synchronous=NORMAL, so a writer killed at any moment leaves the last committed
// values whole. A file that is not a readable database of this schema is renamed to
// "<path>.corrupt-<yyyyMMddHHmmss>" (with an error log line) and a fresh database is created;
// an existing file is never overwritten. Used from the main thread only.
class Database {
  public:
    // The shared database at `path`, opening (and creating) it when needed; nullptr when it cannot be
    // opened at all (the reason is logged).
    static std::shared_ptr<Database> Open(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }

    // Transactions nest: Begin/Commit pairs inside an open transaction join it and only the outermost
    // Commit writes. If any write inside failed, the outermost Commit rolls everything back and
    // returns false (the previous values stay whole). Without a transaction each write commits alone.
    bool Begin();
    bool Commit();
    void Rollback();
    bool InTransaction() const;

    // Flushes the write-ahead log into the main file (a no-op for correctness: commits are durable).
    void Checkpoint();

    detail::Connection& connection() { return *connection_; }

  private:
    Database(std::string path, std::unique_ptr<detail::Connection> connection);
    std::string path_;
    std::unique_ptr<detail::Connection> connection_;
};

}  // namespace engine::store
