// PanelShopLayout: the shop (lobby panel 7): five tabs of summons, equipment chests, packages, gems and
// tickets; the offer cards, the purchase popup, the odds popup and the restore notes.
#pragma once

#include "engine/core/Transform.h"
#include "game/data/Sheets.h"
#include "game/online/InAppManager.h"
#include "game/ui/PanelShop.h"

namespace legion {

inline constexpr int kPanelShop = 7;

// Builds "PanelShop" under `panelRoot`: tabs "Tabs/Tab0".."Tab4", lists "List0".."List4"; the summon
// cards "Pool0".."Pool4" with "Buy1" and "Buy10", the chest cards "Chest", "Chest10", "ChestAdvance",
// the offer cards named after their Shop rows (each "Buy" button's first child the price label), the
// restore button "RestoreBtn" and the odds button "OddsBtn"; the popups "ShopPopup", "PercentPopup",
// "NetworkPanel", "RestorePanel" and "RestorePanelFail". The cards' rows come from `shop`.
PanelShop* BuildPanelShop(engine::Transform* panelRoot, const Shop* shop);
// Gives the store manager the shop's popups and restore notes, and binds the restore button and the
// notes' buttons to it.
void WireShopStore(PanelShop& shop, InAppManager& store);

}  // namespace legion
