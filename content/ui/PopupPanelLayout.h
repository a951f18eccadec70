// PopupPanelLayout: the give-up confirmation of the battle screen, wired to its PopupPanel.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PopupPanel.h"

namespace legion {

// Builds "PopupPanel" (inactive, full canvas, taking taps) under `parent`: "Window" with "Title",
// "Desc" (desc), "Cancel" (btn1) and "Ok" (btn2). The buttons are bound when the popup opens.
PopupPanel* BuildPopupPanel(engine::Transform* parent);

}  // namespace legion
