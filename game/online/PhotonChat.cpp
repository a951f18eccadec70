// PhotonChat: connection, channel choice, sending with the rank prefix, the received lines and the
// reconnection rule.
#include "game/online/PhotonChat.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/input/Application.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveManager.h"
#include "game/online/PlayFabSaveData.h"

namespace legion {

namespace {

// Runs the lobby chat for one public channel at a time. Start registers the pause and quit
// listeners and calls Init, which ends the old client, creates a new one and connects it. Update
// services that client, and its callbacks lead on: OnConnected picks and subscribes to a channel,
// OnGetMessages turns each message into a line through FormatLine and AddLine, and OnDisconnected
// either calls Init again or shows the button. Sending and receiving share the rank markers, so
// the two lengths here must match kRankStart and kRankEnd.
constexpr size_t kStartLength = 16;
constexpr size_t kEndLength = 14;
constexpr const char* kChannelPrefix = "Channel";
constexpr size_t kChannelPrefixLength = 7;

void Show(const engine::Ref<ButtonBase>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

// The decimal number after "Channel"; -1 when there is none.
int ChannelNumber(const std::string& name) {
    // The name must be longer than the prefix, so a bare "Channel" has no number.
    if (name.size() <= kChannelPrefixLength || name.compare(0, kChannelPrefixLength, kChannelPrefix) != 0)
        return -1;
    int n = -1;
    const char* begin = name.data() + kChannelPrefixLength;
    const char* end = name.data() + name.size();
    // from_chars skips no spaces, and the ptr check rejects trailing characters: "Channel12" gives
    // 12, while "Channel 001" and "Channel12a" give -1, as does a number too large for int.
    auto [ptr, ec] = std::from_chars(begin, end, n);
    return ec == std::errc() && ptr == end ? n : -1;
}

}  // namespace

// Both flags must hold: being logged in is not enough while isServer is false.
bool PhotonChat::HasSession() {
    PlayFabSaveData* cloud = PlayFabSaveData::instance.get();
    return cloud && cloud->isLogin && cloud->isServer;
}

void PhotonChat::Start() {
    // Registered before the session check, so a guest has them too; OnPause and Quit do nothing
    // while there is no client. They capture this, so OnDestroy has to remove them.
    appListeners_.push_back(engine::Application::AddPauseListener([this](bool p) { OnPause(p); }, this));
    appListeners_.push_back(engine::Application::AddQuitListener([this] { Quit(); }, this));
    if (!HasSession()) {
        // A guest has no chat: the panel is not shown.
        if (chatPanel) chatPanel->SetActive(false);
        return;
    }
    Init();
}

void PhotonChat::Update() {
    // Freed before Service runs, when no callback of a retired client can be on the stack. A
    // client that Init retires during the Service call below therefore lives until the next
    // Update.
    retired_.clear();
    if (chatClient) chatClient->Service();
}

void PhotonChat::OnDestroy() {
    Quit();
    for (int id : appListeners_) engine::Application::RemoveListener(id);
    appListeners_.clear();
}

void PhotonChat::Init() {
    // Checked again here because the reconnect button, a resume and a dropped connection also
    // reach Init without passing through Start.
    if (!HasSession()) {
        engine::Debug::Log("PhotonChat: no backend session, so no chat");
        return;
    }
    isBig = false;
    if (inputField) inputField->characterLimit = kInputLimit;
    SaveManager* save = SaveManager::instance.get();
    userName = save ? save->severData.userName : std::string();
    // A starting name only; OnConnected replaces it with the channel it subscribes to.
    currentChannelName = "Channel 001";
    // The old client ends here, so that no connection is left behind to hear the channel; it is freed
    // after this frame because Init may run inside one of its callbacks.
    if (chatClient) {
        chatClient->Disconnect();
        // The move leaves chatClient null until the next client is assigned.
        retired_.push_back(std::move(chatClient));
    }
    chatClient = engine::Services::GetChat().CreateClient(*this, engine::ChatProtocol::Udp);
    chatClient->Connect(appId, "1.0", userName);
    UpdateSize();
}

void PhotonChat::OnBig() {
    isBig = true;
    UpdateSize();
}

void PhotonChat::OnSmall() {
    isBig = false;
    UpdateSize();
}

void PhotonChat::OnReconnect() {
    Init();
    Show(reconnectBtn, false);
}

void PhotonChat::Input_OnEndEdit(const std::string&) {
    // Returning before the field is cleared keeps the typed text when the client cannot chat.
    if (!chatClient || !chatClient->CanChat() || !inputField) return;
    const std::string text = inputField->text();
    if (text.empty()) return;
    SaveManager* save = SaveManager::instance.get();
    int ladder = save ? save->severData.chatLadder : -1;
    std::string message = text;
    // Ranks 0 and -1 send the bare text. Rank 12 with "hi" sends
    // "<zrRankingStart>12<zrRankingEnd>hi", which FormatLine takes apart on arrival. The sent text
    // is not added to the panel here; lines come from OnGetMessages.
    if (ladder != 0 && ladder != -1)
        message = std::string(kRankStart) + std::to_string(ladder) + kRankEnd + text;
    chatClient->PublishMessage(currentChannelName, message);
    inputField->SetText("");
}

// Appends the string as it is, so callers must escape names and texts from other players first.
void PhotonChat::AddLine(const std::string& lineString) {
    if (outputText) outputText->SetText(outputText->text + lineString + "\r\n");
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
}

void PhotonChat::UpdateSize() {
    if (chatPanel) {
        if (auto* rt = chatPanel->GetComponent<engine::RectTransform>()) {
            rt->SetSizeWithCurrentAnchors(0, 500);
            rt->SetSizeWithCurrentAnchors(1, isBig ? 250.0f : 50.0f);
        }
    }
    Show(btnSmall, isBig);
    Show(btnBig, !isBig);
}

// For "<zrRankingStart>12<zrRankingEnd>hi", a is 0 and b is 18; the part after the start marker
// has its end marker at 2, so the rank is "12", and the text starts at 18 + 14 = 32, giving "hi".
// Without both markers the whole message is shown as plain text. Each outside piece is escaped
// before formatting, so the color tag is the only live markup.
std::string PhotonChat::FormatLine(const std::string& sender, const std::string& s) {
    const std::string who = engine::EscapeRichText(sender);
    size_t a = s.find(kRankStart);
    size_t b = s.find(kRankEnd);
    if (a != std::string::npos && b != std::string::npos) {
        std::string after = s.substr(a + kStartLength);
        size_t end = after.find(kRankEnd);
        if (end != std::string::npos) {
            std::string rank = after.substr(0, end);
            std::string text = s.substr(b + kEndLength);
            return engine::Format::Apply("<color=#00FF00>[Rank {0}] {1}</color>: {2}",
                                         engine::EscapeRichText(rank), who, engine::EscapeRichText(text));
        }
    }
    return engine::Format::Apply("<color=#00FF00>{0}</color>: {1}", who, engine::EscapeRichText(s));
}

// ---- Listener ----

void PhotonChat::DebugReturn(engine::ChatDebugLevel level, const std::string& message) {
    if (level == engine::ChatDebugLevel::Error) {
        engine::Debug::LogError(message);
    } else if (level == engine::ChatDebugLevel::Warning) {
        engine::Debug::LogWarning(message);
    } else {
        engine::Debug::Log(message);
    }
}

void PhotonChat::OnDisconnected() {
    if (reConnectCount > 0) {
        Show(reconnectBtn, true);
        return;
    }
    // Counted before Init, so a later drop finds 1 and shows the button instead of connecting
    // again by itself.
    reConnectCount += 1;
    Init();
}

void PhotonChat::OnConnected() {
    if (!chatClient) return;
    std::vector<engine::ChatChannelInfo> channels = chatClient->PublicChannels();
    for (const engine::ChatChannelInfo& c : channels) {
        // A limit of 0 or less counts as unlimited. With a limit of 100, a channel holding 99 is
        // taken and one holding 100 is passed over.
        if (c.maxSubscribers <= 0 || c.subscriberCount < c.maxSubscribers) {
            currentChannelName = c.name;
            chatClient->Subscribe(c.name, 0, kHistory, {});
            return;
        }
    }
    // Every known channel is full: the first gap in the numbering, else the next number.
    int n = int(channels.size()) + 1;
    // Position i is expected to hold number i + 1, so the result depends on the order of the list.
    // Full channels Channel1 and Channel3 differ at i = 1 and give Channel2; Channel1 and Channel2
    // give Channel3; an empty list gives Channel1.
    for (size_t i = 0; i < channels.size(); ++i) {
        if (ChannelNumber(channels[i].name) != int(i) + 1) {
            n = int(i) + 1;
            break;
        }
    }
    currentChannelName = kChannelPrefix + std::to_string(n);
    // The subscriber limit is passed only for a channel named here; joining a listed one passes
    // default options.
    chatClient->Subscribe(currentChannelName, 0, kHistory, {kMaxSubscribers});
    reConnectCount = 0;
}

void PhotonChat::OnChatStateChange(engine::ChatState) {}

void PhotonChat::OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                               const std::vector<std::string>& messages) {
    // Stops at the shorter list, so a message without a sender is not shown.
    for (size_t i = 0; i < messages.size() && i < senders.size(); ++i)
        AddLine(FormatLine(senders[i], messages[i]));
}

void PhotonChat::OnPrivateMessage(const std::string&, const std::string& message, const std::string&) {
    engine::Debug::Log("OnPrivateMessage : " + message);
}

void PhotonChat::OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) {}

void PhotonChat::OnUnsubscribed(const std::vector<std::string>&) {}

void PhotonChat::OnStatusUpdate(const std::string& user, int status, bool, const std::string& message) {
    engine::Debug::Log("status : " + engine::Format::Apply("{0} is {1}, Msg : {2} ", user, status, message));
}

void PhotonChat::OnUserSubscribed(const std::string& channel, const std::string& user) {
    AddLine(engine::EscapeRichText(user) +
            engine::Format::Apply("You have entered a chat channel. ({0})", engine::EscapeRichText(channel)));
}

void PhotonChat::OnUserUnsubscribed(const std::string& channel, const std::string&) {
    AddLine(engine::Format::Apply("You have left the chat channel. ({0})", engine::EscapeRichText(channel)));
}

// ---- Lifecycle ----

void PhotonChat::OnPause(bool paused) {
    if (paused) return;
    // On resume only a client that reports Disconnected is replaced; one in another state keeps
    // its connection.
    if (chatClient && chatClient->State() == engine::ChatState::Disconnected) Init();
}

// Disconnects but keeps the object. It can run twice, at application quit and again in OnDestroy.
void PhotonChat::Quit() {
    if (chatClient) chatClient->Disconnect();
}

}  // namespace legion
