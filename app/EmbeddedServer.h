// EmbeddedServer: the backend core served in-process on a loopback port, its database in the data dir.
#pragma once

#include <memory>
#include <string>

namespace legion::server {
class HttpServer;
}

// `legion` without --server runs its own backend so that every online feature works on one machine:
// "server.db" in the data dir, "CurrentVersion" set to this build's version, 127.0.0.1 on a free port.
class EmbeddedServer {
  public:
    // Null with a reason in *error when the database cannot be opened or no port bound.
    static std::unique_ptr<EmbeddedServer> Start(const std::string& dataDir, std::string* error);
    ~EmbeddedServer();
    std::string url() const;

  private:
    EmbeddedServer() = default;
    std::unique_ptr<legion::server::HttpServer> server_;
};
