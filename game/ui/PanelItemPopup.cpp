// PanelItemPopup: the pop-in, the card's contents and its sale.
#include "game/ui/PanelItemPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/data/ItemManager.h"
#include "game/ui/PanelTools.h"

namespace legion {

// Pops in an item's card, fills it and binds its sell button to that item, whose sale also closes
// the card.
void PanelItemPopup::Open(int idx) {
    gameObject()->SetActive(true);
    paneltools::PopIn(panel.get(), kPopFrom, kPopTo, kPopSeconds);
    InfoPanelUpdate(idx);
    UpdateBtns(idx);
}

void PanelItemPopup::InfoPanelUpdate(int itemIdx) {
    info.Fill(itemIdx);
}

void PanelItemPopup::UpdateBtns(int curSelectItem) {
    // The old binding is dropped before the index is tested, so a negative index cannot leave the
    // button selling the previous item.
    paneltools::Rebind(sellBtn.get());
    if (curSelectItem < 0) return;
    engine::Ref<PanelItemPopup> self(this);
    paneltools::Rebind(sellBtn.get(), [self, curSelectItem] {
        if (self) self->OnSell(curSelectItem);
    });
    if (unitSellCost && ItemManager::instance)
        unitSellCost->SetText("x" + std::to_string(ItemManager::instance->GetSellCost(curSelectItem)));
}

void PanelItemPopup::OnSell(int idx) {
    if (ItemManager::instance) ItemManager::instance->SellItem(idx);
    // Runs even without an ItemManager, when nothing was sold.
    ClosePanel();
}

void PanelItemPopup::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace legion
