// LocalChatService: clients whose connection attempt fails at the next service call.
#include "engine/services/Chat.h"

namespace engine {
namespace {

class LocalChatClient final : public ChatClient {
  public:
    explicit LocalChatClient(ChatListener& listener) : listener_(listener) {}

    bool Connect(const std::string&, const std::string&, const std::string&) override {
        if (state_ == ChatState::ConnectingToFrontEnd) return false;
        state_ = ChatState::ConnectingToFrontEnd;
        return true;
    }
    void Disconnect() override {}
    // The pending attempt ends here, so its one answer never comes inside Connect.
    void Service() override {
        if (state_ != ChatState::ConnectingToFrontEnd) return;
        state_ = ChatState::Disconnected;
        listener_.OnDisconnected();
    }
    ChatState State() const override { return state_; }
    bool CanChat() const override { return false; }
    std::vector<ChatChannelInfo> PublicChannels() const override { return {}; }
    bool Subscribe(const std::string&, int, int, const ChatChannelCreationOptions&) override { return false; }
    bool PublishMessage(const std::string&, const std::string&) override { return false; }

  private:
    ChatListener& listener_;
    ChatState state_ = ChatState::Uninitialized;
};

}  // namespace

std::unique_ptr<ChatClient> LocalChatService::CreateClient(ChatListener& listener, ChatProtocol) {
    return std::make_unique<LocalChatClient>(listener);
}

}  // namespace engine
