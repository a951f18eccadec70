// PanelArenaLayout: the arena run's main screen (panel 16): stage and points, start, the strip of free
// picked items and the arena tree button.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/PlainPanels.h"

namespace legion {

// Builds panel kPanelArenaMain, "PanelArenaMain" (inactive, over the field like the home screen: it takes no
// taps itself) with "StageFrame/StageText" (the run's stage label), "StageFrame/Points/Text" (its arena
// points), "StartBtn" (the run's start), "TreeBtn" (the arena castle tree), "ItemStrip" (the picked items
// nobody wears, with its entry template "ItemStripSlot": an image in the grade colour with "Icon",
// "Lv" and "Grade"). The scene adds the run's synergy list at the top right.
PanelArenaMain* BuildPanelArenaMain(engine::Transform* panelRoot);

}  // namespace legion
