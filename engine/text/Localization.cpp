// Localization: the term table, CSV loading and language change notification.
#include "engine/text/Localization.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/text/Csv.h"

namespace engine {
namespace {

// Keeps one shared table of terms, each with a fixed array of texts indexed by Language, and
// answers lookups from it. Loading runs from a directory or a file down to LoadCsvText, which maps
// the header to language columns and merges the rows into the table. A lookup tries the asked
// language and then English; Get adds the term itself as the last resort. A language change is
// stored first and then announced, so listeners that look up texts already get the new language.
constexpr size_t kLanguages = 5;
using Texts = std::array<std::string, kLanguages>;

// Terms are looked up by name far more often than they are listed (never): a hash table, searched
// with the caller's string_view as it stands.
struct TermHash {
    using is_transparent = void;
    // Standard string and string_view hashes agree for equal characters, so a lookup by view finds
    // a key stored as a string without building a temporary one.
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct State {
    std::unordered_map<std::string, Texts, TermHash, std::equal_to<>> terms;
    Language current = Language::English;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    // Ids start at 1, which leaves 0 free for holders such as Localize to mean "not registered".
    int nextListenerId = 1;
    std::set<std::string, std::less<>> reportedMissing;
};

// Built on first use, so code that runs during static initialization can already reach it.
State& S() {
    static State s;
    return s;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<Language> Localization::ParseLanguage(std::string_view name) {
    struct Alias {
        std::string_view name;
        Language language;
    };
    static constexpr Alias kAliases[] = {
        {"English", Language::English},
        {"Korean", Language::Korean},
        {"Japanese", Language::Japanese},
        {"Chinese(CN)", Language::ChineseCN},
        {"Chinese (Simplified)", Language::ChineseCN},
        {"Chinese(TW)", Language::ChineseTW},
        {"Chinese (Traditional)", Language::ChineseTW},
    };
    // Only outer blanks are forgiven; the comparison is exact and case-sensitive, so " Korean "
    // matches and "korean" gives nullopt.
    name = Trim(name);
    for (const Alias& a : kAliases) {
        if (a.name == name) return a.language;
    }
    return std::nullopt;
}

std::string_view Localization::LanguageName(Language language) {
    static constexpr std::string_view kNames[] = {"English", "Korean", "Japanese", "Chinese(CN)",
                                                  "Chinese(TW)"};
    // The enumerator's value is the index, so kNames must keep the order of the enum, as must each
    // Texts array.
    return kNames[static_cast<size_t>(language)];
}

bool Localization::LoadCsvText(std::string_view text, std::string_view source) {
    std::vector<CsvError> errors;
    std::vector<CsvRow> rows = ParseCsv(text, &errors);
    for (const CsvError& e : errors)
        Debug::LogError("text: {} line {}: {}; row skipped", source, e.line, e.message);
    if (rows.empty()) {
        Debug::LogError("text: {}: no header row", source);
        return false;
    }
    // Column index of each language, and of the key.
    int keyCol = -1;
    std::array<int, kLanguages> langCol;
    // -1 marks a column the header does not have; field() later turns it into an empty text.
    langCol.fill(-1);
    const auto& header = rows[0].fields;
    for (size_t c = 0; c < header.size(); ++c) {
        std::string_view name = Trim(header[c]);
        if (name == "Key")
            keyCol = static_cast<int>(c);
        else if (auto lang = ParseLanguage(name))
            langCol[static_cast<size_t>(*lang)] = static_cast<int>(c);
    }
    // Index 0 is Language::English. Nothing has been stored yet, so a file with a bad header
    // leaves the table as it was.
    if (keyCol < 0 || langCol[0] < 0) {
        Debug::LogError("text: {}: header needs the columns Key and English", source);
        return false;
    }
    State& s = S();
    for (size_t r = 1; r < rows.size(); ++r) {
        CsvRow& row = rows[r];
        // Rows may be shorter than the header; a missing cell then counts as empty.
        auto has = [&](int col) { return col >= 0 && static_cast<size_t>(col) < row.fields.size(); };
        // A language's column is read once and is never the key's, so its text is moved out.
        auto field = [&](int col) -> std::string {
            return has(col) ? std::move(row.fields[col]) : std::string();
        };
        // The key is trimmed and copied, so it outlives the moves out of the row below. The texts
        // themselves keep their blanks.
        std::string key(Trim(has(keyCol) ? std::string_view(row.fields[keyCol]) : std::string_view()));
        if (key.empty()) {
            Debug::LogWarning("text: {} line {}: row without a key skipped", source, row.line);
            continue;
        }
        Texts texts;
        for (size_t l = 0; l < kLanguages; ++l) texts[l] = field(langCol[l]);
        auto [it, inserted] = s.terms.try_emplace(key, std::move(texts));  // kept when not inserted
        if (!inserted) {
            Debug::LogWarning("text: {} line {}: term '{}' loaded again; the later text is kept", source,
                              row.line, key);
            // The whole array is replaced, not merged: an empty cell in the later row also drops
            // the earlier translation of that language.
            it->second = std::move(texts);
        }
    }
    return true;
}

bool Localization::LoadCsv(const std::string& path) {
    std::string text;
    if (!Assets::ReadText(path, text)) {
        Debug::LogError("text: cannot read {}", path);
        return false;
    }
    return LoadCsvText(text, path);
}

int Localization::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // The match is case-sensitive, so "a.CSV" is passed over, and subdirectories are not
        // entered.
        if (it->path().extension() == ".csv") files.push_back(it->path());
    }
    // An error in the middle of the listing also ends here, before any file is loaded.
    if (ec) {
        Debug::LogError("text: cannot list {}: {}", dir, ec.message());
        return 0;
    }
    // Directory order is unspecified. Sorting makes the result repeatable when files share a term:
    // with a.csv and b.csv, the text of b.csv wins.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    // A file that fails to load is left out of the count and does not stop the others.
    for (const fs::path& f : files) loaded += LoadCsv(f.string()) ? 1 : 0;
    return loaded;
}

Language Localization::CurrentLanguage() {
    return S().current;
}

void Localization::SetLanguage(Language language) {
    State& s = S();
    if (s.current == language) return;
    s.current = language;
    auto snapshot = s.listeners;  // listeners may register or remove listeners
    for (auto& [id, fn] : snapshot) {
        if (fn) fn();
    }
}

bool Localization::SetLanguage(std::string_view name) {
    auto lang = ParseLanguage(name);
    if (!lang) {
        Debug::LogError("text: unknown language \"{}\"", name);
        return false;
    }
    SetLanguage(*lang);
    return true;
}

std::optional<std::string> Localization::GetTranslation(std::string_view term) {
    return GetTranslation(term, S().current);
}

std::optional<std::string> Localization::GetTranslation(std::string_view term, Language language) {
    const State& s = S();
    auto it = s.terms.find(term);
    if (it == s.terms.end()) return std::nullopt;
    const Texts& t = it->second;
    const std::string& text = t[static_cast<size_t>(language)];
    // An empty cell counts as "not translated", so a deliberately blank text cannot be told from a
    // missing one.
    if (!text.empty()) return text;
    if (!t[0].empty()) return t[0];
    return std::nullopt;
}

std::string Localization::Get(std::string_view term) {
    if (auto text = GetTranslation(term)) return *text;
    State& s = S();
    // insert reports whether the term was new, which limits the warning to one per term until
    // Clear, whatever the language.
    if (s.reportedMissing.insert(std::string(term)).second) {
        Debug::LogWarning("text: no text for term '{}'", term);
    }
    return std::string(term);
}

bool Localization::HasTerm(std::string_view term) {
    // True even for a term whose texts are all empty, for which GetTranslation gives nullopt.
    return S().terms.find(term) != S().terms.end();
}

size_t Localization::TermCount() {
    return S().terms.size();
}

int Localization::AddLanguageListener(std::function<void()> listener) {
    State& s = S();
    int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageListener(int id) {
    auto& l = S().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

void Localization::Clear() {
    // nextListenerId is left alone, so an id handed out before Clear cannot remove a listener
    // registered afterwards.
    State& s = S();
    s.terms.clear();
    s.listeners.clear();
    s.reportedMissing.clear();
    s.current = Language::English;
}

}  // namespace engine
