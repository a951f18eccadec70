// PopupSpeedPanelLayout: the speed offer's text with the video button beside the close button (the close
// button alone, centred, while no advertisement can be shown).
#include "content/ui/PopupSpeedPanelLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"

namespace legion {

using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

PopupSpeedPanel* BuildPopupSpeedPanel(engine::Transform* parent) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("PopupSpeedPanel");
    UiBuilder window = MakeDialog(root, {900, 460}, "SpeedTitle");
    auto* popup = root.go()->AddComponent<PopupSpeedPanel>();
    UiBuilder desc = window.Child("Desc");
    desc.Stretch(60, 170, 60, 120);
    TermLabel(desc, "SpeedDesc", kBodySize, kText);
    UiBuilder row = window.Child("Buttons");
    row.At({0, -150}).Size({720, 100}).HorizontalLayout(80, {}, engine::TextAnchor::MiddleCenter);
    KeyRole(MakeButton(row, "CloseBtn", "Close", {0, 0}, {320, 100}, kButtonNeutral,
                       [popup] { popup->ClosePanel(); }),
            PopupKeyRole::Role::Close);
    popup->adBtn = MakeButton(row, "AdBtn", "SpeedAd", {0, 0}, {320, 100}, kButtonPremium).Get<ButtonBase>();
    popup->adBtn->gameObject()->SetActive(false);
    root.Active(false);
    return popup;
}

}  // namespace legion
