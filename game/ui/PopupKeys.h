// PopupKeys: the keyboard's way into the lobby's popups: Escape presses the top popup's close control,
// Enter its confirm control. The layouts mark the controls with a PopupKeyRole.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

// Marks a button as the control a key presses in the popup (or panel) that holds it.
class PopupKeyRole : public engine::Component {
  public:
    enum class Role { Close, Confirm };
    Role role = Role::Close;
};

class PopupKeys : public engine::Behaviour {
  public:
    // Where popups live, lowest first (panels, popups, the top popups); within a layer a later
    // child draws over an earlier one.
    std::vector<engine::Ref<engine::GameObject>> layers;

    // Each frame: Escape presses the top popup's close control, Enter its confirm control. A key the
    // top popup has no control for does nothing: it never reaches a popup underneath.
    void Update() override;

    // The topmost active child of the layers that holds any control, or nullptr (transient).
    engine::GameObject* TopPopup() const;
    // Presses the active, interactable control of `role` inside `popup`; false when it has none.
    static bool Press(engine::GameObject* popup, PopupKeyRole::Role role);
};

}  // namespace legion
