// PanelInventory: opening on a hero, the list, selecting, equipping, enhancing and the way back.
#include "game/ui/PanelInventory.h"

#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelTools.h"
#include "game/ui/StatePopup.h"
#include "game/ui/UIOverlayLv.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;
using paneltools::Named;
using paneltools::Rebind;
using paneltools::SetShown;

// Shows one hero's equipment beside the item list and carries out equipping, unequipping and
// enhancing. curSelectHero and curSelectItem are the shared state, and OpenWithHero sets the hero
// before the list is built for it. A first click on an item selects it and a second one equips or
// unequips it, as the equip button does. OnEquipBtn changes the hero's slots, the visibility of
// the list slot and the stored item, then refreshes the hero block, whose update ends by
// refreshing the equip and enhance buttons.
PanelInventory::PanelInventory(const PanelInventory& o) = default;

void PanelInventory::Awake() {
    // Later panels leave the reference alone while it is set.
    if (!instance) instance = this;
}

GameObject* PanelInventory::HeroObject() const {
    LegionManager* legion = LegionManager::instance;
    const engine::Ref<GameObject>* hero = legion ? legion->unitDBKeyHeroInfo.Find(curSelectHero) : nullptr;
    // Null for a key that is not in the roster, including one whose hero was removed since the
    // panel opened.
    return hero ? hero->get() : nullptr;
}

GameObject* PanelInventory::ListSlot(int itemNum) {
    engine::Ref<GameObject>* slot = itemDic.Find(itemNum);
    // Null for an item without a list slot, so callers must test it.
    return slot ? slot->get() : nullptr;
}

// ---- Opening and the list ------------------------------------------------------------------------

void PanelInventory::OpenWithHero(int heroKey) {
    // 1-2. Fresh selection and list, the info block empty.
    curSelectItem = -1;
    // Must precede InitInventoryPanel, which passes curSelectHero on to decide which items get a
    // slot.
    curSelectHero = heroKey;
    InitInventoryPanel();
    gameObject()->SetActive(true);
    info.Clear(nullImg);
    // 3-4. The hero of the normal roster.
    GameObject* heroObj = HeroObject();
    auto* abil = heroObj ? heroObj->GetComponent<HeroAbillity>() : nullptr;
    // Without a hero the panel is still shown with its list, but the portrait and hero block are
    // not refreshed.
    if (!abil) return;
    if (hero.unitName) Utility::SetLocalizeTerm(abil->unitKeyString, hero.unitName.get());
    // 5-6. Portrait, then the hero block.
    ShowPortrait(*heroObj);
    UpdateHeroPanel();
}

void PanelInventory::ShowPortrait(GameObject& heroObj) {
    // The scene holds a placeholder child under the anchor; without one the portrait stays as it is.
    GameObject* anchor = renderTextPos.get();
    auto* heroInfo = heroObj.GetComponent<HeroInfo>();
    LegionManager* legion = LegionManager::instance;
    if (!anchor || anchor->transform()->childCount() == 0 || !heroInfo || !legion) return;
    legion->ShowPortraitModel(anchor, cameraRender.get(), heroInfo->unitKey);
}

void PanelInventory::InitInventoryPanel(const std::string&) {
    // The slots are about to be rebuilt, so a selection from the old list must not survive.
    curSelectItem = -1;
    ItemManager* items = ItemManager::instance;
    if (!items || !itemSlot) return;
    engine::Ref<PanelInventory> self(this);
    itemslot::BuildList(itemDic, items->dicItem, curSelectHero, *itemSlot, itemPanel.get(), [self](int n) {
        if (self) self->OnItemBtnClick(n);
    });
}

// ---- The hero block ------------------------------------------------------------------------------

void PanelInventory::UpdateHeroPanel() {
    GameObject* heroObj = HeroObject();
    if (!heroObj || !heroObj->GetComponent<HeroAbillity>()) return;
    hero.Fill(*heroObj, false, true);
    engine::Ref<PanelInventory> self(this);
    if (auto* slots = heroObj->GetComponent<HeroItem>()) {
        // One entry per item slot of the hero, indexed alongside hero.itemSlots, which must
        // therefore not hold more than three buttons.
        const int nums[] = {slots->curItem0, slots->curItem1, slots->curItem2};
        for (size_t i = 0; i < hero.itemSlots.size(); ++i) {
            int n = nums[i];
            // The item number is captured when the button is bound, so the slots have to be bound
            // again after each equipment change. A slot holding item 7 calls back with 7; an empty
            // one passes -1, which OnClickHeroItemBtn ignores.
            Rebind(hero.itemSlots[i].get(), [self, n] {
                if (self) self->OnClickHeroItemBtn(self->curSelectHero, n);
            });
        }
    }
    if (stateBtn) {
        engine::Transform* t = stateBtn->transform();
        if (t->childCount() > 1)
            t->GetChild(1)->gameObject()->SetActive(statePopup &&
                                                    statePopup->CheckRemainPoint(curSelectHero));
        engine::Ref<StatePopup> popup = statePopup;
        Rebind(stateBtn.get(), [self, popup] {
            if (self && popup) popup->OpenWithHero(self->curSelectHero);
        });
    }
    // Comes last so that the label follows the hero's current slots. Callers of UpdateHeroPanel
    // need no separate button refresh when the hero exists.
    UpdateInsertBtn();
}

// ---- Selecting -----------------------------------------------------------------------------------

void PanelInventory::HideMarkers(bool heroSlotsToo) {
    if (GameObject* slot = ListSlot(curSelectItem)) itemslot::SetSelect(slot, false);
    if (!heroSlotsToo) return;
    for (const auto& s : hero.itemSlots) {
        if (s) SetShown(Named(s->gameObject(), "Select"), false);
    }
}

void PanelInventory::OnItemBtnClick(int itemIdx) {
    // The old markers are found through curSelectItem, so they are cleared before Select
    // overwrites it.
    if (curSelectItem != -1) HideMarkers(true);
    // A repeated click acts as equip. Clicking free item 4 once selects it; clicking it again
    // finds curSelectItem already 4 and puts it on the hero.
    if (curSelectItem == itemIdx) {
        std::optional<ZRItem> item =
            ItemManager::instance ? ItemManager::instance->GetItem(itemIdx, true) : std::nullopt;
        // A worn item is not taken off from the list; this path handles free items only.
        if (item && item->equipedHeroKey < 0) OnEquipBtn(curSelectHero, itemIdx);
    }
    Select(itemIdx);
    UpdateInsertBtn();
}

void PanelInventory::OnClickHeroItemBtn(int, int itemIdx) {
    if (itemIdx == -1) return;
    if (curSelectItem != -1) HideMarkers(ListSlot(curSelectItem) != nullptr);
    if (curSelectItem == itemIdx) {
        std::optional<ZRItem> item =
            ItemManager::instance ? ItemManager::instance->GetItem(itemIdx, true) : std::nullopt;
        // The mirror of OnItemBtnClick: a second click on a hero slot takes the worn item off.
        if (item && item->equipedHeroKey >= 0) OnEquipBtn(curSelectHero, itemIdx);
    }
    Select(itemIdx);
    UpdateHeroPanel();
}

// The selection's info, its marker (also on a hidden slot) and the equip button bound to it.
void PanelInventory::Select(int itemIdx) {
    curSelectItem = itemIdx;
    info.Fill(itemIdx);
    if (GameObject* slot = ListSlot(itemIdx)) itemslot::SetSelect(slot, true);
    engine::Ref<PanelInventory> self(this);
    // The item is fixed at binding time, while the hero is read at the click. Each new selection
    // must therefore bind the button again.
    Rebind(insertItemBtn.get(), [self, itemIdx] {
        if (self) self->OnEquipBtn(self->curSelectHero, itemIdx);
    });
}

// ---- Equipping and enhancing ---------------------------------------------------------------------

void PanelInventory::OnEquipBtn(int curUnitKey, int curItemIdx) {
    // 1-2. The hero and the item.
    LegionManager* legion = LegionManager::instance;
    ItemManager* items = ItemManager::instance;
    const engine::Ref<GameObject>* heroRef = legion ? legion->unitDBKeyHeroInfo.Find(curUnitKey) : nullptr;
    HeroItem* slots = heroRef && *heroRef ? (*heroRef)->GetComponent<HeroItem>() : nullptr;
    if (curSelectHero < 0 || !slots || !items) return;
    // This is a copy of the stored item. Changes to equipedHeroKey below count only once SetItem
    // writes it back.
    std::optional<ZRItem> item = items->GetItem(curItemIdx, true);
    if (!item) return;
    if (item->equipedHeroKey < 0) {
        // 3. A free item goes into the first empty open slot.
        if (slots->IsFull()) return;
        int key = slots->AddEquip(curItemIdx);
        // A negative key means the item was not placed. The stored item and its list slot stay
        // untouched and only the hero block is redrawn.
        if (key < 0) {
            UpdateHeroPanel();
            return;
        }
        // The slot is hidden and not destroyed, so that unequipping can simply show it again.
        SetShown(ListSlot(curItemIdx), false);
        // A key of 0 or more marks the item as worn, which sends the next call for it into the
        // unequip branch.
        item->equipedHeroKey = key;
    } else {
        // 4. A worn one comes off.
        slots->RemoveEquip(curItemIdx);
        SetShown(ListSlot(curItemIdx), true);
        item->equipedHeroKey = -1;
    }
    items->SetItem(curItemIdx, *item, false);
    // 5. The field label and the hero block.
    if (UIOverlayLv::instance) UIOverlayLv::instance->UpdateInfo(curUnitKey);
    // Must follow SetItem, because the button label is derived from the stored item.
    UpdateHeroPanel();
}

void PanelInventory::UpdateInsertBtn() {
    ItemManager* items = ItemManager::instance;
    std::optional<ZRItem> item =
        items && curSelectItem != -1 ? items->GetItem(curSelectItem, true) : std::nullopt;
    // With nothing selected, or an item that no longer exists, both buttons disappear.
    if (!item) {
        if (insertItemBtn) insertItemBtn->gameObject()->SetActive(false);
        if (enhanceBtn) enhanceBtn->gameObject()->SetActive(false);
        return;
    }
    if (insertItemBtn) {
        insertItemBtn->gameObject()->SetActive(true);
        GameObject* heroObj = HeroObject();
        auto* slots = heroObj ? heroObj->GetComponent<HeroItem>() : nullptr;
        // A full hero blocks only a free item; a worn one can come off regardless. With all slots
        // taken, a free item shows "Slot is Full" on a disabled button, and a worn one shows
        // "Unequip" on an enabled one.
        bool full = item->equipedHeroKey < 0 && slots && slots->IsFull();
        const char* label = item->equipedHeroKey >= 0 ? "Unequip" : full ? "Slot is Full" : "Equip";
        if (auto* text = paneltools::NamedComponent<engine::Text>(insertItemBtn->gameObject(), "Text"))
            text->SetText(label);
        insertItemBtn->SetInteractable(!full);
    }
    if (enhanceBtn) {
        enhanceBtn->gameObject()->SetActive(true);
        int n = curSelectItem;
        engine::Ref<PanelInventory> self(this);
        Rebind(enhanceBtn.get(), [self, n] {
            if (self) self->OnLevelUp(n);
        });
        int cost = items->GetLevelUpCost(n);
        SaveManager* save = SaveManager::instance;
        // A balance equal to the cost is enough, and without a SaveManager the button is disabled.
        enhanceBtn->SetInteractable(save && save->severData.stone >= cost);
        if (enhanceCost) enhanceCost->SetText("x" + std::to_string(cost));
    }
}

void PanelInventory::OnLevelUp(int idx) {
    ItemManager* items = ItemManager::instance;
    if (!items) return;
    items->LevelUpItem(idx);
    // UpdateHeroPanel refreshes the buttons too, but it returns early when the hero is missing;
    // this call covers that case.
    UpdateInsertBtn();
    UpdateHeroPanel();
    info.Fill(idx);
    if (GameObject* slot = ListSlot(idx)) itemslot::Fill(slot, idx);
}

// ---- Closing -------------------------------------------------------------------------------------

void PanelInventory::Close() {
    if (PanelHero* roster = panelHero.get()) {
        // Opening the roster rebuilds its list and selects the first hero, so it is done only when
        // the roster is hidden and before the hero is reselected below.
        if (!roster->gameObject()->activeSelf()) roster->Open();
        if (heroPopup && heroPopup->gameObject()->activeSelf()) roster->OpenHeroPanel(curSelectHero);
        // Has to come after Open, whose default selection would otherwise replace the hero the
        // player was equipping.
        if (curSelectHero >= 0) roster->OnHeroBtnClick(curSelectHero, true, false);
    }
    gameObject()->SetActive(false);
}

}  // namespace legion
