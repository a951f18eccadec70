// ItemPopupLayout: the item detail popups (owned item, bought item, bought items) and the field item picker.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelArenaInventory.h"
#include "game/ui/PanelEquipList.h"
#include "game/ui/PanelItemPopup.h"
#include "game/ui/PanelItemPopupIngame.h"

namespace legion {

// Each is built inactive under `popupRoot` as a centred dialog "Window" (the part that pops in)
// over a dimmed canvas, with its close button "Window/BtnClose".
// "PanelItemPopupIngame": "Window/Info", "Window/BtnEnhance" (with "Cost/Icon" and "Cost/Price"),
// "Window/BtnRemove".
PanelItemPopupIngame* BuildItemPopupIngame(engine::Transform* popupRoot);
// "PanelItemPopup": "Window/Info", "Window/BtnSell" (with "Cost/Price").
PanelItemPopup* BuildItemPopup(engine::Transform* popupRoot);
// "PanelEquipList": "Window/Cards" (the cards' parent, which pops in) and the inactive card template
// "Window/Card".
PanelEquipList* BuildEquipList(engine::Transform* popupRoot);
// "PanelArenaInventory": "Window/List" (slots in "List/Viewport/Content"), "Window/Info",
// "Window/BtnEquip", the template "Window/ItemSlot".
PanelArenaInventory* BuildItemPicker(engine::Transform* popupRoot);

}  // namespace legion
