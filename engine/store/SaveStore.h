// SaveStore: typed values by key (int32, bool, float, string, DateTime) in the save database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/store/Database.h"

namespace engine {

// Rows of table save(key, type, value) with type "int" | "bool" | "float" | "string" | "datetime".
// Values: int and bool as INTEGER (bool 0/1), float as REAL (the float widened to double, so it
// reads back bit-exact), string as TEXT, datetime as its INTEGER ticks (100 ns since 0001-01-01 UTC).
//
// Each Save* commits by itself unless a batch is open; wrap a whole save in one Batch so that it is a
// single transaction (an interrupted save leaves the previous values whole). Loads return the default
// when the key is absent, and also when it holds another type, a malformed value or a text longer
// than kMaxTextBytes: such a value is logged and noted as damaged, and the first write afterwards
// copies the file first (store::Database). A closed or read-only store refuses saves (logged); a
// closed one loads defaults. Main thread only.
class SaveStore {
  public:
    // Longer stored texts count as damaged: the game never writes one near this size.
    static constexpr size_t kMaxTextBytes = size_t{4} << 20;

    SaveStore();
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Opens the database file (shared with PlayerPrefs at the same path; see store::Database). False
    // when it cannot be opened at all; Report() then says why.
    bool Open(const std::string& path, store::Database::Mode mode = store::Database::Mode::ReadWrite);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // True when open read-only: loads work, saves are refused.
    bool IsReadOnly() const { return db_ && db_->ReadOnly(); }
    // What the last Open found (read-only, a file moved aside and the rows salvaged, or why it failed).
    const store::Database::OpenReport& Report() const { return report_; }

    // Damaged values: the loads note what they meet; callers that find a stored value unusable
    // (a text that does not parse, a number out of range) note it too. Nothing when closed.
    void NoteDamaged(std::string_view key, std::string what);
    std::vector<store::Database::Damage> Damaged() const;
    // Copies the file to "<path>.damaged-<time>" now when damage was noted (see store::Database);
    // the copy's path, "" when none was made.
    std::string BackUpDamaged();

    bool SaveInt(std::string_view key, int32_t value);
    bool SaveBool(std::string_view key, bool value);
    bool SaveFloat(std::string_view key, float value);  // NaN is refused (SQLite cannot hold it)
    bool SaveString(std::string_view key, std::string_view value);
    bool SaveDateTime(std::string_view key, DateTime value);

    int32_t LoadInt(std::string_view key, int32_t def = 0) const;
    bool LoadBool(std::string_view key, bool def = false) const;
    float LoadFloat(std::string_view key, float def = 0.0f) const;
    std::string LoadString(std::string_view key, std::string_view def = "") const;
    DateTime LoadDateTime(std::string_view key, DateTime def = DateTime::MinValue()) const;

    bool KeyExists(std::string_view key) const;
    bool DeleteKey(std::string_view key);

    // Explicit transaction; nests (see store::Database). Commit returns false and rolls back when any
    // write since Begin failed.
    bool Begin();
    bool Commit();
    void Rollback();

    // Scoped transaction: commits on Commit(); a Batch destroyed without Commit rolls back (logged).
    class Batch {
      public:
        explicit Batch(SaveStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool Commit();

      private:
        SaveStore& store_;
        bool open_ = false;
    };

  private:
    bool Put(std::string_view key, const char* type, int64_t i, const double* d, const std::string_view* s);
    std::shared_ptr<store::Database> db_;
    store::Database::OpenReport report_;
};

}  // namespace engine
