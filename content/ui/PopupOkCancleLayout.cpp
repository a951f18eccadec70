// PopupOkCancleLayout: the sell question over a chest picture, cancel left and sell right.
#include "content/ui/PopupOkCancleLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

// Builds the sell question from a dialog frame and wires its parts to the PopupOkCancle on the
// root. Cancel closes the popup itself, while the sell button gets no handler here and is handed
// on through okBtn. The root is left inactive.
PopupOkCancle* BuildPopupOkCancle(engine::Transform* parent) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("PopupOkCancle");
    UiBuilder window = MakeDialog(root, {900, 520}, "Sell");
    auto* popup = root.go()->AddComponent<PopupOkCancle>();
    popup->infoName = window.Find("Title").Get<engine::Text>();
    // Kept as the fallback field and also used as the picture's first sprite, so it has to be set
    // before the image is built.
    popup->noneImg = Icon(icons::kWeaponChest);
    UiBuilder img = window.Child("Img");
    img.At({0, 60}).Size({150, 150}).Image(Color::white(), popup->noneImg);
    img.Get<engine::Image>()->preserveAspect = true;
    popup->infoImg = img.Get<engine::Image>();
    UiBuilder desc = window.Child("Desc");
    desc.At({0, -60}).Size({800, 70});
    TermLabel(desc, "SellDesc", kBodySize, kText);
    popup->infoDesc = desc.Get<engine::Text>();
    KeyRole(MakeButton(window, "Cancel", "Cancel", {-200, -180}, {320, 100}, kButtonNeutral,
                       [popup] { popup->ClosePanel(); }),
            PopupKeyRole::Role::Close);
    // Uses the same term as the window's title, so a changed translation shows in both.
    popup->okBtn = MakeButton(window, "Ok", "Sell", {200, -180}, {320, 100}, kButtonDanger).Get<ButtonBase>();
    root.Active(false);
    return popup;
}

}  // namespace legion
