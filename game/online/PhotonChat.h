// PhotonChat: the lobby's chat panel and the listener of the chat service client: one public channel,
// messages with the sender's rank, one automatic reconnection, then a reconnect button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/services/Chat.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonBase.h"

namespace legion {

// The client is serviced in Update; its listener calls arrive only there. Only a signed-in player
// chats: a guest has no session, so the panel hides itself and Init does nothing.
//
// Init ends the previous client (it disconnects, and is kept until the frame ends, since Init may run
// inside one of its own callbacks), so a player never holds two connections; the server closes an
// older connection of the same session as well.
class PhotonChat : public engine::Behaviour, public engine::ChatListener {
  public:
    static constexpr const char* kRankStart = "<zrRankingStart>";  // 16 characters
    static constexpr const char* kRankEnd = "<zrRankingEnd>";      // 14 characters
    static constexpr int kHistory = 10;
    static constexpr int kMaxSubscribers = 100;
    static constexpr int kInputLimit = 256;

    PhotonChat() = default;
    // A copy has the scene values and no client.
    PhotonChat(const PhotonChat& o)
        : engine::Behaviour(o),
          engine::ChatListener(o),
          appId(o.appId),
          inputField(o.inputField),
          outputText(o.outputText),
          btnBig(o.btnBig),
          btnSmall(o.btnSmall),
          reconnectBtn(o.reconnectBtn),
          chatPanel(o.chatPanel),
          scrollRect(o.scrollRect),
          rankColor(o.rankColor),
          nameColor(o.nameColor) {}

    std::unique_ptr<engine::ChatClient> chatClient;
    std::string userName;
    std::string currentChannelName;
    std::string appId = "legion-chat";  // the chat application id (a setting of the chat service)

    // Scene values.
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> outputText;
    engine::Ref<ButtonBase> btnBig, btnSmall, reconnectBtn;
    engine::Ref<engine::GameObject> chatPanel;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Color rankColor, nameColor;  // not read

    bool isBig = false;
    int reConnectCount = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void OnBig();
    void OnSmall();
    void OnReconnect();
    void Input_OnEndEdit(const std::string& text);
    void AddLine(const std::string& lineString);
    void UpdateSize();
    // The line shown for one received message (names and texts shown literally).
    static std::string FormatLine(const std::string& sender, const std::string& message);
    // Whether the player may chat: signed in to the backend.
    static bool HasSession();

    void DebugReturn(engine::ChatDebugLevel level, const std::string& message) override;
    void OnDisconnected() override;
    void OnConnected() override;
    void OnChatStateChange(engine::ChatState state) override;
    void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override;
    void OnPrivateMessage(const std::string& sender, const std::string& message,
                          const std::string& channelName) override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUnsubscribed(const std::vector<std::string>& channels) override;
    void OnStatusUpdate(const std::string& user, int status, bool gotMessage,
                        const std::string& message) override;
    void OnUserSubscribed(const std::string& channel, const std::string& user) override;
    void OnUserUnsubscribed(const std::string& channel, const std::string& user) override;

  private:
    void OnPause(bool paused);
    void Quit();

    std::vector<std::unique_ptr<engine::ChatClient>> retired_;  // ended by Init, freed next frame
    std::vector<int> appListeners_;
};

}  // namespace legion
