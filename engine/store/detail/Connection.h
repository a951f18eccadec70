// Connection: the SQLite handle with cached statements and bound-parameter queries (store .cpp files only).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine::store::detail {

// One column value as SQLite holds it (s holds the bytes of a text or a blob).
struct Value {
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    int64_t i = 0;
    double d = 0;
    std::string s;
};

using Param = std::variant<int64_t, double, std::string_view>;

// Column i of the current row of st.
Value Column(sqlite3_stmt* st, int i);

class Connection {
  public:
    // Unreadable: the file exists but is no database of our schema. NotWritable: it is one, but it
    // (or its directory, which the journal needs) cannot be written.
    enum class OpenResult { Ok, Unreadable, NotWritable, Failed };

    ~Connection();
    // Opens and validates `path` for reading and writing, creating it and the tables when needed.
    OpenResult Open(const std::string& path, std::string& reason);
    // Opens an existing file for reading only and validates it; changes nothing on disk.
    OpenResult OpenReadOnly(const std::string& path, std::string& reason);
    void Close();

    // Runs a statement with bound parameters; false (logged) on failure. Inside a transaction a
    // failure marks it so that the outermost Commit rolls back.
    bool Run(const char* sql, std::initializer_list<Param> params);
    // First row of a query (nullopt when there is none or it failed; `ok` tells which).
    std::optional<std::vector<Value>> QueryRow(const char* sql, std::initializer_list<Param> params,
                                               bool* ok = nullptr);
    std::vector<std::vector<Value>> QueryAll(const char* sql, std::initializer_list<Param> params);

    bool Begin();
    bool Commit();
    void Rollback();
    bool InTransaction() const { return depth_ > 0; }
    sqlite3* handle() { return db_; }

  private:
    // The checks shared by both opens; each closes the handle when it fails.
    OpenResult CheckIntegrity(std::string& reason);
    OpenResult CheckSchema(std::string& reason);
    sqlite3_stmt* Prepare(const char* sql);
    bool Bind(sqlite3_stmt* st, std::initializer_list<Param> params);
    bool Exec(const char* sql);
    void Fault(const char* sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache_;  // keyed by the literal's address
    int depth_ = 0;
    bool txFailed_ = false;
};

}  // namespace engine::store::detail
