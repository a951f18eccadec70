// PlayerPrefs: stored settings (int, float, string by key) in table prefs of the save database.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Static settings store on prefs(key, value); the SQLite storage class of the value is its type, and a
// Get of another type returns the default. Writes commit at once (or join an open SaveStore batch on
// the same database) and survive a crash of the process; Save() makes them survive a power cut too
// (store::Database::Flush). Before Open, gets return defaults and sets are dropped with an error log
// line. Main thread only.
class PlayerPrefs {
  public:
    // Opens the database at `path` (shared with a SaveStore opened at the same path).
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
