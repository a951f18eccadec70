// HttpTransport: the backend's calls over HTTP(S) to legion-server, answers through a MainThreadQueue.
#pragma once

#include <memory>
#include <string>

#include "engine/services/BackendTransport.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

struct HttpTransportOptions {
    // "http://HOST:PORT" on a loopback address (127.0.0.0/8, localhost, [::1]) or "https://HOST[:PORT]".
    std::string url;
    // Wall-clock seconds from the call to its answer, queueing included; then kTimeout. The engine's
    // real time is not used: headless runs step it faster than the wall clock.
    double timeoutSeconds = 15.0;
    int connections = 2;               // calls in flight at once, one kept-alive connection each
    MainThreadQueue* queue = nullptr;  // null: MainThreadQueue::Main()
};

class HttpTransport final : public BackendTransport {
  public:
    // Null with a reason in *error for a malformed URL, or plain http to a host beyond loopback.
    static std::shared_ptr<HttpTransport> Create(const HttpTransportOptions& options, std::string* error);
    // Stops the connections; answers still pending are dropped (no callback runs).
    ~HttpTransport() override;

    // "http://127.0.0.1:8470"-like URL check used by Create; exposed for the command line.
    static bool IsAllowedUrl(const std::string& url, std::string* error);

    void Send(std::string_view route, std::string body, const std::string& ticket,
              std::function<void(const std::string& body)> onBody, OnError onError) override;

  private:
    struct Impl;
    explicit HttpTransport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
