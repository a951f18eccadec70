// NamePopup: editing, backend acceptance and application of the player's name.
#include "game/ui/NamePopup.h"

#include "engine/core/Debug.h"
#include "engine/services/Services.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"

namespace legion {

// Lets the player edit a name and stores it once it is accepted. Open fills the field from the
// save record; ChangeDisplayName either applies the typed name directly when not logged in or
// sends it to the backend and waits for the reply. Both ways end in Apply, which goes through the
// castle display if there is one and otherwise writes the record itself.
void NamePopup::Awake() {
    instance = this;
    if (inputField) inputField->characterLimit = kMaxNameLength;
}

void NamePopup::Open() {
    // A request still unanswered from an earlier opening may have left the button disabled.
    if (confirmBtn) confirmBtn->SetInteractable(true);
    PanelBase::Open();
    InitPanel();
}

void NamePopup::InitPanel() {
    SaveManager* save = SaveManager::instance;
    const std::string name = save ? save->severData.userName : std::string();
    if (inputField) inputField->SetText(name);
    // The label copies what the field holds after SetText, so the two agree; without a field the
    // name is cut here instead.
    if (userName)
        userName->SetText(inputField ? inputField->text() : engine::Utf8Prefix(name, kMaxNameLength));
}

// Falls back to the label when there is no input field, and to an empty name when both are unset.
std::string NamePopup::TypedName() const {
    std::string s = inputField ? inputField->text() : userName ? userName->text : std::string();
    return engine::Utf8Prefix(s, kMaxNameLength);
}

void NamePopup::ChangeDisplayName(const std::string&) {
    std::string name = TypedName();
    engine::Backend& client = engine::Services::GetBackend();
    if (!client.IsClientLoggedIn()) {
        Apply(name);
        Close();
        return;
    }
    // One request at a time: the button waits for the answer.
    if (confirmBtn) confirmBtn->SetInteractable(false);
    // The reply can arrive after the popup is destroyed. The callbacks check this reference before
    // touching the popup, and name is captured by value.
    engine::Ref<NamePopup> self(this);
    // The field stays editable while the request is out; the record takes the name the backend
    // accepted, so the local name and the display name others see cannot differ.
    client.UpdateDisplayName(
        {name},
        [self, name](const legion::api::DisplayNameReply&) {
            if (self) {
                if (self->confirmBtn) self->confirmBtn->SetInteractable(true);
                self->Close();
            }
            // Outside the check on purpose: the backend has already taken the name, so it is
            // applied even if the popup is gone. Apply is static and needs no popup.
            Apply(name);
        },
        [self](const engine::ServiceError& error) {
            engine::Debug::LogWarning("NamePopup: the display name was refused: {} {}", error.code,
                                      error.message);
            if (!self) return;
            if (self->confirmBtn) self->confirmBtn->SetInteractable(true);
            if (self->failPopup) self->failPopup->SetActive(true);
        });
}

// The fallback also sets isNameSet, so the record counts as named without a castle display.
void NamePopup::Apply(const std::string& name) {
    if (CastleHPUpdater::instance) {
        CastleHPUpdater::instance->UpdateName(name);
    } else if (SaveManager* save = SaveManager::instance) {
        engine::Debug::LogWarning("NamePopup: no castle display; the name goes to the record only");
        save->severData.userName = name;
        save->severData.isNameSet = true;
    }
}

void NamePopup::CloseFailPopup() {
    if (failPopup) failPopup->SetActive(false);
}

// Does not cancel a request in flight; a later acceptance still applies the name.
void NamePopup::Close() {
    gameObject()->SetActive(false);
}

}  // namespace legion
