// SaveListJson: the JSON texts of the record's lists ({"target":[...]}) and their defaults, shared by
// the local save and the cloud merge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "game/data/SaveManager.h"

namespace legion {

namespace savejson {

template <class T>
std::string ListJson(const std::vector<T>& list) {
    return engine::json::Write(SaveManager::Serialization<T>(list));
}

// Parses a stored list text. An absent or empty text gives an empty list; a text that does not
// parse is logged and counts as absent, so the caller falls back to the list default.
// Strict reading rejects a list with a wrong element instead of skipping it (formations, whose two
// lists must stay paired).
template <class T>
std::vector<T> ParseList(std::string_view key, const std::string& text, bool* parsed = nullptr,
                         bool strict = false) {
    if (parsed) *parsed = true;
    if (text.empty()) return {};
    SaveManager::Serialization<T> wrapper;
    engine::json::ReadOptions options;
    options.mode = strict ? engine::json::ReadMode::Strict : engine::json::ReadMode::Lenient;
    options.context = std::string(key);
    if (!engine::json::Read(text, wrapper, options)) {
        engine::Debug::LogWarning(
            "SaveManager: the stored text of '{}' is not a valid list; it counts as absent", key);
        if (parsed) *parsed = false;
        return {};
    }
    return wrapper.ToList();
}

// An empty list becomes the default; a list shorter than the default (which readers index up to
// the default's size) is filled up from the default, with a warning.
template <class T>
void ApplyDefault(std::string_view key, std::vector<T>& list, const std::vector<T>& fallback) {
    if (list.empty()) {
        list = fallback;
        return;
    }
    if (list.size() < fallback.size()) {
        engine::Debug::LogWarning(
            "SaveManager: the stored list '{}' has {} entries, expected {}; the rest take the default", key,
            list.size(), fallback.size());
        list.insert(list.end(), fallback.begin() + static_cast<std::ptrdiff_t>(list.size()), fallback.end());
    }
}

}  // namespace savejson

}  // namespace legion
