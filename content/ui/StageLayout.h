// StageLayout: the stage picker panel: a 7 x 3 page of stage slots, the selected-stage label and its buttons.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/PanelStage.h"

namespace legion {

// Builds the panel (inactive, centred on `canvasRoot`) and returns its PanelStage with itemPanel,
// itemSlot and stageText set and the buttons "BtnPrev", "BtnNext", "BtnStart" (Click_Stage) and
// "BtnClose" (ClosePanelConfirm) bound. The slot template "StageSlot" (inactive) has the children
// "Reward" (badges "Gold", "Ruby", "Gem", each with "Text"), "Number" (with "Text"), "Frame",
// "Select" and "Lock", in that index order.
PanelStage* BuildPanelStage(engine::Transform* canvasRoot);

}  // namespace legion
