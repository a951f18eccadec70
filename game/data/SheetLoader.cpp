// Sheet files: reading, error reporting and loading the whole set.
#include "game/data/SheetLoader.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"

namespace legion {

// The separator is added only when needed: "data" and "data/" both give "data/Item.json" for the
// sheet name Item, and an empty dir gives "Item.json" with no leading slash.
std::string SheetLoader::PathOf(const std::string& dir, std::string_view sheetName) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += sheetName;
    path += ".json";
    return path;
}

bool SheetLoader::ReadFileText(const std::string& path, std::string& text,
                               std::vector<SheetLoadError>* errors) {
    // The overloads that take ec report failure instead of throwing. For a path that does not
    // exist, is_directory gives false and file_size sets ec, so both checks let it pass and the
    // failed ReadText below is what gets reported.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Report(errors, {path, -1, "", "is a directory, not a sheet file; the sheet has no rows"});
        return false;
    }
    // Checked before reading: no shipped sheet comes near the limit, and a damaged or foreign file
    // of any size must not stall the start-up.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > engine::json::kMaxTextBytes) {
        Report(errors, {path, -1, "",
                        "is " + std::to_string(size) + " bytes, above the limit of " +
                            std::to_string(engine::json::kMaxTextBytes) + "; the sheet has no rows"});
        return false;
    }
    bool opened = false;
    if (!engine::Assets::ReadText(path, text, &opened)) {
        Report(errors, {path, -1, "",
                        opened ? "cannot be read; the sheet has no rows"
                               : "cannot be opened; the sheet has no rows"});
        return false;
    }
    return true;
}

void SheetLoader::Report(std::vector<SheetLoadError>* errors, SheetLoadError error) {
    if (error.row < 0)
        engine::Debug::LogError("Sheet {}: {}{}{}", error.file, error.column, error.column.empty() ? "" : " ",
                                error.message);
    else
        engine::Debug::LogError("Sheet {} row {} column '{}': {}", error.file, error.row, error.column,
                                error.message);
    // The move has to follow the logging, since both log calls read the fields of error. Without a
    // list the problem is still logged.
    if (errors) errors->push_back(std::move(error));
}

SheetSet SheetLoader::LoadAll(const std::string& dir, std::vector<SheetLoadError>* errors) {
    SheetSet set;
    set.ForEach([&](auto& ptr) {
        using Sheet = SheetOf<decltype(ptr)>;
        // LoadFile returns an empty sheet on failure, so every pointer visited here ends up set
        // and one bad file does not keep the others from loading.
        ptr = std::make_shared<const Sheet>(LoadFile<Sheet>(PathOf(dir, Sheet::kName), errors));
    });
    return set;
}

}  // namespace legion
