// AccountPopup: the form's open, confirm and cancel.
#include "game/ui/AccountPopup.h"

#include "engine/core/GameObject.h"

namespace legion {

// Runs a form that answers through callbacks. Ask stores the two handlers and opens the panel;
// Confirm or Cancel takes its handler out, clears both, closes the form and then calls it.
void AccountPopup::Awake() {
    instance = this;
    if (passwordField) passwordField->contentType = engine::InputField::ContentType::Password;
}

void AccountPopup::Ask(std::function<void(const Credentials&)> onConfirm, std::function<void()> onCancel) {
    // A stored onCancel_ marks an Ask still waiting for its answer.
    if (onCancel_) {
        auto previous = std::move(onCancel_);
        onConfirm_ = nullptr;
        onCancel_ = nullptr;
        previous();
    }
    onConfirm_ = std::move(onConfirm);
    onCancel_ = std::move(onCancel);
    if (passwordField) passwordField->SetText("");
    PanelBase::Open();
}

void AccountPopup::Confirm() {
    Credentials c;
    if (nameField) c.name = nameField->text();
    if (passwordField) c.password = passwordField->text();
    c.create = createToggle && createToggle->isOn();
    // The fields are read before Close empties the password, and the handler is moved out first so
    // that it can call Ask again without losing the new handlers.
    auto then = std::move(onConfirm_);
    onConfirm_ = nullptr;
    onCancel_ = nullptr;
    Close();
    if (then) then(c);
}

void AccountPopup::Cancel() {
    auto then = std::move(onCancel_);
    onConfirm_ = nullptr;
    onCancel_ = nullptr;
    Close();
    if (then) then();
}

void AccountPopup::Close() {
    if (passwordField) passwordField->SetText("");
    gameObject()->SetActive(false);
}

}  // namespace legion
