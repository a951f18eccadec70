// Tests of the save file under damage: damaged values copied before a write, index-only corruption
// salvaged, foreign column types, read-only files and dirs, and the one-process lock of a data dir.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/DataDirLock.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/ReadOnlyDir.h"
#include "tests/engine/SaveFileProbe.h"
#include "tests/engine/TempDirTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Puts a save file into a bad state, by raw SQL, index damage or a read-only directory, then opens
// it through SaveStore and checks what is still readable, what is refused and which copies appear
// beside it. The tests share one path in the fixture's temporary directory, and side files are
// found by their name prefix, such as "save.db.damaged-" or "save.db.corrupt-". A test usually
// lets a first store create the tables and close at the end of an inner scope, so that the damage
// is done to a file nobody holds open. The last test leaves the store aside and checks the
// directory lock within one process and across two.
class DamagedStoreTest : public testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        path_ = Path("save.db");
    }
    void Sql(const std::string& sql) { testing::RunSql(path_, sql); }
    std::vector<std::string> FilesStarting(const std::string& prefix) const {
        return testing::FilesStarting(dir_, prefix);
    }
    std::string path_;
};

// Values the loads cannot use: each is noted, and the first write copies the file with the value in it.
TEST_F(DamagedStoreTest, ADamagedValueIsCopiedAsideBeforeTheFirstWrite) {
    struct Case {
        const char* name;
        // SQL text pasted right after "INSERT INTO save VALUES", in the column order key, type,
        // value, so the type label and the stored value can disagree.
        const char* row;  // the stored row (key 'k')
        std::function<void(SaveStore&)> load;
        const char* noted;
    };
    // The noted text names what SQLite really stored. 4294967296 is 2^32, so it is a valid SQLite
    // integer but does not fit an int. In SQLite's printf, '%.*c' repeats the character, here to
    // 5242880 bytes (5 MiB).
    const Case cases[] = {
        {"text where an int belongs", "('k','int','12')",
         [](SaveStore& s) { EXPECT_EQ(s.LoadInt("k", 7), 7); }, "a malformed int (text)"},
        {"an int wider than 32 bits", "('k','int',4294967296)",
         [](SaveStore& s) { EXPECT_EQ(s.LoadInt("k", 7), 7); }, "a malformed int (integer)"},
        {"a blob where a text belongs", "('k','string',x'00ff')",
         [](SaveStore& s) { EXPECT_EQ(s.LoadString("k", "d"), "d"); }, "a malformed string (blob)"},
        {"another type's row", "('k','string','x')",
         [](SaveStore& s) { EXPECT_EQ(s.LoadBool("k", true), true); }, "stored as string, not bool"},
        {"a text above the size limit", "('k','string',printf('%.*c', 5242880, 'a'))",
         [](SaveStore& s) { EXPECT_EQ(s.LoadString("k", "d"), "d"); }, "5242880 bytes, above the size limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix also matches the copies left by the previous case. Left in place, they would
        // break the count of one copy below, and the old row 'k' would still be in the table.
        for (const std::string& f : FilesStarting("save.db")) fs::remove(f);
        {
            SaveStore init;
            ASSERT_TRUE(init.Open(path_));
        }
        Sql(std::string("INSERT INTO save VALUES") + c.row);
        // Taken before the store opens the file, as the reference for the bytes the copy must hold
        // later.
        const std::string stored = testing::StoredHex(path_, "k");
        SaveStore s;
        ASSERT_TRUE(s.Open(path_));
        c.load(s);
        ASSERT_EQ(s.Damaged().size(), 1u);
        EXPECT_EQ(s.Damaged()[0].key, "k");
        EXPECT_EQ(s.Damaged()[0].what, c.noted);
        // Loading only notes the damage. The copy waits for a write, so a session that only reads
        // adds no files.
        EXPECT_TRUE(FilesStarting("save.db.damaged-").empty()) << "no copy before a write";

        EXPECT_TRUE(s.SaveInt("k", 1));
        // The second write must not make a second copy. Its key also dates the copy: 'other' is
        // missing there, so the copy was made before this write.
        EXPECT_TRUE(s.SaveInt("other", 2));
        std::vector<std::string> copies = FilesStarting("save.db.damaged-");
        ASSERT_EQ(copies.size(), 1u) << "one copy, before the first write";
        EXPECT_EQ(testing::StoredHex(copies[0], "k"), stored);
        EXPECT_EQ(testing::QueryFile(copies[0], "SELECT count(*) FROM save WHERE key = 'other'"), "0");
        // With a copy already made, asking again returns its path instead of making another.
        EXPECT_EQ(s.BackUpDamaged(), copies[0]);
        s.Close();
    }
}

TEST_F(DamagedStoreTest, ABatchCopiesBeforeItBegins) {
    {
        SaveStore init;
        ASSERT_TRUE(init.Open(path_));
    }
    Sql("INSERT INTO save VALUES('gold','int','lots')");
    SaveStore s;
    ASSERT_TRUE(s.Open(path_));
    // The value is text in an int row, so the default comes back and the damage is noted before
    // the batch starts.
    EXPECT_EQ(s.LoadInt("gold", 1500), 1500);
    SaveStore::Batch batch(s);
    EXPECT_TRUE(s.SaveInt("gold", 1500));
    EXPECT_TRUE(batch.Commit());
    std::vector<std::string> copies = FilesStarting("save.db.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    // The batch has replaced the value in the live file by now, so finding "lots" shows that the
    // copy was taken before the change.
    EXPECT_EQ(testing::QueryFile(copies[0], "SELECT value FROM save WHERE key = 'gold'"), "lots");
}

TEST_F(DamagedStoreTest, AFileWhoseKeyIndexAloneIsDamagedKeepsEveryRow) {
    constexpr int kRows = 300;
    {
        SaveStore s;
        ASSERT_TRUE(s.Open(path_));
        SaveStore::Batch batch(s);
        for (int i = 0; i < kRows; ++i)
            s.SaveString("es_key" + std::to_string(i), "value" + std::to_string(i));
        ASSERT_TRUE(batch.Commit());
        // The settings live in the same file as the save, so a salvage has to carry them over too.
        // This one setting is the extra row in the count below.
        ASSERT_TRUE(PlayerPrefs::Open(path_));
        PlayerPrefs::SetInt("volume", 4);
        PlayerPrefs::Close();
    }  // the last connection folds the log into the file
    testing::DamageKeyIndex(path_);
    SaveStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_FALSE(s.Report().movedAside.empty());
    // 300 save rows and 1 setting: 301 rows reach the fresh file.
    EXPECT_EQ(s.Report().salvagedRows, kRows + 1);
    EXPECT_TRUE(Logged("a table scan could still read"));
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(s.LoadString("es_key" + std::to_string(i)), "value" + std::to_string(i));
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 4);
    PlayerPrefs::Close();
    EXPECT_TRUE(s.SaveInt("after", 1)) << "the fresh file takes writes";
    EXPECT_EQ(FilesStarting("save.db.corrupt-").size(), 1u) << "the damaged file is kept";
}

TEST_F(DamagedStoreTest, ASaveTableWithOtherColumnTypesIsMovedAsideWithItsRows) {
    // An INTEGER PRIMARY KEY column takes only integers, so a text key such as "es_userName" could
    // never be stored in this table.
    Sql("CREATE TABLE save(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value);"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
        "INSERT INTO save VALUES(7, 'int', 5)");
    SaveStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(Logged("wrong schema"));
    EXPECT_EQ(s.Report().salvagedRows, 1);
    // The integer key 7 was carried over as the text "7", with its type and value intact.
    EXPECT_EQ(s.LoadInt("7"), 5);
    EXPECT_TRUE(s.SaveString("es_userName", "named")) << "text keys fit the fresh table";
    EXPECT_EQ(s.LoadString("es_userName"), "named");
}

TEST_F(DamagedStoreTest, ReadOnlyOpeningLoadsAndRefusesEveryWrite) {
    {
        SaveStore s;
        ASSERT_TRUE(s.Open(path_));
        s.SaveInt("es_gold", 900);
    }
    SaveStore s;
    ASSERT_TRUE(s.Open(path_, store::Database::Mode::ReadOnly));
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_EQ(s.LoadInt("es_gold"), 900);
    EXPECT_FALSE(s.SaveInt("es_gold", 1));
    // Begin is refused as well, so a batch fails at its start and not only at its writes.
    EXPECT_FALSE(s.Begin());
    EXPECT_FALSE(s.DeleteKey("es_gold"));
    EXPECT_EQ(s.LoadInt("es_gold"), 900);
}

TEST_F(DamagedStoreTest, ADirThatCannotBeWrittenOpensTheIntactSaveReadOnly) {
    {
        SaveStore s;
        ASSERT_TRUE(s.Open(path_));
        s.SaveInt("es_curStage", 12);
    }
    testing::ReadOnlyDir lock;
    // Skips where the directory stays writable, since the store would then open normally and the
    // checks below would fail for no real reason.
    if (!lock.Apply(dir_)) GTEST_SKIP() << "cannot make a read-only dir here";
    SaveStore s;
    // No read-only mode is asked for: the store falls back to it by itself, still reports success
    // and gives the cause in the report's problem text.
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_NE(s.Report().problem.find("cannot be written"), std::string::npos) << s.Report().problem;
    EXPECT_EQ(s.LoadInt("es_curStage"), 12);
    EXPECT_FALSE(s.SaveInt("es_curStage", 13));
    // The same store object is reopened once the directory is writable again. It still reads 12,
    // so the refused 13 left no trace.
    s.Close();
    lock.Restore();
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.LoadInt("es_curStage"), 12);
}

TEST_F(DamagedStoreTest, ADirectoryWhereTheFileShouldBeIsNamed) {
    fs::create_directory(path_);
    SaveStore s;
    EXPECT_FALSE(s.Open(path_));
    EXPECT_NE(s.Report().problem.find("is a directory"), std::string::npos) << s.Report().problem;
    EXPECT_TRUE(fs::is_directory(path_)) << "nothing is moved or removed";
}

TEST_F(DamagedStoreTest, OneHolderOfADataDirAtATime) {
    store::DataDirLock first;
    ASSERT_EQ(first.Acquire(dir_), store::DataDirLock::Result::Held);
    std::string holder;
    store::DataDirLock second;
    // The lock also holds between two objects in one process, which is why the holder reported
    // here is this process's own id.
    EXPECT_EQ(second.Acquire(dir_, &holder), store::DataDirLock::Result::Busy);
    EXPECT_EQ(holder, std::to_string(getpid()));

    // Another process meets the same lock.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        store::DataDirLock child;
        // The result travels in the exit code, 0 for Busy. _exit skips destructors and exit
        // handlers, so the child neither destroys its inherited copy of `first` nor goes on to run
        // further tests.
        _exit(child.Acquire(dir_) == store::DataDirLock::Result::Busy ? 0 : 1);
    }
    int status = 0;
    // Waits for the child before the release, so its attempt is sure to meet a held lock.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.Release();
    // An object that was refused earlier can try again and succeeds once the holder lets go.
    EXPECT_EQ(second.Acquire(dir_), store::DataDirLock::Result::Held);
}

}  // namespace
}  // namespace engine
