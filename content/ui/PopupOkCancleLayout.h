// PopupOkCancleLayout: the forge's sell confirmation, wired to its PopupOkCancle.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PopupOkCancle.h"

namespace legion {

// Builds "PopupOkCancle" (inactive, full canvas, taking taps) under `parent`: "Window" with "Title"
// (infoName, "Sell"), "Img" (infoImg), "Desc" (infoDesc, "SellDesc"), "Cancel" (closes) and "Ok" (okBtn).
PopupOkCancle* BuildPopupOkCancle(engine::Transform* parent);

}  // namespace legion
