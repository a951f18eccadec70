// PanelGradePopup: candidates, picks and the merge.
#include "game/ui/PanelGradePopup.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/data/ItemManager.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelTools.h"
#include "game/ui/ShopEffectManager.h"

namespace legion {

using engine::GameObject;

// Runs a merge from picking to result. Open lists the candidates for one item; taps move item
// numbers between that list and curAddedItemList, and UpdateAddedList redraws the picked row and
// the merge button after each change. UpgradeGrade then spends the picks, raises the item and
// refreshes the forge behind it. curSelectItem is the item being raised, not a pick.
PanelGradePopup::PanelGradePopup(const PanelGradePopup& o) = default;

void PanelGradePopup::Awake() {
    if (!instance) instance = this;
}

void PanelGradePopup::Open(int itemIdx) {
    InitForgePanel(itemIdx);
    gameObject()->SetActive(true);
}

void PanelGradePopup::InitForgePanel(int itemIdx) {
    // Picks from an earlier visit are dropped before anything is drawn, since they may not match
    // the new item's grade.
    curAddedItemList.clear();
    curSelectItem = itemIdx;
    UpdateInfoPanel(itemIdx);
    ItemManager* items = ItemManager::instance;
    if (items && itemSlot) {
        // The grade is read once and copied into the filter: for item 12 of grade 1, the other
        // grade 1 items pass and item 12 itself does not.
        int grade = items->GetItemGrade(itemIdx, true);
        engine::Ref<PanelGradePopup> self(this);
        itemslot::BuildList(
            itemDic, items->dicItem, itemslot::kEveryWearer, *itemSlot, itemPanel.get(),
            [self](int n) {
                if (self) self->OnItemBtnClick(n);
            },
            [itemIdx, grade](const ZRItem& item) { return item.itemNum != itemIdx && item.grade == grade; });
    }
    UpdateAddedList();
}

void PanelGradePopup::UpdateInfoPanel(int itemIdx) {
    info.Fill(itemIdx);
}

void PanelGradePopup::OnItemBtnClick(int itemIdx) {
    if (static_cast<int>(curAddedItemList.size()) >= kMaterials) return;
    curAddedItemList.push_back(itemIdx);
    // The candidate's slot is hidden, not destroyed, so RemoveAddedItem can show it again without
    // rebuilding the list.
    if (engine::Ref<GameObject>* slot = itemDic.Find(itemIdx)) paneltools::SetShown(slot->get(), false);
    UpdateAddedList();
}

void PanelGradePopup::RemoveAddedItem(int itemIdx) {
    auto it = std::find(curAddedItemList.begin(), curAddedItemList.end(), itemIdx);
    if (it != curAddedItemList.end()) curAddedItemList.erase(it);
    if (engine::Ref<GameObject>* slot = itemDic.Find(itemIdx)) paneltools::SetShown(slot->get(), true);
    UpdateAddedList();
}

void PanelGradePopup::UpdateAddedList() {
    // The picked row is rebuilt from curAddedItemList each time, so the list alone decides what is
    // shown and in which order.
    paneltools::DestroyChildren(addedSlot.get());
    engine::Ref<PanelGradePopup> self(this);
    if (itemSlot) {
        for (int n : curAddedItemList) {
            itemslot::Make(*itemSlot, addedSlot.get(), n, [self, n] {
                if (self) self->RemoveAddedItem(n);
            });
        }
    }
    if (!gradeBtn) return;
    gradeBtn->SetInteractable(static_cast<int>(curAddedItemList.size()) == kMaterials);
    paneltools::Rebind(gradeBtn.get(), [self] {
        if (self) self->UpgradeGrade();
    });
}

void PanelGradePopup::UpgradeGrade() {
    ItemManager* items = ItemManager::instance;
    // The count is checked again here, so a call that does not come from the enabled button cannot
    // merge with too few materials.
    if (!items || static_cast<int>(curAddedItemList.size()) != kMaterials) return;
    // The materials are the price: taken only when the item can rise.
    if (!items->CanGradeUpItem(curSelectItem)) {
        engine::Debug::LogWarning("PanelGradePopup: item {} cannot be merged; the materials are kept",
                                  curSelectItem);
        return;
    }
    // 1-3. Materials, the popup, the merge with its toast.
    for (int n : curAddedItemList) items->RemoveItem(n);
    curAddedItemList.clear();
    ClosePanel();
    items->GradeUpItem(curSelectItem, true);
    // 4-5. The forge's list and selection, the item's popup.
    if (PanelForge* forge = PanelForge::instance) {
        // The rebuild comes after the materials are removed, so they drop out of the forge's list.
        // It also creates new slots, so the item has to be selected again to get its mark and
        // current values.
        forge->InitForgePanel();
        forge->OnItemBtnClick(curSelectItem);
    }
    if (panelItemPopup) panelItemPopup->Open(curSelectItem, nullptr);
    // 6-7. The reveal's sound of the new grade, the mission.
    int grade = items->GetItemGrade(curSelectItem, true);
    if (ShopEffectManager* fx = ShopEffectManager::instance) {
        // The grade is limited to 0 to 3 before it is used as an index, so a grade of 5 takes
        // entry 3; a shorter list or an empty entry plays nothing.
        size_t g = static_cast<size_t>(std::clamp(grade, 0, 3));
        if (g < fx->endSound.size() && fx->endSound[g])
            AudioManager::PlaySound(fx->endSound[g], engine::Vec3{0, 0, 0}, 0);
    }
    if (SaveManager* save = SaveManager::instance) save->AddMission(MissionNumber::WeaponMerge, 1);
}

void PanelGradePopup::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace legion
