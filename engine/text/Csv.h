// Csv: an RFC 4180 reader (quoted fields with commas, quotes and newlines) that skips bad rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CsvRow {
    std::vector<std::string> fields;
    int line = 0;  // 1-based line where the row starts
};

struct CsvError {
    int line = 0;
    std::string message;
};

// Parses CSV text: fields separated by ',', rows by "\n" or "\r\n"; a field in double quotes may hold
// ',', line breaks and '""' (one quote). A leading UTF-8 byte order mark and blank lines are skipped.
// A row with a malformed quoted field (text after the closing quote, or no closing quote before the
// end) is skipped and reported in `errors` with its line; parsing resumes on the next line.
std::vector<CsvRow> ParseCsv(std::string_view text, std::vector<CsvError>* errors = nullptr);

}  // namespace engine
