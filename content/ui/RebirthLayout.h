// RebirthLayout: the rebirth offer and its result, over the lobby; wires the rebirth's scene values.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/ResetManager.h"

namespace legion {

// Builds "PopupRebirth" (the offer: three descriptions, six amounts, "RebirthBtn" and a close button) and
// "PopupRebirthResult" (the granted goods' icons and "OkBtn") under `popupRoot`, both inactive, and
// gives `reset` its panels, texts, button, sprites and icon template.
void BuildRebirthPopups(engine::Transform* popupRoot, ResetManager& reset);

}  // namespace legion
