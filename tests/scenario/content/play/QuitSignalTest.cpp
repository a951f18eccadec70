// The executable under SIGTERM: a headless run stopped mid-ladder saves on its way out, prints its summary,
// and the next start resumes at the stage it had reached.
#ifdef LEGION_BINARY
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/engine/TempDirTest.h"

namespace {

struct Output {
    std::vector<std::string> lines;
    int status = 0;
};

// Runs `legion --headless` with `args`; once a line starting with `signalAfter` is printed, sends
// SIGTERM (none when empty). Returns every printed line and the wait status.
Output Legion(const std::vector<std::string>& args, const std::string& signalAfter = {}) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(LEGION_BINARY), const_cast<char*>("--headless")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(LEGION_BINARY, argv.data());
        _exit(127);
    }
    close(out[1]);
    Output run;
    std::string pending;
    char buf[4096];
    bool signalled = signalAfter.empty();
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        pending.append(buf, static_cast<size_t>(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            run.lines.push_back(pending.substr(0, eol));
            if (!signalled && run.lines.back().rfind(signalAfter, 0) == 0) {
                kill(pid, SIGTERM);
                signalled = true;
            }
        }
    }
    close(out[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

// "stage 1-4" of a battle line.
std::string StageOf(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("stage [0-9]+-[0-9]+")) ? m.str() : std::string();
}

class QuitSignalTest : public engine::testing::TempDirTest {};

TEST_F(QuitSignalTest, SigtermMidLadderSavesAndTheNextStartResumesThere) {
    const std::string seed = "11";
    // Where the ladder stands after three battles, from an uninterrupted run.
    Output reference = Legion({"--seed", seed, "--stages", "4", "--data-dir", dir_ + "/reference"});
    ASSERT_GE(reference.lines.size(), 4u);
    const std::string fourth = StageOf(reference.lines[3]);
    ASSERT_FALSE(fourth.empty()) << reference.lines[3];

    const std::string data = dir_ + "/player";
    Output stopped = Legion({"--seed", seed, "--stages", "0", "--data-dir", data}, "battle 3:");
    ASSERT_TRUE(WIFEXITED(stopped.status)) << "the first signal quits through the game, not by the signal";
    ASSERT_FALSE(stopped.lines.empty());
    EXPECT_NE(stopped.lines.back().find("frames"), std::string::npos)
        << "the summary line closes the run: " << stopped.lines.back();

    Output next = Legion({"--seed", seed, "--stages", "1", "--data-dir", data});
    ASSERT_FALSE(next.lines.empty());
    EXPECT_EQ(StageOf(next.lines.front()), fourth) << next.lines.front();
}

}  // namespace
#endif
