// Chat: the client of the chat service (connect, public channels, publish) with its listener, and
// LocalChatService, the stand-in whose clients never connect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/ServiceError.h"

namespace engine {

enum class ChatProtocol { Udp, Tcp, WebSocket };
enum class ChatState {
    Uninitialized,
    ConnectingToFrontEnd,
    ConnectedToFrontEnd,
    Disconnecting,
    Disconnected
};
enum class ChatDebugLevel { Off, Error, Warning, Info, All };

struct ChatChannelInfo {
    std::string name;
    int subscriberCount = 0;
    int maxSubscribers = 0;  // 0: no limit
};
// Applied when the subscription creates the channel.
struct ChatChannelCreationOptions {
    int maxSubscribers = 0;  // 0: no limit
};

// The chat service calls its listener only inside ChatClient::Service, on the main thread.
class ChatListener {
  public:
    virtual ~ChatListener() = default;
    virtual void DebugReturn(ChatDebugLevel level, const std::string& message) = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnConnected() = 0;
    virtual void OnChatStateChange(ChatState state) = 0;
    virtual void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                               const std::vector<std::string>& messages) = 0;
    virtual void OnPrivateMessage(const std::string& sender, const std::string& message,
                                  const std::string& channelName) = 0;
    virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
    virtual void OnUnsubscribed(const std::vector<std::string>& channels) = 0;
    virtual void OnStatusUpdate(const std::string& user, int status, bool gotMessage,
                                const std::string& message) = 0;
    virtual void OnUserSubscribed(const std::string& channel, const std::string& user) = 0;
    virtual void OnUserUnsubscribed(const std::string& channel, const std::string& user) = 0;
};

// One connection of one user. Its owner calls Service once per frame; every listener call happens inside
// Service, never inside the call that caused it. Connect answers exactly once: OnConnected, or
// OnDisconnected when it fails; a connection that ends later answers one more OnDisconnected.
// Disconnect drops the events not yet delivered; its OnDisconnected comes at the next Service. A
// dropped client calls nothing more; a listener must not destroy the client inside one of its calls.
// Main thread only.
class ChatClient {
  public:
    virtual ~ChatClient() = default;

    // False when the request cannot be sent (already connected or connecting).
    virtual bool Connect(const std::string& appId, const std::string& appVersion,
                         const std::string& userId) = 0;
    virtual void Disconnect() = 0;
    virtual void Service() = 0;
    virtual ChatState State() const = 0;
    // Connected to the front end: channels may be joined and messages sent.
    virtual bool CanChat() const = 0;
    // The public channels the client knows, in its order: those the connect answer listed (with their
    // subscriber counts), then those it joined since; none before the connect answer.
    virtual std::vector<ChatChannelInfo> PublicChannels() const = 0;
    // False when not connected. The answer comes through OnSubscribed.
    virtual bool Subscribe(const std::string& channel, int lastMessageId, int messagesFromHistory,
                           const ChatChannelCreationOptions& creationOptions) = 0;
    // False when not connected or not subscribed to the channel; a subscribe sent on this connection
    // and not yet answered counts (the message follows it).
    virtual bool PublishMessage(const std::string& channel, const std::string& message) = 0;
};

class ChatService {
  public:
    virtual ~ChatService() = default;
    // A new client that reports to `listener`, which must outlive it.
    virtual std::unique_ptr<ChatClient> CreateClient(ChatListener& listener, ChatProtocol protocol) = 0;
};

// No chat service: a client's Connect is answered at its next Service by one OnDisconnected.
class LocalChatService final : public ChatService {
  public:
    std::unique_ptr<ChatClient> CreateClient(ChatListener& listener, ChatProtocol protocol) override;
};

}  // namespace engine
