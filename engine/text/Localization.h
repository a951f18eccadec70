// Localization: translated texts by term in five languages, the current language and its listeners.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Language { English, Korean, Japanese, ChineseCN, ChineseTW };

// Static term table, main thread only. Terms come from CSV files whose header row names the columns
// Key,English,Korean,Japanese,Chinese(CN),Chinese(TW) (any order; other columns are ignored; Key and
// English are required). Rows without a key are logged with file and line and skipped; a term loaded
// twice keeps the later text (logged). An empty translation falls back to the English text.
class Localization {
  public:
    // Loads one file; false (logged) when it cannot be read or its header lacks Key or English.
    static bool LoadCsv(const std::string& path);
    // Loads every *.csv file of a directory in name order; returns how many loaded.
    static int LoadDirectory(const std::string& dir);
    // Loads CSV text; `source` names it in log lines.
    static bool LoadCsvText(std::string_view text, std::string_view source);

    static Language CurrentLanguage();
    // Changes the language; listeners run (in registration order) only when it actually changes.
    static void SetLanguage(Language language);
    // By name: "English", "Korean", "Japanese", "Chinese (Simplified)" / "Chinese(CN)",
    // "Chinese (Traditional)" / "Chinese(TW)". False (logged, unchanged) for another name.
    static bool SetLanguage(std::string_view name);
    static std::optional<Language> ParseLanguage(std::string_view name);
    // Column name of the language: "English", "Korean", "Japanese", "Chinese(CN)", "Chinese(TW)".
    static std::string_view LanguageName(Language language);

    // The text of a term in the current (or given) language with the English fallback; nullopt means
    // "no text": the term is unknown or has neither a translation nor an English text.
    static std::optional<std::string> GetTranslation(std::string_view term);
    static std::optional<std::string> GetTranslation(std::string_view term, Language language);
    // GetTranslation, or the term itself when there is no text (logged once per term), so that a
    // missing text shows up on screen. Code that must tell "no text" apart uses GetTranslation.
    static std::string Get(std::string_view term);
    static bool HasTerm(std::string_view term);
    static size_t TermCount();

    // Called after each change of the current language. Returns an id for RemoveLanguageListener.
    // A listener may add or remove listeners; changes apply from the next notification.
    static int AddLanguageListener(std::function<void()> listener);
    static void RemoveLanguageListener(int id);

    // Forgets every term and listener and goes back to English (tests).
    static void Clear();
};

}  // namespace engine
