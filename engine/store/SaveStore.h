// SaveStore: typed values by key (int32, bool, float, string, DateTime) in the save database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace engine {

namespace store {
class Database;
}

// Rows of table save(key, type, value) with type "int" | "bool" | "float" | "string" | "datetime".
// Values: int and bool as INTEGER (bool 0/1), float as REAL (the float widened to double, so it
// reads back bit-exact), string as TEXT, datetime as its INTEGER ticks (100 ns since 0001-01-01 UTC).
//
// Each Save* commits by itself unless a batch is open; wrap a whole save in one Batch so that it is a
// single transaction (an interrupted save leaves the previous values whole). Loads return the default
// when the key is absent, and also when it holds another type or a malformed value (logged).
// A closed store loads defaults and refuses saves (logged). Main thread only.
class SaveStore {
  public:
    SaveStore();
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Opens the database file (shared with PlayerPrefs at the same path; see store::Database).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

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
};

}  // namespace engine
