// EquipmentScreens: the item manager's looks and the equipment and hero detail screens, wired to the lobby.
#pragma once

#include <memory>

#include "content/ui/LobbyLayout.h"
#include "engine/visual/RenderTexture.h"
#include "game/data/ItemManager.h"
#include "game/data/Sheets.h"
#include "game/ui/PanelArenaInventory.h"
#include "game/ui/PanelEquipList.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelItemPopup.h"
#include "game/ui/PanelItemPopupIngame.h"

namespace legion {

// The screens the lobby panels reach besides its 19 panels (transient: valid while the scene is).
struct EquipmentScreens {
    PanelHeroPopup* heroPopup = nullptr;
    PanelItemPopupIngame* itemPopupIngame = nullptr;
    PanelItemPopup* itemPopup = nullptr;
    PanelEquipList* equipList = nullptr;
    PanelArenaInventory* itemPicker = nullptr;
};

// The item icons of the sheet's rows, the grade frames and colours, the empty-slot picture and the
// level-up sound.
void WireItemLooks(ItemManager& items, const SheetSet& sheets);
// Builds the hero popup (drawn above the roster and below its stat popup), the item popups and the
// picker, and links them with the roster (panel 1), the equipment panel (3), the forge (13), the
// stat popup and the confirmation popup. `preview` is the roster's hero preview texture.
EquipmentScreens WireEquipmentScreens(LobbyObjects& lobby, std::shared_ptr<engine::RenderTexture> preview);

}  // namespace legion
