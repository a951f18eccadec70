// ThrowawayCluster: fork and exec of initdb and pg_ctl, as the postgres user when run as root.
#include "server/storage/ThrowawayCluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace legion::server {

namespace {

// Brings up a PostgreSQL server in a fresh directory under /tmp and tears it down again. Start
// locates the binaries, makes the directory, then has initdb and pg_ctl executed through Run,
// which forks, switches user if asked and waits for the exit code. The members are filled in as
// Start advances, so the destructor can tell from dir_ and running_ how much there is to undo.
// CreateDatabase and url build on the port of a cluster that Start returned.
std::string PgBindir() {
    FILE* p = popen("pg_config --bindir 2>/dev/null", "r");
    if (!p) return {};
    char buf[4096] = {};
    std::string out;
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Runs a program (no shell), as `user` when given; output goes to `logPath`. Returns its exit code.
int Run(const std::vector<std::string>& argv, const passwd* user, const std::string& cwd,
        const std::string& logPath) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (user) {
            // The group is changed first: after setuid has given up root, setgid would no longer
            // be permitted.
            if (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(126);
        }
        // Opened as the user that runs the program: pg_ctl appends to the same log later.
        int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv failed. _exit leaves the parent's exit handlers and copied stdio
        // buffers alone.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A program killed by a signal has no exit code; -1 makes it a failure for callers that test
    // against 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binds to port 0 so that the kernel picks a free port, then reads the choice back. The socket is
// closed again, so the port is not reserved. Returns 0 on failure.
uint16_t FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
}

// Null means "stay the current user" for a normal process, but "no such account" for root; Start
// tells the two apart with geteuid.
const passwd* RunAsUser() {
    if (geteuid() != 0) return nullptr;
    return getpwnam("postgres");
}

}  // namespace

std::unique_ptr<ThrowawayCluster> ThrowawayCluster::Start(std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<ThrowawayCluster> {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<ThrowawayCluster> c(new ThrowawayCluster());
    c->bindir_ = PgBindir();
    if (c->bindir_.empty() || !std::filesystem::exists(c->bindir_ + "/initdb")) {
        return fail("PostgreSQL is not installed (pg_config --bindir gave no initdb)");
    }
    const passwd* user = RunAsUser();
    if (geteuid() == 0 && !user) return fail("running as root and there is no postgres user");

    char tmpl[] = "/tmp/legion-pg-XXXXXX";
    if (!mkdtemp(tmpl)) return fail("cannot make a temporary directory");
    c->dir_ = tmpl;
    // mkdtemp gives access to the owner only, so initdb running as postgres could not enter a
    // directory still owned by root.
    if (user && chown(c->dir_.c_str(), user->pw_uid, user->pw_gid) != 0)
        return fail("cannot hand over " + c->dir_);
    const std::string log = c->dir_ + "/server.log";
    const std::string data = c->dir_ + "/data";

    if (Run({c->bindir_ + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--no-locale",
             "--no-sync"},
            user, c->dir_, log) != 0) {
        return fail("initdb failed (log: " + log + ")");
    }
    // The free port can be taken between the probe and the start: a few tries.
    for (int attempt = 0; attempt < 5 && !c->running_; ++attempt) {
        c->port_ = FreeLoopbackPort();
        // -k puts the Unix socket in the cluster's own directory, so it is removed with the rest.
        std::string opts = "-p " + std::to_string(c->port_) + " -k " + c->dir_ +
                           " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
        c->running_ =
            Run({c->bindir_ + "/pg_ctl", "-D", data, "-l", log, "-w", "-t", "60", "-o", opts, "start"}, user,
                c->dir_, log) == 0;
    }
    if (!c->running_) return fail("pg_ctl start failed (log: " + log + ")");
    return c;
}

ThrowawayCluster::~ThrowawayCluster() {
    if (running_) {
        // An immediate stop skips the orderly shutdown, as the data is deleted next; -w waits so
        // the files are not removed under a live server.
        Run({bindir_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"}, RunAsUser(), dir_,
            "/dev/null");
    }
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::string ThrowawayCluster::CreateDatabase(const std::string& name) {
    for (char ch : name) {
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return {};
    }
    if (name.empty()) return {};
    // No user switch is needed here: createdb is a client that names its role with -U and connects
    // over TCP.
    int rc =
        Run({bindir_ + "/createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "postgres", name},
            nullptr, "/", dir_ + "/createdb.log");
    if (rc != 0) return {};
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

std::string ThrowawayCluster::url() const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

}  // namespace legion::server
