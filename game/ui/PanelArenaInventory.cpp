// PanelArenaInventory: the list of the mode's items, picking and equipping.
#include "game/ui/PanelArenaInventory.h"

#include "game/battle/HeroItem.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/UIOverlayLv.h"

namespace legion {

using engine::GameObject;

// Lists items for one squad and puts the picked one on its hero. Open stores the hero and builds
// the slots, a slot tap goes to OnItemBtnClick, and that binds the equip button to OnEquipBtn,
// which writes both the hero's slots and the item's record before closing. curSelectHero and
// curSelectItem carry the choice between these steps.
void PanelArenaInventory::Awake() {
    if (!instance) instance = this;
}

void PanelArenaInventory::Open(int unitKey) {
    if (insertItemBtn) {
        insertItemBtn->SetInteractable(false);
        paneltools::Rebind(insertItemBtn.get());
    }
    curSelectItem = -1;
    // Must be set before InitInventoryPanel, which builds the list for this hero.
    curSelectHero = unitKey;
    gameObject()->SetActive(true);
    InitInventoryPanel();
}

void PanelArenaInventory::InitInventoryPanel() {
    info.Clear(nullptr);
    ItemManager* items = ItemManager::instance;
    if (!items || !itemSlot) return;
    // The slot callbacks hold a Ref and test it, so a tap after the panel is gone does nothing.
    engine::Ref<PanelArenaInventory> self(this);
    const ItemManager::ItemMap& list = ZRGameManager::ArenaMode() ? items->dicItemArena : items->dicItem;
    itemslot::BuildList(itemDic, list, curSelectHero, *itemSlot, itemPanel.get(), [self](int n) {
        if (self) self->OnItemBtnClick(n);
    });
}

void PanelArenaInventory::OnItemBtnClick(int itemIdx) {
    // The old mark is removed first, so tapping the same item twice leaves it marked.
    if (curSelectItem != -1) {
        if (engine::Ref<GameObject>* old = itemDic.Find(curSelectItem))
            itemslot::SetSelect(old->get(), false);
    }
    curSelectItem = itemIdx;
    info.Fill(itemIdx);
    if (engine::Ref<GameObject>* slot = itemDic.Find(itemIdx)) itemslot::SetSelect(slot->get(), true);
    if (!insertItemBtn) return;
    insertItemBtn->SetInteractable(true);
    engine::Ref<PanelArenaInventory> self(this);
    // The item is fixed when the button is bound, but the hero is read from the panel at the
    // moment of the click.
    paneltools::Rebind(insertItemBtn.get(), [self, itemIdx] {
        if (self) self->OnEquipBtn(self->curSelectHero, itemIdx);
    });
}

void PanelArenaInventory::OnEquipBtn(int curUnitKey, int curItemIdx) {
    LegionManager* legion = LegionManager::instance;
    ItemManager* items = ItemManager::instance;
    const engine::Ref<GameObject>* hero = legion ? legion->UnitDBKeyHero().Find(curUnitKey) : nullptr;
    HeroItem* slots = hero && *hero ? (*hero)->GetComponent<HeroItem>() : nullptr;
    if (curSelectHero < 0 || !slots || !items || slots->IsFull()) return;
    int key = slots->AddEquip(curItemIdx);
    // A negative key means nothing was equipped: the records stay as they were and the panel still
    // closes.
    if (key >= 0) {
        // The optional holds a local item, so the new owner counts only once SetItem writes it
        // back.
        if (std::optional<ZRItem> item = items->GetItem(curItemIdx, true)) {
            item->equipedHeroKey = key;
            items->SetItem(curItemIdx, *item, false);
        }
        if (UIOverlayLv::instance) UIOverlayLv::instance->UpdateInfo(curUnitKey);
        ArenaModeManager::UpdateNonEquipList();
    }
    OnClosePanel();
}

void PanelArenaInventory::OnClosePanel() {
    if (hooks.updateSelectPanel) hooks.updateSelectPanel();
    if (hooks.closeWeaponInfo) hooks.closeWeaponInfo();
    gameObject()->SetActive(false);
}

}  // namespace legion
