// PanelForge: the list, the selection and its three buttons.
#include "game/ui/PanelForge.h"

#include <string>

#include "engine/core/Debug.h"
#include "game/data/ItemManager.h"
#include "game/data/SaveManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/PanelGradePopup.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelTools.h"
#include "game/ui/PopupOkCancle.h"

namespace legion {

using engine::GameObject;
using paneltools::Rebind;

// Drives a selectable item list whose selection decides the info block, the button handlers and
// the costs shown. Open resets the selection and builds the list; a tap goes through
// OnItemBtnClick, which fills the info and rebinds the buttons for that item. The level, grade and
// sell steps change the item through ItemManager and then redraw from it. The shared state is
// curSelectItem, with -1 for none, and itemDic, which maps an item number to its slot.
PanelForge::PanelForge(const PanelForge& o) = default;

void PanelForge::Awake() {
    if (!instance) instance = this;
}

GameObject* PanelForge::ListSlot(int itemNum) {
    engine::Ref<GameObject>* slot = itemDic.Find(itemNum);
    return slot ? slot->get() : nullptr;
}

void PanelForge::Open() {
    // The selection is cleared first because InitForgePanel ends in UpdateInfoPanel, which would
    // otherwise show the info block for the item of the last visit.
    curSelectItem = -1;
    InitForgePanel();
    UpdateBtns();
    PanelBase::Open();
}

void PanelForge::Close() {
    gameObject()->SetActive(false);
    if (CtrHome* home = CurrentHome()) {
        home->SetTown();
    } else {
        engine::Debug::LogWarning("PanelForge.Close: no lobby controller to return to");
    }
}

void PanelForge::InitForgePanel() {
    if (ItemManager* items = ItemManager::instance; items && itemSlot) {
        engine::Ref<PanelForge> self(this);
        itemslot::BuildList(itemDic, items->dicItem, itemslot::kEveryWearer, *itemSlot, itemPanel.get(),
                            [self](int n) {
                                if (self) self->OnItemBtnClick(n);
                            });
    }
    UpdateInfoPanel();
}

void PanelForge::UpdateInfoPanel() {
    paneltools::SetShown(infoRoot.get(), curSelectItem != -1);
}

void PanelForge::OnItemBtnClick(int itemIdx) {
    // The old mark is removed while curSelectItem still names the old item; after the next line
    // its slot could no longer be found.
    if (curSelectItem != -1) itemslot::SetSelect(ListSlot(curSelectItem), false);
    curSelectItem = itemIdx;
    info.Fill(itemIdx);
    itemslot::SetSelect(ListSlot(itemIdx), true);
    UpdateBtns();
    UpdateInfoPanel();
}

void PanelForge::UpdateBtns() {
    // 1. Unbound; nothing more without a selection.
    for (const auto& b : {enhanceBtn, gradeBtn, sellBtn}) Rebind(b.get());
    ItemManager* items = ItemManager::instance;
    std::optional<ZRItem> item =
        items && curSelectItem != -1 ? items->GetItem(curSelectItem, true) : std::nullopt;
    if (!item) return;
    // The handlers copy n, so each acts on the item that was selected when it was bound, and a new
    // selection has to rebind them.
    int n = curSelectItem;
    engine::Ref<PanelForge> self(this);
    // 2. Enhance, for stones.
    int cost = items->GetLevelUpCost(n);
    SaveManager* save = SaveManager::instance;
    Rebind(enhanceBtn.get(), [self, n] {
        if (self) self->OnLevelUp(n);
    });
    // An exact balance is enough: 10 stones at a cost of 10 enable the button, 9 do not. Without a
    // SaveManager it stays disabled.
    if (enhanceBtn) enhanceBtn->SetInteractable(save && save->severData.stone >= cost);
    if (enhanceCost) enhanceCost->SetText("x" + std::to_string(cost));
    // 3. Merge, below grade S.
    if (gradeBtn) gradeBtn->SetInteractable(item->grade < ToInt(ItemGrade::S));
    Rebind(gradeBtn.get(), [self, n] {
        if (self) self->PopupGradeUpPanel(n);
    });
    // 4. Sell, after the question.
    engine::Ref<PopupOkCancle> question = okCanclePopup;
    Rebind(sellBtn.get(), [question, n] {
        if (question) question->OpenPanel("Sell", "Do you want to sell equipment?", nullptr, n);
    });
    if (unitSellCost) unitSellCost->SetText("x" + std::to_string(items->GetSellCost(n)));
}

void PanelForge::OnLevelUp(int idx) {
    if (ItemManager::instance) ItemManager::instance->LevelUpItem(idx);
    UpdateBtns();
    OnItemBtnClick(idx);
    // Refills the one slot in place, so the list needs no rebuild after a level change.
    itemslot::Fill(ListSlot(idx), idx);
}

void PanelForge::OnSell(int idx) {
    // ListSlot looks in itemDic, so the slot must be fetched before its entry is removed.
    if (GameObject* slot = ListSlot(idx)) engine::Destroy(slot);
    itemDic.Remove(idx);
    if (ItemManager::instance) ItemManager::instance->SellItem(idx);
    curSelectItem = -1;
    UpdateBtns();
    UpdateInfoPanel();
}

void PanelForge::OnGradeUp(int idx) {
    if (ItemManager::instance) ItemManager::instance->GradeUpItem(idx, true);
    UpdateBtns();
    OnItemBtnClick(idx);
    itemslot::Fill(ListSlot(idx), idx);
    if (panelItemPopup) panelItemPopup->Open(idx, nullptr);
}

void PanelForge::PopupGradeUpPanel(int idx) {
    if (popup) popup->Open(idx);
}

}  // namespace legion
