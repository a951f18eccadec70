// Loads the sheet files into sheet assets, reporting and skipping what does not fit the row layout.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/Sheets.h"

namespace legion {

// One problem met while loading a sheet file. row is the index in dataArray, or -1 for the whole
// file; column is empty when the problem is not one column's.
struct SheetLoadError {
    std::string file;
    int row = -1;
    std::string column;
    std::string message;
};

// Reads sheets stored as JSON ({"SheetName", "WorksheetName", "dataArray": [rows]}). Nothing here
// fails hard: a file that cannot be read or parsed yields a sheet with no rows, a row with a value of
// the wrong type or an enumeration value out of range is left out, and every such problem is logged
// (file, row, column) and appended to *errors when errors is given. A missing dataArray yields no rows
// and is reported too, since a shipped sheet always has rows; a row that lacks a column keeps the
// column's default and the gap is reported.
class SheetLoader {
  public:
    // The file of a sheet in dir: dir/<kName>.json.
    static std::string PathOf(const std::string& dir, std::string_view sheetName);

    // Parses one sheet from text; fileName names the source in messages.
    template <class Sheet>
    static Sheet LoadText(std::string_view text, const std::string& fileName,
                          std::vector<SheetLoadError>* errors = nullptr);

    // Reads and parses one sheet file.
    template <class Sheet>
    static Sheet LoadFile(const std::string& path, std::vector<SheetLoadError>* errors = nullptr) {
        std::string text;
        if (!ReadFileText(path, text, errors)) return Sheet{};
        return LoadText<Sheet>(text, path, errors);
    }

    // Loads all 19 sheets from dir, each into its own shared asset.
    static SheetSet LoadAll(const std::string& dir, std::vector<SheetLoadError>* errors = nullptr);

  private:
    static bool ReadFileText(const std::string& path, std::string& text, std::vector<SheetLoadError>* errors);
    static void Report(std::vector<SheetLoadError>* errors, SheetLoadError error);
};

template <class Sheet>
Sheet SheetLoader::LoadText(std::string_view text, const std::string& fileName,
                            std::vector<SheetLoadError>* errors) {
    Sheet sheet;
    std::string parseError;
    auto doc = engine::json::JsonDocument::Parse(text, &parseError);
    if (!doc || !doc->Root().IsObject()) {
        Report(errors, {fileName, -1, "", doc ? "is not a JSON object" : "does not parse: " + parseError});
        return sheet;
    }
    sheet.SheetName = doc->GetString("SheetName", "");
    sheet.WorksheetName = doc->GetString("WorksheetName", "");
    const engine::json::Node rows = doc->Root().Member("dataArray");
    if (!rows.IsArray()) {
        Report(errors, {fileName, -1, "dataArray",
                        rows.IsMissing() ? "missing; the sheet has no rows"
                                         : "is not an array; the sheet has no rows"});
        return sheet;
    }
    sheet.dataArray.reserve(rows.Size());
    std::vector<engine::json::ReadError> rowErrors;
    std::vector<std::string> missing;
    engine::json::ReadOptions options;
    options.mode = engine::json::ReadMode::Strict;
    options.errors = &rowErrors;
    options.missing = &missing;
    options.context = fileName + " row ";
    const size_t contextStem = options.context.size();
    for (size_t i = 0; i < rows.Size(); ++i) {
        const int index = static_cast<int>(i);
        typename Sheet::RowType row;
        rowErrors.clear();
        missing.clear();
        options.context.resize(contextStem);
        options.context += std::to_string(i);
        if (!engine::json::ReadNode(rows.At(i), row, options)) {
            if (rowErrors.empty()) Report(errors, {fileName, index, "", "is not an object; row skipped"});
            for (const auto& e : rowErrors)
                Report(errors, {fileName, index, e.member, e.message + "; row skipped"});
            continue;
        }
        // A missing column is kept at its default, but named: it is usually a misspelt column name.
        for (const auto& name : missing)
            Report(errors, {fileName, index, name, "missing; left at its default"});
        sheet.dataArray.push_back(std::move(row));
    }
    return sheet;
}

}  // namespace legion
