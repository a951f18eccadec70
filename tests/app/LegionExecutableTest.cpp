// The legion executable run as a player runs it: content that cannot play, a second process on one
// data dir, a data dir that cannot be written, and assets found through --assets and LEGION_ASSETS.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/DataDirLock.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/ReadOnlyDir.h"
#include "tests/engine/TempDirTest.h"

namespace {

namespace fs = std::filesystem;

// Runs the legion binary as a child process and checks its exit code, its output and what it
// leaves in the data directory. Start forks and execs with both output streams sent to files named
// after a tag, Wait reaps the child and loads those files into an Outcome, and Run does both in
// turn. Processes that overlap need different tags, or they would write to the same files. Assets
// that a test breaks are copied into the fixture's temporary directory first.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// A file that is missing or cannot be opened reads as an empty string, which lets the lock file be
// polled before it exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LegionExecutableTest : public engine::testing::TempDirTest {
  protected:
    // Starts legion with args (and extra environment entries); its output goes to files of the dir.
    pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const std::string& tag) {
        const std::string out = Path(tag + ".out"), err = Path(tag + ".err");
        pid_t pid = fork();
        if (pid != 0) return pid;
        // Only the child gets here. Mode "w" truncates, so reusing a tag replaces the earlier
        // run's output. Codes 100 and 101 differ from every exit code the tests expect, so a
        // failed launch cannot pass for a result.
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(100);
        std::vector<std::string> all = {LEGION_EXECUTABLE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // These pointers go into the strings of `all`, which must not change from here until
        // execv.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // putenv keeps the pointer instead of copying the text, so the entry has to stay alive
        // until execv; env does, being the caller's.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        execv(LEGION_EXECUTABLE, argv.data());
        _exit(101);
    }
    Outcome Wait(pid_t pid, const std::string& tag) {
        Outcome o;
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by a signal becomes -1, which no test accepts as an exit code.
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = ReadAll(Path(tag + ".out"));
        o.err = ReadAll(Path(tag + ".err"));
        return o;
    }
    Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::string& tag = "run") {
        return Wait(Start(args, env, tag), tag);
    }

    // A copy of the shipped assets that a test may break.
    std::string CopyAssets() {
        std::string copy = Path("assets");
        fs::copy(LEGION_ASSETS_DIR, copy, fs::copy_options::recursive);
        return copy;
    }
    std::string DataDir() {
        std::string d = Path("data");
        fs::create_directories(d);
        return d;
    }
    // Reads the stage from the save file itself, not from what the process printed. -1 stands both
    // for a save that does not open and for a missing key, so checks for a value above 0 catch
    // either.
    int StoredStage(const std::string& dataDir) {
        engine::SaveStore s;
        if (!s.Open(dataDir + "/save.db", engine::store::Database::Mode::ReadOnly)) return -1;
        return s.LoadInt("es_curStage", -1);
    }
};

TEST_F(LegionExecutableTest, ContentWhereNoUnitCanFightStopsBeforeTheFirstFrame) {
    std::string assets = CopyAssets();
    std::string unit = assets + "/sheets/UNIT.json";
    // Sets each movespeed number in the sheet to 0, so that `"movespeed": 1.5` becomes
    // `"movespeed": 0`, and leaves the other fields as shipped.
    std::string text =
        std::regex_replace(ReadAll(unit), std::regex(R"("movespeed":\s*[-0-9.eE]+)"), R"("movespeed": 0)");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before legion starts.
    std::ofstream(unit, std::ios::binary | std::ios::trunc) << text;
    std::string data = DataDir();

    Outcome o = Run({"--headless", "--assets", assets, "--data-dir", data});
    EXPECT_EQ(o.code, 4) << o.err;
    EXPECT_NE(o.err.find("UNIT.json: no unit can fight"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("movespeed is 0"), std::string::npos) << "the log names the rows too";
    EXPECT_EQ(o.out.find("ran"), std::string::npos) << "no frame ran: " << o.out;
    EXPECT_FALSE(fs::exists(data + "/save.db"));
}

TEST_F(LegionExecutableTest, ASheetPathThatIsADirectorySaysSoAndTheEnvironmentChoosesTheAssets) {
    std::string assets = CopyAssets();
    fs::remove(assets + "/sheets/CASTLE.json");
    fs::create_directory(assets + "/sheets/CASTLE.json");
    // No --assets is given, so the complaint about CASTLE.json can only come from the copy that
    // LEGION_ASSETS names.
    Outcome o = Run({"--headless", "--data-dir", DataDir()}, {"LEGION_ASSETS=" + assets});
    EXPECT_EQ(o.code, 4) << o.err;
    EXPECT_NE(o.err.find("CASTLE.json: is a directory, not a sheet file"), std::string::npos) << o.err;
}

// The counterpart of the two tests above: an undamaged copy plays, so their exit code 4 comes from
// the damage and not from the copying.
TEST_F(LegionExecutableTest, TheShippedContentPlaysFromAnAssetsCopyElsewhere) {
    Outcome o = Run(
        {"--headless", "--stages", "1", "--seed", "3", "--assets", CopyAssets(), "--data-dir", DataDir()});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("battle 1: stage 1-1 "), std::string::npos) << o.out;
}

TEST_F(LegionExecutableTest, ASecondProcessOnTheDataDirExitsWith3AndTheFirstPlaysOn) {
    std::string data = DataDir();
    // Start and not Run, since this process must still be playing when the second one is launched.
    // It is reaped by the Wait further down.
    pid_t first = Start({"--headless", "--stages", "8", "--seed", "2", "--data-dir", data}, {}, "first");
    // The lock file names its holder once the first holds it (a probe that locked would race it).
    const std::string lockFile = data + "/" + engine::store::DataDirLock::kFileName;
    bool held = false;
    for (int i = 0; i < 2000 && !held; ++i) {
        // The whole content is compared, pid and newline, so an empty or half-written file does
        // not count as held. With 5 ms between reads the loop gives up after about ten seconds.
        held = ReadAll(lockFile) == std::to_string(first) + "\n";
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(held);
    Outcome second = Run({"--headless", "--stages", "1", "--data-dir", data}, {}, "second");
    EXPECT_EQ(second.code, 3) << second.err;
    EXPECT_NE(second.err.find("is in use by another legion process (pid " + std::to_string(first) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_TRUE(second.out.empty()) << second.out;

    Outcome o = Wait(first, "first");
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("battle 8: "), std::string::npos) << o.out;
    // Read only after the first process has exited, so the value is its final one.
    EXPECT_GT(StoredStage(data), 0) << "the first process's record is whole";
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

TEST_F(LegionExecutableTest, ADataDirThatCannotBeWrittenPlaysFromItsSaveAndSaysItIsNotKept) {
    std::string data = DataDir();
    // This run creates the save that the read-only run has to continue from.
    ASSERT_EQ(Run({"--headless", "--stages", "1", "--seed", "4", "--data-dir", data}).code, 0);
    const int stage = StoredStage(data);
    ASSERT_GT(stage, 0);
    // Its destructor gives the write permission back before TearDown deletes the directory, even
    // if a check fails on the way.
    engine::testing::ReadOnlyDir readOnly;
    if (!readOnly.Apply(data)) GTEST_SKIP() << "cannot make a read-only dir here";

    Outcome o = Run({"--headless", "--stages", "1", "--seed", "4", "--data-dir", data});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("will not be kept"), std::string::npos) << o.err;
    // With a stored stage of 1 the text sought is "stage 1-2 "; the trailing space keeps it from
    // matching 1-20.
    EXPECT_NE(o.out.find("stage 1-" + std::to_string(stage + 1) + " "), std::string::npos)
        << "the run goes on from the save: " << o.out;
    readOnly.Restore();
    EXPECT_EQ(StoredStage(data), stage) << "nothing was written";
}

TEST_F(LegionExecutableTest, TheModeOptionChoosesWhatIsPlayedAndAnUnknownModeExitsWith2) {
    const struct {
        const char* mode;
        int code;
        const char* found;  // in the output (0) or in the error output
    } cases[] = {{"arena", 0, "battle 1: arena run 1 stage 1 "},
                 {"boss", 0, "battle 1: boss 0 lv 1 "},
                 {"raid", 0, "battle 1: raid 0 lv 1 "},
                 {"town", 2, "--mode"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets its own data directory, so no case starts from another's save. Unlike
        // DataDir, nothing creates it beforehand.
        Outcome o = Run({"--headless", "--mode", c.mode, "--stages", "1", "--seed", "1", "--data-dir",
                         Path(std::string("data-") + c.mode)},
                        {}, c.mode);
        EXPECT_EQ(o.code, c.code) << o.err;
        // A case that exits with 0 is looked up in the normal output, the refused mode in the
        // error output, where the message has to mention --mode.
        EXPECT_NE((c.code == 0 ? o.out : o.err).find(c.found), std::string::npos) << o.out << o.err;
    }
}

}  // namespace
