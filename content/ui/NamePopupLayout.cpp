// NamePopupLayout: a title, a short note, a wide input field and the confirm button; the refusal note on top.
#include "content/ui/NamePopupLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/InputField.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds the name entry dialog and the refusal note that covers it. BuildNamePopup makes the
// hidden root and its NamePopup component first, because the button callbacks capture that
// pointer, then lays out the texts, field and confirm button and stores the parts the component
// works with. BuildFailPopup runs last, so its dimmed full-size child follows the other window
// children and draws over them. Confirm leads to ChangeDisplayName and the note's OK to
// CloseFailPopup.
void BuildFailPopup(UiBuilder& window, NamePopup* popup) {
    UiBuilder fail = window.Child("FailPopup");
    fail.Stretch().Image(Color{0, 0, 0, 0.55f});
    UiBuilder note = fail.Child("Note");
    note.Size({760, 300}).Image(kFrame, Icon(icons::kRounded));
    note.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(5, 5, 5, 5).Image(kPanelSolid, Icon(icons::kRounded));
        bg.Get<engine::Image>()->raycastTarget = false;
    });
    UiBuilder text = note.Child("Text");
    text.At({0, 50}).Size({680, 120});
    TermLabel(text, "NameFail", kBodySize, kText);
    KeyRole(MakeButton(note, "OkBtn", "OK", {0, -85}, {280, 90}, kButtonNeutral,
                       [popup] { popup->CloseFailPopup(); }),
            PopupKeyRole::Role::Close);
    popup->failPopup = fail.go();
    fail.Active(false);
}

}  // namespace

NamePopup* BuildNamePopup(engine::Transform* parent) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("NamePopup");
    // The root goes inactive before the component is added, so the component has its references
    // set below before it wakes.
    root.Active(false);
    auto* popup = root.go()->AddComponent<NamePopup>();
    UiBuilder window = MakeDialog(root, {1000, 560}, "NameTitle");
    UiBuilder desc = window.Child("Desc");
    desc.At({0, 110}).Size({880, 70});
    TermLabel(desc, "NameDesc", 30, kTextDim);

    UiBuilder input = window.Child("Input");
    input.At({0, 0}).Size({760, 104}).Image(Color{0.93f, 0.94f, 0.97f, 1});
    input.InputField("", 44, NamePopup::kMaxNameLength);
    // InputField must have run by now: "Placeholder" here and "Text" below are children it makes,
    // found by name.
    Utility::SetLocalizeTerm("NamePlaceholder", input.Find("Placeholder").Get<engine::Text>());
    popup->inputField = input.Get<engine::InputField>();
    popup->userName = input.Find("Text").Get<engine::Text>();

    UiBuilder confirm = MakeButton(window, "ConfirmBtn", "Confirm", {0, -170}, {400, 110}, kButtonConfirm,
                                   [popup] { popup->ChangeDisplayName(); });
    KeyRole(confirm, PopupKeyRole::Role::Confirm);
    popup->confirmBtn = confirm.Get<ButtonBase>();
    BuildFailPopup(window, popup);
    return popup;
}

}  // namespace legion
