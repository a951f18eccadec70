// WebSocketChat: the chat service of the game's own server, over a WebSocket that carries the
// backend's session ticket.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/Chat.h"

namespace engine {

struct WebSocketChatOptions {
    // The server's URL as the HTTP transport takes it ("http://HOST:PORT" on loopback, or
    // "https://HOST[:PORT]"); the chat is its WebSocket route (wss:// for https).
    std::string url;
    // The session ticket when a client connects; empty (a guest) makes the attempt fail.
    std::function<std::string()> ticket;
    // Wall-clock seconds from Connect to the server's "connected" frame; then the attempt fails.
    double connectTimeoutSeconds = 15.0;
};

// One I/O thread serves every client of the service; a client's events wait in its own queue until
// its owner calls Service, where the listener runs. The server names the user by the session (the
// userId of Connect is not sent: it could be anyone's). A dropped client closes its connection and
// calls nothing more; clients may outlive the service.
class WebSocketChatService final : public ChatService {
  public:
    // Null with a reason in *error for a URL the HTTP transport would refuse.
    static std::unique_ptr<WebSocketChatService> Create(WebSocketChatOptions options, std::string* error);
    ~WebSocketChatService() override;

    // The protocol is always the WebSocket (no UDP here).
    std::unique_ptr<ChatClient> CreateClient(ChatListener& listener, ChatProtocol protocol) override;

    struct Io;

  private:
    explicit WebSocketChatService(std::shared_ptr<Io> io);
    std::shared_ptr<Io> io_;
};

}  // namespace engine
