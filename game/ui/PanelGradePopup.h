// PanelGradePopup: the merge: the selected item absorbs three other free items of its grade and rises one.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/ItemWidgets.h"

namespace legion {

class PanelItemPopupIngame;

class PanelGradePopup : public engine::Behaviour {
  public:
    PanelGradePopup() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelGradePopup(const PanelGradePopup& o);
    static constexpr int kMaterials = 3;

    // The first popup that wakes.
    static inline engine::Ref<PanelGradePopup> instance;

    engine::Ref<engine::GameObject> itemPanel, itemSlot;  // the candidates (list slots)
    engine::Ref<engine::GameObject> addedSlot;            // parent of the picked materials' slots
    engine::Ref<engine::Button> gradeBtn;
    ItemInfoBlock info;
    engine::Ref<PanelItemPopupIngame> panelItemPopup;

    int curSelectItem = -1;
    std::vector<int> curAddedItemList;  // picked materials, in pick order
    engine::Dictionary<int, engine::Ref<engine::GameObject>> itemDic;

    void Awake() override;

    void Open(int itemIdx);
    // The candidates: every other item of the same grade, worn ones as hidden slots.
    void InitForgePanel(int itemIdx);
    void UpdateInfoPanel(int itemIdx);
    // The picked slots; the merge button is interactable with exactly three.
    void UpdateAddedList();
    // Picks a material; a fourth is ignored.
    void OnItemBtnClick(int itemIdx);
    void RemoveAddedItem(int itemIdx);
    // Removes the materials and raises the item, only when the item can rise (the sheet has the rows).
    void UpgradeGrade();
    void ClosePanel();
};

}  // namespace legion
