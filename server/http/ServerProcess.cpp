// ServerProcess: fork, exec and the first line of the child's output.
#include "server/http/ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace legion::server {

// Starts the child with its standard output on a pipe, blocks until the first line or end of
// output, and takes the port from the end of that line; the destructor then terminates and reaps
// the child.
ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent has to drop its own write end, or fgets would never see end of file from a child
    // that exits without printing.
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    if (f && fgets(line, sizeof line, f)) {
        std::string s(line);
        size_t colon = s.rfind(':');
        if (s.find("listening on") != std::string::npos && colon != std::string::npos) {
            port_ = uint16_t(std::stoi(s.substr(colon + 1)));
        }
    }
    if (f) fclose(f);
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace legion::server
