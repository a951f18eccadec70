// AccountPopup: the sign-in's account form: a name, a masked password and the choice to create the account.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

namespace legion {

// Ask opens the form; the confirm button hands the typed name, password and create choice to the
// asker and closes the form, the cancel button closes it and tells the asker. Exactly one of the
// two answers per Ask; a new Ask replaces an unanswered one (which counts as cancelled). The
// password field is cleared whenever the form closes, so the password lives no longer than the call.
class AccountPopup : public PanelBase {
  public:
    struct Credentials {
        std::string name;
        std::string password;
        bool create = false;
    };

    static inline engine::Ref<AccountPopup> instance;  // set by every popup that wakes

    engine::Ref<engine::InputField> nameField;
    engine::Ref<engine::InputField> passwordField;  // masked
    engine::Ref<engine::Toggle> createToggle;
    engine::Ref<engine::Button> confirmBtn, cancelBtn;

    void Awake() override;

    void Ask(std::function<void(const Credentials&)> onConfirm, std::function<void()> onCancel);
    void Confirm();
    void Cancel();
    // Hides the popup only (the intro has no lobby to return to).
    void Close() override;

  private:
    std::function<void(const Credentials&)> onConfirm_;
    std::function<void()> onCancel_;
};

}  // namespace legion
