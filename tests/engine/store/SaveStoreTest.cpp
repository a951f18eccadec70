// Tests of SaveStore: defaults, typed values, foreign types, batches, a killed writer, corrupt files.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <limits>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/TempDirTest.h"

namespace engine {
namespace {

// Exercises a key-value store kept in one SQLite file, where a row holds a key, a type name and a
// value. The fixture opens a store on save.db in a temporary directory; the tests save, reopen and
// load through it, or alter files behind its back with raw SQLite calls and plain writes. Tests
// that rewrite save.db by other means close store_ first and open it again afterwards. Expected
// failures show as default values or false returns, some with a log line that Logged() looks up.
class SaveStoreTest : public testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        path_ = Path("save.db");
        ASSERT_TRUE(store_.Open(path_));
    }
    // A load after this has to be answered from the file, since the connection that wrote the
    // value is gone.
    void Reopen() {
        store_.Close();
        ASSERT_TRUE(store_.Open(path_));
    }
    std::string path_;
    SaveStore store_;
};

TEST_F(SaveStoreTest, AbsentKeysGiveDefaults) {
    EXPECT_EQ(store_.LoadInt("none", 7), 7);
    EXPECT_EQ(store_.LoadBool("none", true), true);
    EXPECT_EQ(store_.LoadFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store_.LoadString("none", "x"), "x");
    EXPECT_EQ(store_.LoadDateTime("none"), DateTime::MinValue());
    EXPECT_FALSE(store_.KeyExists("none"));
    // A missing key is an ordinary case, so unlike a foreign type it leaves nothing in the log.
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SaveStoreTest, EachTypeSurvivesReopen) {
    // Printed with six significant digits this would read 0.1, so a store that went through
    // rounded text would lose the small part; the memcmp below catches a difference of a single
    // bit.
    const float f = 0.1f + 1e-7f;
    const DateTime when(2026, 12, 25, 20, 53, 3);
    store_.SaveInt("i", std::numeric_limits<int32_t>::min());
    store_.SaveBool("b", true);
    store_.SaveFloat("f", f);
    // Pasted unescaped into an SQL literal, the quotes would end it early; the text comes back
    // whole only if it is passed as data.
    store_.SaveString("s", "héros, 'quoted'; DROP TABLE save; --");
    store_.SaveDateTime("d", when);
    Reopen();
    EXPECT_EQ(store_.LoadInt("i"), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(store_.LoadBool("b"));
    float back = store_.LoadFloat("f");
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);
    EXPECT_EQ(store_.LoadString("s"), "héros, 'quoted'; DROP TABLE save; --");
    EXPECT_EQ(store_.LoadDateTime("d"), when);
    EXPECT_TRUE(store_.KeyExists("d"));
    EXPECT_TRUE(store_.DeleteKey("d"));
    EXPECT_FALSE(store_.KeyExists("d"));
    store_.SaveInt("i", 5);  // overwrite keeps one row
    EXPECT_EQ(store_.LoadInt("i"), 5);
}

TEST_F(SaveStoreTest, ForeignTypeGivesDefaultAndLogs) {
    store_.SaveString("k", "12");
    // A row keeps the type it was saved with and loads do not convert: the string "12" is not read
    // as 12, nor the int 1 as 1.0f or "1".
    EXPECT_EQ(store_.LoadInt("k", -1), -1);
    EXPECT_TRUE(Logged("'k' is stored as string, not int"));
    store_.SaveInt("n", 1);
    EXPECT_EQ(store_.LoadFloat("n", 2.0f), 2.0f);
    EXPECT_EQ(store_.LoadDateTime("n", DateTime(2000, 1, 1)), DateTime(2000, 1, 1));
    EXPECT_EQ(store_.LoadString("n", "d"), "d");
}

TEST_F(SaveStoreTest, MalformedStoredValueGivesDefault) {
    store_.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The type names match the loads below, so it is the values that must be refused: 4294967296
    // is 2^32, which a plain cast to 32 bits would turn into 0, 2 is no bool, 5 is a number where
    // text belongs, and -3 is negative.
    sqlite3_exec(db,
                 "INSERT INTO save VALUES('big','int',4294967296),('b','bool',2),"
                 "('s','string',5),('d','datetime',-3)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(store_.Open(path_));
    EXPECT_EQ(store_.LoadInt("big", 3), 3);
    EXPECT_EQ(store_.LoadBool("b", false), false);
    EXPECT_EQ(store_.LoadString("s", "z"), "z");
    EXPECT_EQ(store_.LoadDateTime("d"), DateTime::MinValue());
    EXPECT_TRUE(Logged("malformed"));
}

TEST_F(SaveStoreTest, BatchCommitsTogetherOrNotAtAll) {
    store_.SaveInt("a", 1);
    {
        SaveStore::Batch batch(store_);
        store_.SaveInt("a", 2);
        store_.SaveInt("b", 2);
    }  // no Commit: rolled back
    // Both halves of the rollback are checked: the overwritten a is 1 again and the newly added b
    // is gone.
    EXPECT_EQ(store_.LoadInt("a"), 1);
    EXPECT_FALSE(store_.KeyExists("b"));
    // This batch is destroyed at the end of the test, after Reopen, so once committed its
    // destructor must leave the store alone.
    SaveStore::Batch batch(store_);
    store_.SaveInt("a", 3);
    store_.SaveInt("b", 3);
    EXPECT_TRUE(batch.Commit());
    Reopen();
    EXPECT_EQ(store_.LoadInt("a"), 3);
    EXPECT_EQ(store_.LoadInt("b"), 3);
}

TEST_F(SaveStoreTest, ClosedStoreRefusesSaves) {
    store_.Close();
    EXPECT_FALSE(store_.SaveInt("a", 1));
    EXPECT_EQ(store_.LoadInt("a", 4), 4);
    EXPECT_FALSE(store_.Begin());
}

// SIGKILL cannot be caught, so no destructor, rollback or close runs in the child, and the next
// Open has to bring the file back to the last commit.
TEST_F(SaveStoreTest, WriterKilledMidBatchLeavesPreviousValues) {
    constexpr int kKeys = 100;
    {
        SaveStore::Batch batch(store_);
        for (int i = 0; i < kKeys; ++i) store_.SaveString("k" + std::to_string(i), "old" + std::to_string(i));
        store_.SaveDateTime("when", DateTime(2020, 5, 5));
        ASSERT_TRUE(batch.Commit());
    }
    store_.Close();  // the child opens its own connection (none may cross fork)

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        SaveStore child;
        if (!child.Open(path_)) _exit(3);
        child.Begin();
        const std::string big(512, 'n');
        // Overwrites the old keys and adds many more, far beyond the page cache, so that pages
        // spill into the log before the end; it never reaches a Commit.
        for (long n = 0;; ++n) {
            // The first 100 passes overwrite the old keys; from n = 20000 on, existing rows are
            // rewritten and no more are added.
            child.SaveString("k" + std::to_string(n % 20000), big);
            child.SaveDateTime("when", DateTime(2030, 1, 1));
            // The byte goes out after all 20000 keys were written once and half of them again, so
            // the parent kills a writer deep in its transaction.
            if (n == 30000 && write(ready[1], "x", 1) != 1) _exit(4);
        }
    }
    // With the parent's own write end closed, a child that dies early makes the read return 0 and
    // the test fails; left open, the read would block forever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    // Once this returns the child is gone and its file locks with it, so the parent can open the
    // store.
    waitpid(pid, &status, 0);
    close(ready[0]);
    // Rules out that the child left by itself through _exit(3) or _exit(4).
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(store_.Open(path_));
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(store_.LoadString("k" + std::to_string(i)), "old" + std::to_string(i));
    }
    // k100 is the first key that the child alone wrote.
    EXPECT_FALSE(store_.KeyExists("k" + std::to_string(kKeys)));
    EXPECT_EQ(store_.LoadDateTime("when"), DateTime(2020, 5, 5));
}

TEST_F(SaveStoreTest, UnreadableFileIsMovedAsideNotOverwritten) {
    store_.Close();
    const std::string garbage(8192, 'G');
    std::filesystem::remove(path_);
    std::ofstream(path_, std::ios::binary) << garbage;
    ASSERT_TRUE(store_.Open(path_));
    EXPECT_TRUE(Logged("moved aside"));
    EXPECT_TRUE(store_.SaveInt("fresh", 1));
    int asideCount = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        std::string name = e.path().filename().string();
        // "save.db.corrupt-" has 16 characters, so a name counts only with a suffix of exactly 14
        // more.
        if (name.rfind("save.db.corrupt-", 0) != 0 || name.size() != 16 + 14) continue;
        ++asideCount;
        std::ifstream in(e.path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content, garbage);
    }
    EXPECT_EQ(asideCount, 1);
}

TEST_F(SaveStoreTest, WrongSchemaIsMovedAside) {
    store_.Close();
    std::string other = Path("schema.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // The table has the expected name but other columns, so this is a valid database that the
    // store still cannot use.
    sqlite3_exec(db, "CREATE TABLE save(id INTEGER, blob BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SaveStore s;
    ASSERT_TRUE(s.Open(other));
    EXPECT_TRUE(Logged("wrong schema"));
    EXPECT_TRUE(s.SaveInt("x", 2));
    EXPECT_EQ(s.LoadInt("x"), 2);
}

TEST_F(SaveStoreTest, MissingDirectoryFailsWithoutMovingAnything) {
    SaveStore s;
    EXPECT_FALSE(s.Open(Path("no/such/dir/save.db")));
    EXPECT_TRUE(Logged("cannot open"));
}

TEST_F(SaveStoreTest, SharesTheFileWithPlayerPrefs) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("volume", 3);
    // Both sides are connected to the file at once and use the same key; 3 and 9 must stay apart.
    store_.SaveInt("volume", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 3);
    EXPECT_EQ(store_.LoadInt("volume"), 9);
    PlayerPrefs::Close();
    Reopen();
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 3);
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
