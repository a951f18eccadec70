// Tests of the CSV reader and Localization: quoting, CJK texts, fallback, languages, listeners.
#include <fstream>

#include "engine/text/Csv.h"
#include "engine/text/Localization.h"
#include "tests/engine/TempDirTest.h"

namespace engine {
namespace {

// Checks two layers: ParseCsv, which turns text into rows with line numbers and a list of errors,
// and Localization, which loads such rows as terms with a text per language and looks them up in
// the current language, then in English. The localization tests write small CSV files into a
// temporary directory, load them, switch the language and compare texts. Localization is reached
// through static calls and its state is shared by the tests, so the fixture clears it before and
// after each one.
TEST(CsvTest, QuotedFieldsAndLineEndings) {
    std::vector<CsvError> errors;
    auto rows = ParseCsv(
        "\xEF\xBB\xBF"
        "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n\"multi\nline\",,x\nlast",
        &errors);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"multi\nline", "", "x"}));
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"last"}));
    EXPECT_EQ(rows[2].line, 5);
    EXPECT_TRUE(errors.empty());
}

// Plain fields are scanned sixteen bytes at a time: a field end at every place in a long run is found.
TEST(CsvTest, LongPlainFieldsEndAtEachSeparator) {
    // The run has 36 characters, so the cuts from 0 to 36 put the separator at each offset of a
    // sixteen-byte block, on block edges and in the short rest after the second block.
    const std::string run = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (size_t cut = 0; cut <= run.size(); ++cut) {
        for (const char* sep : {",", "\n", "\r\n"}) {
            SCOPED_TRACE(std::to_string(cut) + " " + sep);
            const std::string a = run.substr(0, cut), b = run.substr(cut);
            auto rows = ParseCsv(a + sep + b + "," + run);
            std::vector<std::vector<std::string>> fields;
            for (const CsvRow& r : rows) fields.push_back(r.fields);
            // A comma joins both parts into one row of three fields, while a line ending splits
            // them into two rows. At cut 36 b is empty and still counts as a field, because a
            // comma follows it.
            if (std::string(sep) == ",")
                EXPECT_EQ(fields, (std::vector<std::vector<std::string>>{{a, b, run}}));
            else if (cut == 0)  // a blank first line is skipped
                EXPECT_EQ(fields, (std::vector<std::vector<std::string>>{{b, run}}));
            else
                EXPECT_EQ(fields, (std::vector<std::vector<std::string>>{{a}, {b, run}}));
        }
    }
}

TEST(CsvTest, BadRowsAreReportedAndSkipped) {
    std::vector<CsvError> errors;
    auto rows = ParseCsv("k1,\"ok\"\nk2,\"bad\"tail,more\nk3,fine\nk4,\"never closed\n", &errors);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields[0], "k1");
    EXPECT_EQ(rows[1].fields[0], "k3");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 2);
    // The unclosed quote is reported on the line where it opens, not at the end of the text.
    EXPECT_EQ(errors[1].line, 4);
}

class LocalizationTest : public testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        Localization::Clear();
    }
    void TearDown() override {
        Localization::Clear();
        TempDirTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        // Binary mode keeps line breaks and UTF-8 bytes as given. The stream is a temporary, so
        // the file is flushed and closed before the path is returned.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
};

constexpr const char* kUi =
    "Key,English,Korean,Japanese,Chinese(CN),Chinese(TW)\n"
    "btn_start,Start,시작,スタート,开始,開始\n"
    "msg_gold,\"You have {0} gold, spend it\",\"골드 {0}, 사용\",,,\n"
    ",Orphan,,,,\n"
    "only_korean,,한국어,,,\n";

TEST_F(LocalizationTest, LoadsQuotedAndCjkTexts) {
    ASSERT_TRUE(Localization::LoadCsv(Write("ui.csv", kUi)));
    EXPECT_EQ(Localization::TermCount(), 3u);
    EXPECT_EQ(Localization::GetTranslation("msg_gold"), "You have {0} gold, spend it");
    Localization::SetLanguage(Language::Japanese);
    EXPECT_EQ(Localization::GetTranslation("btn_start"), "スタート");
    Localization::SetLanguage(Language::ChineseTW);
    EXPECT_EQ(Localization::Get("btn_start"), "開始");
    EXPECT_TRUE(Logged("line 4"));  // the row without a key
}

TEST_F(LocalizationTest, EmptyTranslationFallsBackToEnglish) {
    Localization::LoadCsv(Write("ui.csv", kUi));
    Localization::SetLanguage(Language::Korean);
    EXPECT_EQ(Localization::GetTranslation("msg_gold"), "골드 {0}, 사용");
    Localization::SetLanguage(Language::Japanese);
    EXPECT_EQ(Localization::GetTranslation("msg_gold"), "You have {0} gold, spend it");
    EXPECT_EQ(Localization::GetTranslation("only_korean"), std::nullopt);  // neither Japanese nor English
    // The language passed in wins over the current one, which is still Japanese.
    EXPECT_EQ(Localization::GetTranslation("only_korean", Language::Korean), "한국어");
}

TEST_F(LocalizationTest, UnknownTermsHaveNoText) {
    Localization::LoadCsv(Write("ui.csv", kUi));
    EXPECT_EQ(Localization::GetTranslation("nope"), std::nullopt);
    // Get always has something to show and returns the term itself, while GetTranslation tells the
    // caller that there is no text.
    EXPECT_EQ(Localization::Get("nope"), "nope");
    EXPECT_FALSE(Localization::HasTerm("nope"));
}

TEST_F(LocalizationTest, ColumnsByNameAndDirectoryOrder) {
    // Columns are found by their header names, so English may stand before Key.
    Write("a.csv", "English,Key,Korean\nFirst,t1,일\nShared A,shared,\n");
    Write("b.csv", "Key,English\nshared,Shared B\n");
    Write("notes.txt", "Key,English\nignored,x\n");
    // The result counts the loaded files; notes.txt is passed over although its content would
    // parse.
    EXPECT_EQ(Localization::LoadDirectory(dir_), 2);
    EXPECT_EQ(Localization::GetTranslation("t1", Language::Korean), "일");
    EXPECT_EQ(Localization::GetTranslation("shared"), "Shared B");  // later file wins
    EXPECT_FALSE(Localization::HasTerm("ignored"));
}

TEST_F(LocalizationTest, BadFilesAreRefused) {
    EXPECT_FALSE(Localization::LoadCsv(Path("missing.csv")));
    // This file can be read, but its header has no Key column.
    EXPECT_FALSE(Localization::LoadCsv(Write("h.csv", "Id,Text\nx,y\n")));
    EXPECT_EQ(Localization::TermCount(), 0u);
}

TEST_F(LocalizationTest, LanguageByNameAndListeners) {
    int calls = 0;
    int id = Localization::AddLanguageListener([&] { ++calls; });
    EXPECT_TRUE(Localization::SetLanguage("Chinese (Simplified)"));
    EXPECT_EQ(Localization::CurrentLanguage(), Language::ChineseCN);
    // Both spellings lead to ChineseCN; the result says that the name is known, not that anything
    // changed.
    EXPECT_TRUE(Localization::SetLanguage("Chinese(CN)"));  // same language: no notification
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), Language::ChineseCN);
    EXPECT_TRUE(Localization::SetLanguage("Chinese(TW)"));
    EXPECT_EQ(calls, 2);
    Localization::RemoveLanguageListener(id);
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, ListenerMayRemoveItselfDuringNotification) {
    int first = 0, second = 0;
    int id = 0;
    // The lambda captures id by reference because the number is assigned only after the listener
    // has been registered.
    id = Localization::AddLanguageListener([&] {
        ++first;
        Localization::RemoveLanguageListener(id);
    });
    Localization::AddLanguageListener([&] { ++second; });
    // The first listener removes itself while the listeners are being called, and the second must
    // not be skipped because of it: it hears both changes.
    Localization::SetLanguage(Language::Korean);
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace engine
