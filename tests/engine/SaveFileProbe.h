// SaveFileProbe: reads and damages save files behind the store's back, as a crash or a disk would.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::testing {

// The first value of a query on a file, as text ("" when there is no row or the query fails).
inline std::string QueryFile(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            if (const unsigned char* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Runs SQL on a file with a connection of its own (no store may hold the file).
inline void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// The stored value of a key of table save, in hex ("" when absent).
inline std::string StoredHex(const std::string& file, const std::string& key) {
    return QueryFile(file, "SELECT hex(value) FROM save WHERE key = '" + key + "'");
}

// Files of dir whose name starts with prefix, journal companions left out.
inline std::vector<std::string> FilesStarting(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

// Overwrites the root page of table save's key index with junk; every row of the table stays whole.
inline void DamageKeyIndex(const std::string& file) {
    int root = std::stoi(
        QueryFile(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_save_1'"));
    int pageSize = std::stoi(QueryFile(file, "PRAGMA page_size"));
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
    const std::string junk(static_cast<size_t>(pageSize), '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

}  // namespace engine::testing
