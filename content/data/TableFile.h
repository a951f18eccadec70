// TableFile: reading a shipped JSON table file whole, with the load's log lines.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"

namespace legion {

// Reads the JSON file at `path` into `record`. False, with an error line, when the file cannot be
// read ("<title> <path>: cannot be read") or is no such table ("<title> <path>: not <kind>").
template <class T>
bool ReadTableFile(const std::string& path, std::string_view title, std::string_view kind, T& record) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("{} {}: cannot be read", title, path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::json::ReadOptions opts;
    opts.context = path;
    if (!engine::json::Read(text.str(), record, opts)) {
        engine::Debug::LogError("{} {}: not {}", title, path, kind);
        return false;
    }
    return true;
}

}  // namespace legion
