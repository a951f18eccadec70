// PanelForge: the item workshop (a lobby panel): every free item, to enhance, sell after a question, or
// merge.
#pragma once

#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/ItemWidgets.h"
#include "game/ui/PanelBase.h"

namespace legion {

class PanelGradePopup;
class PanelItemPopupIngame;
class PopupOkCancle;

// Worn items are listed as hidden slots, so they can be neither selected nor merged away. Every
// balance check is a button's interactable state. Nothing is saved here.
class PanelForge : public PanelBase {
  public:
    PanelForge() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelForge(const PanelForge& o);
    // The first forge that wakes.
    static inline engine::Ref<PanelForge> instance;

    engine::Ref<engine::GameObject> itemPanel, itemSlot;
    engine::Ref<engine::GameObject> infoRoot;  // the whole info block, shown while an item is selected
    ItemInfoBlock info;
    engine::Ref<engine::Button> enhanceBtn, gradeBtn, sellBtn;
    engine::Ref<engine::Text> enhanceCost, unitSellCost;
    engine::Ref<PopupOkCancle> okCanclePopup;
    engine::Ref<PanelItemPopupIngame> panelItemPopup;
    engine::Ref<PanelGradePopup> popup;

    int curSelectItem = -1;
    engine::Dictionary<int, engine::Ref<engine::GameObject>> itemDic;

    void Awake() override;

    // Nothing selected, the list rebuilt, then the base Open.
    void Open() override;
    // Hides the forge and switches the lobby to the town screen.
    void Close() override;
    void InitForgePanel();
    void OnItemBtnClick(int itemIdx);
    void UpdateBtns();
    void UpdateInfoPanel();
    void OnLevelUp(int idx);
    // The sale after its question: the item's slot goes, the rubies come, nothing stays selected.
    void OnSell(int idx);
    void OnGradeUp(int idx);
    void PopupGradeUpPanel(int idx);

  private:
    engine::GameObject* ListSlot(int itemNum);
};

}  // namespace legion
