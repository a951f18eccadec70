// ScriptedChat: clients that answer from their record.
#include "engine/services/ScriptedChat.h"

namespace engine {

// Plays a chat connection from a script: the record's methods queue closures, and the client's
// Service runs them against its listener, so a test controls when each event arrives. Client calls
// write their counts and arguments to the same record. A scripted connect or drop changes the
// state only when its closure runs, not when it is queued.
void ScriptedChatRecord::AnswerConnect(std::vector<ChatChannelInfo> known) {
    pending.push_back([this, known = std::move(known)](ChatListener& l) {
        channels = known;
        // Set before the listener is told, so CanChat is already true inside its callbacks.
        state = ChatState::ConnectedToFrontEnd;
        l.OnChatStateChange(state);
        l.OnConnected();
    });
}

void ScriptedChatRecord::Drop() {
    pending.push_back([this](ChatListener& l) {
        state = ChatState::Disconnected;
        l.OnChatStateChange(state);
        l.OnDisconnected();
    });
}

void ScriptedChatRecord::Deliver(std::function<void(ChatListener&)> event) {
    pending.push_back(std::move(event));
}

namespace {

class ScriptedChatClient final : public ChatClient {
  public:
    ScriptedChatClient(ChatListener& listener, std::shared_ptr<ScriptedChatRecord> record)
        : listener_(listener), record_(std::move(record)) {}
    ~ScriptedChatClient() override { record_->destroyed = true; }

    bool Connect(const std::string&, const std::string&, const std::string& userId) override {
        // A refused call is not counted. An accepted one stays connecting until a scripted event
        // changes the state.
        if (record_->state == ChatState::ConnectingToFrontEnd ||
            record_->state == ChatState::ConnectedToFrontEnd)
            return false;
        ++record_->connects;
        record_->userId = userId;
        record_->state = ChatState::ConnectingToFrontEnd;
        return true;
    }
    void Disconnect() override {
        ++record_->disconnects;
        // Undelivered events are discarded, then one drop is queued. The state changes only at
        // Service, so two calls in a row count as 2 but deliver a single OnDisconnected.
        record_->pending.clear();
        if (record_->state == ChatState::ConnectingToFrontEnd ||
            record_->state == ChatState::ConnectedToFrontEnd)
            record_->Drop();
    }
    // Events scripted during a listener call wait for the next Service.
    void Service() override {
        ++record_->services;
        // Moved out first, because a listener may queue events while the loop runs, which would
        // invalidate its iterators.
        auto events = std::move(record_->pending);
        record_->pending.clear();
        for (auto& e : events) e(listener_);
    }
    ChatState State() const override { return record_->state; }
    bool CanChat() const override { return record_->state == ChatState::ConnectedToFrontEnd; }
    std::vector<ChatChannelInfo> PublicChannels() const override {
        return CanChat() ? record_->channels : std::vector<ChatChannelInfo>{};
    }
    bool Subscribe(const std::string& channel, int, int history,
                   const ChatChannelCreationOptions& o) override {
        // A refused call leaves no entry, so the record lists only what was accepted.
        if (!CanChat()) return false;
        record_->subscriptions.push_back({channel, history, o.maxSubscribers});
        return true;
    }
    bool PublishMessage(const std::string& channel, const std::string& message) override {
        if (!CanChat()) return false;
        record_->published.emplace_back(channel, message);
        return true;
    }

  private:
    ChatListener& listener_;
    std::shared_ptr<ScriptedChatRecord> record_;
};

}  // namespace

std::unique_ptr<ChatClient> ScriptedChatService::CreateClient(ChatListener& listener, ChatProtocol) {
    auto record = std::make_shared<ScriptedChatRecord>();
    // The list shares ownership, so a test can still read the record after the client is
    // destroyed.
    clients->push_back(record);
    return std::make_unique<ScriptedChatClient>(listener, record);
}

}  // namespace engine
