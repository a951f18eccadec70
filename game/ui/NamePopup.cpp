// NamePopup: editing, backend acceptance and application of the player's name.
#include "game/ui/NamePopup.h"

#include "engine/core/Debug.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/online/PlayFabSaveData.h"

NamePopup* NamePopup::instance = nullptr;

namespace {

// Cuts a UTF-8 text to at most n code points.
std::string CutCodePoints(const std::string& s, int n) {
    size_t i = 0;
    int count = 0;
    while (i < s.size() && count < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        i += len;
        ++count;
    }
    return s.substr(0, std::min(i, s.size()));
}

}  // namespace

void NamePopup::Awake() {
    instance = this;
}

void NamePopup::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NamePopup::Open() {
    if (confirmBtn) confirmBtn->SetInteractable(true);
    PanelBase::Open();
    InitPanel();
}

void NamePopup::InitPanel() {
    SaveManager* save = SaveManager::instance;
    const std::string name = save ? save->severData.userName : std::string();
    if (inputField) inputField->SetText(CutCodePoints(name, kMaxNameLength));
    if (userName) userName->SetText(CutCodePoints(name, kMaxNameLength));
}

std::string NamePopup::TypedName() const {
    std::string s = inputField ? inputField->text() : userName ? userName->text : std::string();
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return CutCodePoints(s.substr(b, e - b + 1), kMaxNameLength);
}

void NamePopup::ChangeDisplayName(const std::string&) {
    std::string name = TypedName();
    if (name.empty()) {
        if (failPopup) failPopup->SetActive(true);
        return;
    }
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    if (cloud && cloud->isLogin && hooks.updateDisplayName) {
        // One request at a time: the button waits for the answer.
        if (confirmBtn) confirmBtn->SetInteractable(false);
        engine::Ref<NamePopup> self(this);
        hooks.updateDisplayName(
            name,
            [self, name] {
                if (self) self->Apply(name);
            },
            [self](const std::string& error) {
                engine::Debug::LogWarning("NamePopup: the display name was refused: {}", error);
                if (!self) return;
                if (self->confirmBtn) self->confirmBtn->SetInteractable(true);
                if (self->failPopup) self->failPopup->SetActive(true);
            });
        return;
    }
    Apply(name);
}

void NamePopup::Apply(const std::string& name) {
    if (CastleHPUpdater::instance) {
        CastleHPUpdater::instance->UpdateName(name);
    } else if (SaveManager* save = SaveManager::instance) {
        save->severData.userName = name;
        save->severData.isNameSet = true;
    }
    Close();
}

void NamePopup::CloseFailPopup() {
    if (failPopup) failPopup->SetActive(false);
}

void NamePopup::Close() {
    gameObject()->SetActive(false);
}
