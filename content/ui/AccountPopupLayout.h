// AccountPopupLayout: the sign-in's account form over the intro, wired to its AccountPopup.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/AccountPopup.h"

namespace legion {

// Builds "AccountPopup" (inactive, full canvas, taking taps) under `parent`: "Window" with "Title",
// "Desc", "Name" (nameField), "Password" (passwordField, masked), "Create" (createToggle with "Label"),
// "ConfirmBtn" (Confirm) and "CancelBtn" (Cancel).
AccountPopup* BuildAccountPopup(engine::Transform* parent);

}  // namespace legion
