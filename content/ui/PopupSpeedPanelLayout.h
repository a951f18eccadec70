// PopupSpeedPanelLayout: the game-speed offer with its advertisement button, wired to PopupSpeedPanel.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PopupSpeedPanel.h"

namespace legion {

// Builds "PopupSpeedPanel" (inactive, full canvas, taking taps) under `parent`: "Window" with "Title",
// "Desc", "AdBtn" (adBtn, hidden until an advertisement is loaded; its action is the caller's) and
// "CloseBtn" (ClosePanel).
PopupSpeedPanel* BuildPopupSpeedPanel(engine::Transform* parent);

}  // namespace legion
