// NamePopup: the popup where the player chooses the name other players see.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"


// Open shows the record's name for editing; the confirm button applies the typed name (at most
// kMaxNameLength characters) through CastleHPUpdater::UpdateName: at once offline, after the
// backend accepted it as the display name when logged in. The popup stays open until a name is
// applied; closing it leaves the lobby screen as it is.
class NamePopup : public PanelBase {
  public:
    static constexpr int kMaxNameLength = 16;

    // Collaborators of the online services (scene wiring).
    struct Hooks {
        // The backend's display-name update; calls exactly one of the two answers later. Unset: the
        // name is applied at once, as offline.
        std::function<void(const std::string& name, std::function<void()> onSuccess,
                           std::function<void(const std::string& error)> onFailure)>
            updateDisplayName;
    };
    Hooks hooks;

    // The singleton; a later wake replaces it.
    static NamePopup* instance;
    engine::Ref<engine::Text> userName;            // the text inside the input field
    engine::Ref<engine::InputField> inputField;    // the field the player types in
    engine::Ref<engine::Button> confirmBtn;
    engine::Ref<engine::GameObject> failPopup;     // the failure notice

    void Awake() override;
    void OnDestroy() override;

    // Enables the confirm button, shows the popup and the record's name.
    void Open() override;
    void InitPanel();
    // The confirm button: applies the typed name (the argument is not used). An empty name shows
    // the failure notice and applies nothing.
    void ChangeDisplayName(const std::string& newName = {});
    void CloseFailPopup();
    // Hides the popup only.
    void Close() override;

    // The typed name, trimmed of surrounding blanks and cut to kMaxNameLength code points.
    std::string TypedName() const;

  private:
    void Apply(const std::string& name);
};
