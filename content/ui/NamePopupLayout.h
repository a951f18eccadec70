// NamePopupLayout: the name entry popup of a new player, wired to its NamePopup.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/NamePopup.h"

namespace legion {

// Builds "NamePopup" (inactive, full canvas, taking taps) under `parent`: "Window" with "Title",
// "Desc", "Input" (the input field, at most 16 characters; its "Text" is userName), "ConfirmBtn"
// (confirmBtn, bound to ChangeDisplayName) and "FailPopup" (failPopup, inactive, with "Text" and
// "OkBtn" bound to CloseFailPopup).
NamePopup* BuildNamePopup(engine::Transform* parent);

}  // namespace legion
