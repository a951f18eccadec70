// PanelInventoryLayout: the equipment panel (lobby panel 3).
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelInventory.h"

namespace legion {

// Builds the panel (inactive lobby window) with its portrait spot: "Hero" (the hero block,
// "BtnState"), "Info" (the item info block, "BtnEquip" and "BtnEnhance" with its "Cost/Price"),
// "List" (the item slots in "List/Viewport/Content"), "BtnClose" and the template "ItemSlot".
// The scene links panelHero, heroPopup and statePopup.
PanelInventory* BuildPanelInventory(engine::Transform* canvasRoot);

}  // namespace legion
