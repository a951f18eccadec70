// PanelStage: the stage picker: pages of 21 stages up to the best one reached, their rewards, and a start.
#pragma once

#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

namespace legion {

// A lobby panel. A stage slot, copied from itemSlot, has by child
// index: 0 the reward group (children 0, 1, 2: gold, ruby and gem badges, each with its text as
// child 0), 1 the number group (child 0 the number text), 3 the selection mark, 4 the lock cover;
// the slot's root carries its Button.
class PanelStage : public PanelBase {
  public:
    static constexpr int kSlotsPerPage = 21;

    engine::Ref<engine::GameObject> navicontrol;
    // The record's curStage when the panel opened.
    int prevStage = 0;
    // The selected stage.
    int curStage = 0;
    int lastStage = 0;
    engine::Ref<engine::GameObject> itemPanel;
    engine::Ref<engine::GameObject> itemSlot;
    // Page offset from the page of the record's curStage.
    int selectOffset = 0;
    engine::Dictionary<int, engine::Ref<engine::GameObject>> dicSlot;
    // "Selected Stage : " followed by the selected stage number.
    engine::Ref<engine::Text> stageText;

    // The page of the record's curStage, then the panel opens (PanelBase::Open).
    void Open() override;
    void Click_Prev();
    void Click_Next();
    // Selects a stage of the shown page (the record's curStage follows); other stages do nothing.
    void OnClickStage(int stage);
    // Hides the open panel (CtrHome::HidePanel) and starts the single-mode battle of the selected
    // stage. The army on the board is rebuilt first
    // when it belongs to another stage, so the battle fought is the one whose reward is paid.
    void Click_Stage();
    // Builds the army of a newly selected stage, then closes.
    void ClosePanelConfirm();
    // A stage above the best stage reached.
    bool IsLock(int stage) const;
    // Rebuilds the 21 slots of the page.
    void InitForgePanel();

  private:
    void RebuildArmy();
};

}  // namespace legion
