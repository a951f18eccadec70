// PanelForgeLayout: the forge (a lobby panel) with its merge popup.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelGradePopup.h"

namespace legion {

// Builds the forge (inactive lobby window): "List" (slots in "List/Viewport/Content"), "Info" (the
// item info block and "BtnEnhance", "BtnMerge", "BtnSell", the first and last with "Cost/Price"),
// "BtnClose", the template "ItemSlot", and the merge popup "GradePopup" (inactive, over the window):
// "Window/Info", "Window/List", "Window/Added" (the picked materials), "Window/BtnMerge",
// "Window/BtnClose". The scene links okCanclePopup and panelItemPopup (of both).
PanelForge* BuildPanelForge(engine::Transform* canvasRoot);

}  // namespace legion
