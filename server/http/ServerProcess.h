// ServerProcess: a legion-server child process on a port of its choice (tests and benchmarks).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace legion::server {

// Starts `binary` with `args` (add "--listen 127.0.0.1:0" for a free port) and waits for its
// "listening on HOST:PORT" line; port() is 0 when it did not get that far. Stopped with SIGTERM on
// destruction.
class ServerProcess {
  public:
    ServerProcess(const std::string& binary, const std::vector<std::string>& args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    uint16_t port() const { return port_; }

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

}  // namespace legion::server
