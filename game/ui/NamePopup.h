// NamePopup: the popup where the player chooses the name other players see.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

namespace legion {

// Open shows the record's name for editing; the confirm button applies the typed name (the field
// takes at most kMaxNameLength characters) through CastleHPUpdater::UpdateName: at once offline,
// also an empty one; when logged in, after the backend accepted it as the display name (the backend
// decides which names it takes). The popup stays open until a name is applied; closing it leaves the
// lobby screen as it is.
class NamePopup : public PanelBase {
  public:
    static constexpr int kMaxNameLength = 16;

    // The singleton; a later wake replaces it.
    static inline engine::Ref<NamePopup> instance;
    engine::Ref<engine::Text> userName;          // the text inside the input field
    engine::Ref<engine::InputField> inputField;  // the field the player types in
    engine::Ref<engine::Button> confirmBtn;
    engine::Ref<engine::GameObject> failPopup;  // the failure notice

    // Becomes the instance; the field's character limit is set here, at the first activation.
    void Awake() override;

    // Enables the confirm button, shows the popup and the record's name.
    void Open() override;
    void InitPanel();
    // The confirm button: applies the typed name (the argument is not used). Logged in, the button
    // waits for the backend's answer: accepted closes the popup and applies the name that was sent
    // (not text typed meanwhile), refused re-enables the button and shows the failure notice.
    void ChangeDisplayName(const std::string& newName = {});
    void CloseFailPopup();
    // Hides the popup only.
    void Close() override;

    // The typed name, cut to kMaxNameLength code points.
    std::string TypedName() const;

  private:
    static void Apply(const std::string& name);
};

}  // namespace legion
