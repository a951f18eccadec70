// BlockingClient: one kept-alive HTTP connection that posts a call and waits (tests, benchmarks, tools).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace legion::server {

struct ClientReply {
    int status = 0;  // 0: no answer (connection refused, dropped or timed out)
    std::string body;
};

// Not thread-safe: one per thread. Reconnects once when a kept-alive connection was closed.
class BlockingClient {
  public:
    BlockingClient(std::string host, uint16_t port, int timeoutMs = 15000);
    ~BlockingClient();

    ClientReply Post(std::string_view route, std::string_view body, const std::string& ticket = {});
    // Sends raw bytes as the body with the given Content-Length header value (tests of the limits).
    ClientReply PostRaw(std::string_view route, const std::string& body, const std::string& contentType);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace legion::server
