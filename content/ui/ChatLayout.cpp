// ChatLayout: a bar with the message field that grows downwards into the list of received lines.
#include "content/ui/ChatLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {
constexpr engine::Color kFieldFill{0.93f, 0.94f, 0.97f, 1};
constexpr engine::Color kFieldText{0.08f, 0.09f, 0.14f, 1};
// In the lobby's status bar (96 high) between the settings button and the currencies, clear of the
// board and the castle bars; enlarged, it hangs down over the castle bars like a popup the player
// opened.
constexpr float kLeft = 300;
constexpr float kTop = (96 - 50) / 2;
constexpr float kFieldHeight = 42;
constexpr float kPad = 4;
}  // namespace

PhotonChat* BuildChatPanel(engine::Transform* statusBar) {
    UiBuilder root = UiBuilder::Of(statusBar->gameObject()).Child("ChatPanel");
    root.Anchor({0, 1}).Pivot({0, 1}).At({kLeft, -kTop}).Size({500, 50}).Image(kPanelSoft, RoundedSprite());
    auto* chat = root.go()->AddComponent<PhotonChat>();
    chat->chatPanel = root.go();
    engine::Ref<PhotonChat> ref(chat);

    // The received lines fill what the field leaves: nothing at the small size.
    UiBuilder log = root.Child("Log");
    log.Stretch(8, kFieldHeight + kPad, 8, kPad).ScrollView(true, 0);
    UiBuilder line = log.Content().Child("Text");
    line.Size({484, 0}).Label("", 22, kText, TextAnchor::UpperLeft).FitContent(false, true);
    NoRaycast(line);
    chat->outputText = line.Get<engine::Text>();
    chat->scrollRect = log.Get<engine::ScrollRect>();

    UiBuilder input = root.Child("Input");
    input.Anchors({0, 0}, {1, 0}).Pivot({0, 0}).At({kPad, kPad}).Size({-(kPad * 3 + 56), kFieldHeight});
    input.Image(kFieldFill, RoundedSprite()).InputField("", 24, PhotonChat::kInputLimit);
    input.Find("Text").Get<engine::Text>()->color = kFieldText;
    Utility::SetLocalizeTerm("ChatPlaceholder", input.Find("Placeholder").Get<engine::Text>());
    chat->inputField = input.Get<engine::InputField>();
    chat->inputField->onEndEdit.AddListener([ref](const std::string& text) {
        if (ref) ref->Input_OnEndEdit(text);
    });

    auto sizeButton = [&](const char* name, const char* glyph, void (PhotonChat::*press)()) {
        UiBuilder b = root.Child(name);
        b.Anchor({1, 0})
            .Pivot({1, 0})
            .At({-kPad, kPad})
            .Size({56, kFieldHeight})
            .Image(kButtonNeutral, RoundedSprite());
        b.Child("Text", [glyph](UiBuilder& t) {
            t.Stretch().Label(glyph, 24, kText);
            NoRaycast(t);
        });
        return AddButtonBase(b, [ref, press] {
            if (PhotonChat* c = ref.get()) (c->*press)();
        });
    };
    chat->btnBig = sizeButton("BtnBig", "\u25B2", &PhotonChat::OnBig);
    chat->btnSmall = sizeButton("BtnSmall", "\u25BC", &PhotonChat::OnSmall);
    chat->btnSmall->gameObject()->SetActive(false);

    UiBuilder reconnect = MakeButton(
        root, "BtnReconnect", "ChatReconnect", {0, 0}, {300, kFieldHeight}, kButtonBlue,
        [ref] {
            if (ref) ref->OnReconnect();
        },
        24);
    reconnect.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, kPad});
    chat->reconnectBtn = reconnect.Get<ButtonBase>();
    reconnect.Active(false);
    return chat;
}

}  // namespace legion
