// PanelItemPopupIngame: contents by mode, enhancing, removing from a squad, closing.
#include "game/ui/PanelItemPopupIngame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/UnitSet.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/PanelItemPopup.h"
#include "game/ui/PanelTools.h"
#include "game/ui/UIOverlayLv.h"

namespace legion {

using paneltools::Rebind;

// Shows one item, addressed by its index, and acts on it. Open stores the squad, binds the remove
// button and hands over to InfoPanelUpdate, which fills the texts, prices the enhancement and
// binds the enhance button. Enhancing runs InfoPanelUpdate again, so the popup stays open with
// fresh numbers. Removing and selling both end in ClosePanel, which updates the list of unequipped
// items before the select panel redraws.
PanelItemPopupIngame::PanelItemPopupIngame(const PanelItemPopupIngame& o) = default;

void PanelItemPopupIngame::Open(int idx, UnitSet* curHero_) {
    curHero = curHero_;
    // The handler tests this handle on each click, so a click that comes after the popup is gone
    // does nothing.
    engine::Ref<PanelItemPopupIngame> self(this);
    Rebind(removeBtn.get(), [self, idx] {
        if (self) self->OnRemoveWeapon(idx);
    });
    gameObject()->SetActive(true);
    paneltools::PopIn(panel.get(), PanelItemPopup::kPopFrom, PanelItemPopup::kPopTo,
                      PanelItemPopup::kPopSeconds);
    InfoPanelUpdate(idx);
}

void PanelItemPopupIngame::InfoPanelUpdate(int itemIdx) {
    info.Fill(itemIdx);
    bool arena = ZRGameManager::ArenaMode();
    int balance = 0;
    // Without the manager of the current mode the balance stays 0, which disables enhancing for
    // any positive cost.
    if (arena) {
        balance = ArenaModeManager::instance ? ArenaModeManager::instance->curArenePoint : 0;
    } else if (SaveManager* save = SaveManager::instance) {
        balance = save->severData.stone;
    }
    if (upgradeCostImg) upgradeCostImg->sprite = arena ? arenaImg : streel;
    paneltools::SetShown(enhanceBtn ? enhanceBtn->gameObject() : nullptr, true);
    paneltools::SetShown(removeBtn ? removeBtn->gameObject() : nullptr, true);
    engine::Ref<PanelItemPopupIngame> self(this);
    Rebind(enhanceBtn.get(), [self, itemIdx] {
        if (self) self->OnLevelUp(itemIdx);
    });
    int cost = ItemManager::instance ? ItemManager::instance->GetLevelUpCost(itemIdx) : 0;
    // A cost equal to the balance is still affordable: with 100 in hand, 100 enables the button
    // and 101 disables it.
    if (enhanceBtn) enhanceBtn->SetInteractable(cost <= balance);
    if (enhanceCost) enhanceCost->SetText("x" + std::to_string(cost));
}

void PanelItemPopupIngame::OnLevelUp(int idx) {
    if (ItemManager::instance) ItemManager::instance->LevelUpItem(idx);
    InfoPanelUpdate(idx);
}

void PanelItemPopupIngame::OnRemoveWeapon(int idx) {
    UnitSet* squad = curHero.get();
    LegionManager* legion = LegionManager::instance;
    ItemManager* items = ItemManager::instance;
    if (!squad || !legion || !items) return;
    // The hero's own key is used when the squad has hero info, otherwise the key number of its
    // current unit.
    int key = squad->curHeroInfo ? squad->curHeroInfo->heroKeyNum : squad->cur.unitKeynum;
    engine::GameObject* hero = legion->GetHero(key);
    // The link is held on both sides, in the hero's slots and in the item record, so both must be
    // undone.
    if (auto* slots = hero ? hero->GetComponent<HeroItem>() : nullptr) slots->RemoveEquip(idx);
    // The optional holds a copy of the item, so the change takes effect only through SetItem.
    if (std::optional<ZRItem> item = items->GetItem(idx, true)) {
        item->equipedHeroKey = -1;
        items->SetItem(idx, *item, false);
    }
    if (UIOverlayLv::instance) UIOverlayLv::instance->UpdateInfo(key);
    if (hooks.updateSelectPanel) hooks.updateSelectPanel();
    ClosePanel();
}

void PanelItemPopupIngame::OnSell(int idx) {
    if (ItemManager::instance) ItemManager::instance->SellItem(idx);
    ClosePanel();
}

void PanelItemPopupIngame::ClosePanel() {
    ArenaModeManager::UpdateNonEquipList();
    if (hooks.updateSelectPanel) hooks.updateSelectPanel();
    gameObject()->SetActive(false);
}

}  // namespace legion
