// HttpServer: BackendCore over HTTP/1.1 (Boost.Beast), plain text on a host and port of choice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/core/BackendCore.h"
#include "server/http/FaultPlan.h"

namespace legion::server {

struct HttpServerOptions {
    int ioThreads = 2;      // accept, read and write
    int workerThreads = 8;  // run the calls (database and password hashing block)
};

// Calls are POSTs with JSON bodies (other methods get 405, bodies over 1 MiB 413); connections are
// kept alive. The server speaks plain HTTP: beyond loopback put it behind a TLS proxy.
class HttpServer {
  public:
    HttpServer(std::shared_ptr<BackendCore> core, HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; port 0 picks a free port (see port()). False with a reason when the
    // address cannot be bound.
    bool Listen(const std::string& host, uint16_t port, std::string* error);
    uint16_t port() const;
    // Stops accepting, closes connections and joins the threads; calls in flight finish first.
    void Stop();

    FaultPlan& faults();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace legion::server
