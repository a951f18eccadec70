// ThrowawayCluster: a private PostgreSQL cluster in a temporary directory, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace legion::server {

// initdb and pg_ctl come from `pg_config --bindir`. Both refuse to run as root, so a root process runs
// them as the "postgres" user and hands that user the directory. The cluster listens on a free
// loopback port only, trusts local connections and is removed with its directory on destruction.
class ThrowawayCluster {
  public:
    // Null with a reason in *error when PostgreSQL is not installed or the cluster does not start.
    static std::unique_ptr<ThrowawayCluster> Start(std::string* error);
    ~ThrowawayCluster();

    // postgresql://postgres@127.0.0.1:PORT/postgres
    std::string url() const;
    // Creates an empty database (name: [a-z0-9_]+) and returns its URL; empty when createdb fails.
    std::string CreateDatabase(const std::string& name);
    uint16_t port() const { return port_; }

  private:
    ThrowawayCluster() = default;
    std::string bindir_;
    std::string dir_;
    uint16_t port_ = 0;
    bool running_ = false;
};

}  // namespace legion::server
