// TableFile: reading a shipped JSON table file whole, with the load's log lines.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/json/Json.h"

namespace legion {

// Reads the JSON file at `path` into `record` (a default record: it takes the file's record whole).
// False, with an error line, when the file cannot be read ("<title> <path>: cannot be read") or is
// no such table ("<title> <path>: not <kind>"). Scene builds read the same tables again: a text read
// before is not parsed again, the caller gets its own copy of the record made from it (the field
// warnings of the parse are logged the first time only). A table that its reader keeps itself
// (through KeptTable) is read once: with `keep` false its text and record are not kept here too.
template <class T>
bool ReadTableFile(const std::string& path, std::string_view title, std::string_view kind, T& record,
                   bool keep = true) {
    std::string text;
    if (!engine::Assets::ReadText(path, text)) {
        engine::Debug::LogError("{} {}: cannot be read", title, path);
        return false;
    }
    struct Parsed {
        std::string text;
        T record;
    };
    static std::map<std::string, Parsed, std::less<>> parsed;  // by path; main thread, like scene builds
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == text) {
        record = it->second.record;
        return true;
    }
    engine::json::ReadOptions opts;
    opts.context = path;
    T fresh{};
    if (!engine::json::Read(text, fresh, opts)) {
        engine::Debug::LogError("{} {}: not {}", title, path, kind);
        return false;
    }
    if (!keep) {
        parsed.erase(path);
        record = std::move(fresh);
        return true;
    }
    record = fresh;
    parsed.insert_or_assign(path, Parsed{std::move(text), std::move(fresh)});
    return true;
}

// The table `load` reads from `path`, kept while the path asked for stays the same and read again
// when it changes (tests point a table's default path elsewhere). One per table type; main thread.
template <class Table>
const Table& KeptTable(const std::string& path, bool (*load)(Table&, const std::string&)) {
    struct Loaded {
        std::string path;
        Table table;
    };
    static Loaded loaded;
    if (loaded.path != path) {
        loaded.table = {};
        load(loaded.table, path);
        loaded.path = path;
    }
    return loaded.table;
}

}  // namespace legion
