// ScriptedChat: a chat service double whose clients record their calls and deliver the events a test
// scripts, at their next Service like the real client.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Chat.h"

namespace engine {

// What one client did and what it will answer. Outlives its client (destroyed is then set).
struct ScriptedChatRecord {
    int connects = 0;
    int disconnects = 0;
    int services = 0;  // Service calls
    bool destroyed = false;
    std::string userId;
    ChatState state = ChatState::Uninitialized;
    std::vector<ChatChannelInfo> channels;  // what PublicChannels answers once connected
    struct Subscription {
        std::string channel;
        int history = 0;
        int maxSubscribers = 0;
    };
    std::vector<Subscription> subscriptions;
    std::vector<std::pair<std::string, std::string>> published;  // channel, message

    // Scripted events, delivered in order at the client's next Service.
    void AnswerConnect(std::vector<ChatChannelInfo> known);  // connected; knows these channels
    void Drop();                                             // the connection ends (or fails)
    void Deliver(std::function<void(ChatListener&)> event);  // any other listener call
    std::vector<std::function<void(ChatListener&)>> pending;
};

class ScriptedChatService final : public ChatService {
  public:
    std::unique_ptr<ChatClient> CreateClient(ChatListener& listener, ChatProtocol protocol) override;
    // Every client made, oldest first; shared so that a test may keep it across Services::Reset.
    std::shared_ptr<std::vector<std::shared_ptr<ScriptedChatRecord>>> clients =
        std::make_shared<std::vector<std::shared_ptr<ScriptedChatRecord>>>();
};

}  // namespace engine
