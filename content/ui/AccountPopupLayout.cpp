// AccountPopupLayout: a dialog with the name and password fields, the create choice and two buttons.
#include "content/ui/AccountPopupLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/InputField.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds the account form as a hidden widget tree and stores pointers to its inputs, toggle and
// buttons in the AccountPopup component on the root. Field makes both text inputs, so they share
// one size, fill and font size and differ in name, placeholder term, height and length limit. The
// buttons hand control to that component's Confirm and Cancel.
constexpr Color kFieldFill{0.93f, 0.94f, 0.97f, 1};

// The "Placeholder" child comes from the InputField call, so the localized term can be set only
// after it. `limit` goes straight to that call.
engine::InputField* Field(UiBuilder& window, const char* name, const char* placeholderTerm, float y,
                          int limit) {
    UiBuilder input = window.Child(name);
    input.At({0, y}).Size({720, 96}).Image(kFieldFill);
    input.InputField("", 40, limit);
    Utility::SetLocalizeTerm(placeholderTerm, input.Find("Placeholder").Get<engine::Text>());
    return input.Get<engine::InputField>();
}

}  // namespace

AccountPopup* BuildAccountPopup(engine::Transform* parent) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("AccountPopup");
    root.Active(false);
    auto* popup = root.go()->AddComponent<AccountPopup>();
    UiBuilder window = MakeDialog(root, {1000, 760}, "AccountTitle");
    UiBuilder desc = window.Child("Desc");
    desc.At({0, 240}).Size({880, 80});
    TermLabel(desc, "AccountDesc", 28, kTextDim);
    // The inputs are 96 high and sit at 130 and 10, so 120 between centres leaves a gap of 24.
    popup->nameField = Field(window, "Name", "AccountName", 130, 16);
    popup->passwordField = Field(window, "Password", "AccountPassword", 10, 128);
    popup->passwordField->contentType = engine::InputField::ContentType::Password;

    UiBuilder create = window.Child("Create");
    create.At({-300, -100}).Size({56, 56}).Image(kFieldFill);
    create.Toggle(false, kButtonConfirm);
    popup->createToggle = create.Get<engine::Toggle>();
    // With centred pivots the label's left edge is 60 - 310 = -250, and the box ends at -300 + 28
    // = -272, which leaves 22 between them.
    UiBuilder label = window.Child("CreateLabel");
    label.At({60, -100}).Size({620, 60});
    TermLabel(label, "AccountCreate", 32, kText, TextAnchor::MiddleLeft);

    MakeButton(window, "ConfirmBtn", "Confirm", {200, -250}, {340, 110}, kButtonConfirm,
               [popup] { popup->Confirm(); });
    MakeButton(window, "CancelBtn", "Cancel", {-200, -250}, {340, 110}, kButtonNeutral,
               [popup] { popup->Cancel(); });
    // The buttons are looked up by the names given to MakeButton above, so a rename has to change
    // both places.
    popup->confirmBtn = window.Find("ConfirmBtn").Get<engine::Button>();
    popup->cancelBtn = window.Find("CancelBtn").Get<engine::Button>();
    return popup;
}

}  // namespace legion
