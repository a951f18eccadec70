// Database: the one SQLite save file that the save store and the stored settings share.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
// values whole.
//
// Opening never loses a file:
// - A file that is not a readable database of this schema (names, types and keys of the columns) is
//   renamed to "<path>.corrupt-<yyyyMMddHHmmss>" (UTC) and a fresh database is created; the rows that
//   can still be read from the old file by a plain table scan (a damaged key index leaves them all
//   readable) are copied into the fresh one first. An existing file is never overwritten.
// - When the directory or the file cannot be written, an existing file is opened read-only: loads
//   work, every write is refused (logged), and Report() says so.
// - Loads that meet a damaged value note it (NoteDamaged); the first write after that copies the
//   file to "<path>.damaged-<yyyyMMddHHmmss>" (UTC) before anything is written.
// Used from the main thread only.
class Database {
  public:
    enum class Mode {
        ReadWrite,  // read-only only when the file or its directory cannot be written
        ReadOnly,   // never writes (nor creates, salvages or moves the file)
    };

    // What opening found, for the player to be told.
    struct OpenReport {
        bool readOnly = false;   // opened read-only: nothing written will be kept
        std::string movedAside;  // where an unreadable file was moved ("" when none was)
        int salvagedRows = 0;    // rows carried over from that file into the fresh one
        std::string problem;     // why it was read-only, moved aside or could not be opened
    };

    // A value that a load found damaged.
    struct Damage {
        std::string key;
        std::string what;
    };

    // The shared database at `path`, opening (and creating) it when needed; nullptr when it cannot be
    // opened at all (the reason is logged and given in *report when set).
    static std::shared_ptr<Database> Open(const std::string& path, Mode mode = Mode::ReadWrite,
                                          OpenReport* report = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }
    const OpenReport& Report() const { return report_; }
    bool ReadOnly() const { return report_.readOnly; }

    // Transactions nest: Begin/Commit pairs inside an open transaction join it and only the outermost
    // Commit writes. If any write inside failed, the outermost Commit rolls everything back and
    // returns false (the previous values stay whole). Without a transaction each write commits alone.
    // Begin is refused on a read-only database.
    bool Begin();
    bool Commit();
    void Rollback();
    bool InTransaction() const;

    // Makes every commit so far durable: a power cut after it keeps them. Commits alone survive a
    // crash of the process but not a power cut (synchronous=NORMAL); this syncs the write-ahead log
    // once instead of copying it into the main file, which would cost two syncs now and one more at
    // the next write. False (logged) when the sync fails; true with nothing to do when read-only.
    bool Flush();

    // Damaged values met by loads, in the order met (one entry per key).
    void NoteDamaged(std::string key, std::string what);
    const std::vector<Damage>& Damaged() const { return damaged_; }
    // Copies the file to "<path>.damaged-<time>" once, when damage was noted; the copy's path, also
    // when an earlier call made it ("" when nothing is damaged or the copy failed, logged).
    std::string BackUpDamaged();
    // Every write calls this first: makes the damage copy when one is due; false (logged) when the
    // database is read-only, or when the copy is due and fails, since writing would then overwrite
    // the damaged values with no copy kept.
    bool BeforeWrite(const char* what);

    detail::Connection& connection() { return *connection_; }

  private:
    Database(std::string path, std::unique_ptr<detail::Connection> connection, OpenReport report);
    std::string path_;
    std::unique_ptr<detail::Connection> connection_;
    OpenReport report_;
    std::vector<Damage> damaged_;
    std::string backup_;
    bool backupFailed_ = false;
    bool refusalLogged_ = false;
};

}  // namespace engine::store
