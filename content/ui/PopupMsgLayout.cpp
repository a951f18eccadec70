// PopupMsgLayout: picture on the left, title and message on the right, the reward pill and two buttons below.
#include "content/ui/PopupMsgLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

// Builds one message popup from a dialog frame and wires its parts to the PopupMsg on the root.
// The title label comes from MakeDialog and is fetched by name; picture, message, reward pill and
// buttons are added to the window here. The caller's three terms are the initial texts, and the
// root is left inactive.
PopupMsg* BuildPopupMsg(engine::Transform* parent, const std::string& name, const PopupMsgTexts& texts) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child(name);
    UiBuilder window = MakeDialog(root, {1060, 560}, texts.title);
    auto* msg = root.go()->AddComponent<PopupMsg>();
    msg->infoName = window.Find("Title").Get<engine::Text>();
    // Set before the picture is built, since it is also the picture's first sprite.
    msg->noneImg = Icon(icons::kGem);

    UiBuilder img = window.Child("Img");
    img.Anchor({0, 0.5f}).At({190, 40}).Size({220, 220}).Image(Color::white(), msg->noneImg);
    img.Get<engine::Image>()->preserveAspect = true;
    msg->infoImg = img.Get<engine::Image>();

    UiBuilder desc = window.Child("Desc");
    desc.Stretch(340, 200, 50, 120);
    TermLabel(desc, texts.desc, kBodySize, kText, TextAnchor::MiddleLeft);
    msg->infoDesc = desc.Get<engine::Text>();

    UiBuilder reward = window.Child("Reward");
    reward.Anchor({0, 0.5f}).At({640, -70}).Size({300, 70}).Image(engine::Color{0.16f, 0.20f, 0.30f, 1});
    reward.Get<engine::Image>()->raycastTarget = false;
    UiBuilder gold = reward.Child("GoldImg");
    gold.Anchor({0, 0.5f}).At({44, 0}).Size({56, 56});
    gold.Image(Color::white(), Icon(icons::kGold));
    gold.Get<engine::Image>()->raycastTarget = false;
    msg->goldImg = gold.Get<engine::Image>();
    UiBuilder count = reward.Child("Text");
    // The amount starts at 84, past the coin picture at the pill's left end.
    count.Stretch(84, 0, 20, 0).Label("", kCountSize, kTitle, TextAnchor::MiddleLeft);
    msg->rewardText = count.Get<engine::Text>();

    // No handler is passed, so the button does nothing until the caller binds one through btn.
    msg->btn =
        MakeButton(window, "Btn", texts.button, {200, -200}, {340, 100}, kButtonConfirm).Get<ButtonBase>();
    // The raw pointer is enough here, because the button lies under the object that carries msg.
    KeyRole(MakeButton(window, "CloseBtn", "Close", {-200, -200}, {340, 100}, kButtonNeutral,
                       [msg] { msg->ClosePanel(); }),
            PopupKeyRole::Role::Close);
    root.Active(false);
    return msg;
}

}  // namespace legion
