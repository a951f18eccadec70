// PopupPanelLayout: a centred question with a grey cancel and a red give-up button.
#include "content/ui/PopupPanelLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"

namespace legion {

using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

// Builds the give-up question from a dialog frame and stores its description and both buttons in
// the PopupPanel on the root. The title and the red button share one term. The root is left
// inactive.
PopupPanel* BuildPopupPanel(engine::Transform* parent) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("PopupPanel");
    UiBuilder window = MakeDialog(root, {960, 480}, "ExitTitle");
    UiBuilder desc = window.Child("Desc");
    desc.Stretch(60, 170, 60, 120);
    TermLabel(desc, "ExitDesc", kBodySize, kText);
    auto* popup = root.go()->AddComponent<PopupPanel>();
    popup->desc = desc.Get<engine::Text>();
    // Unlike the close buttons of other popups, this one has no handler yet. KeyRole hands the
    // builder back, which lets the button be taken in the same expression.
    popup->btn1 = KeyRole(MakeButton(window, "Cancel", "Cancel", {-210, -150}, {340, 104}, kButtonNeutral),
                          PopupKeyRole::Role::Close)
                      .Get<ButtonBase>();
    popup->btn2 =
        MakeButton(window, "Ok", "ExitTitle", {210, -150}, {340, 104}, kButtonDanger).Get<ButtonBase>();
    root.Active(false);
    return popup;
}

}  // namespace legion
