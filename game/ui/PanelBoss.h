// PanelBoss: the boss select panel: a Boss and a Raid tab, one card per boss with its level, rewards and
// state.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/RewardManager.h"
#include "game/ui/PanelBase.h"

namespace legion {

// A card is a copy of heroSlot whose root carries the button; its children by position: 0 "Name"
// (child 0 the name text), 1 "DescName" (the skill tooltip slot; child "Desc" a description text),
// 2 "Image" (child 1 the portrait), 3 "Lv", 5 the reward chips (0 ruby, 1 gem, 2 chest; each with
// child 0 an image and child 1 a text), 6 the skill block (child 2 the icon, child 5 the
// description), 8 the state overlay (child 0 the lock mark, child 1 the cleared mark). Levels: 0
// locked, 1-9 open (raid 1-19), from 10 cleared (raid 20). The cards of the selected tab are rebuilt
// from the record at every Open and every tab switch.
class PanelBoss : public PanelBase {
  public:
    static constexpr int kBossClearedLv = 10;
    static constexpr int kRaidClearedLv = 20;
    static constexpr float kFocusSeconds = 0.2f;

    // Scene values.
    engine::Ref<engine::GameObject> bossPanelTran, raidPanelTran;  // card parents
    engine::Ref<engine::GameObject> heroSlot;                      // card template (kept inactive)
    engine::Ref<engine::GameObject> bossPanel, raidPanel;          // the tab roots
    engine::Ref<engine::GameObject> selectFocus;                   // the tab marker
    std::vector<engine::Ref<engine::GameObject>> textTap;          // tab labels: 0 Boss, 1 Raid

    // The selected tab; it survives closing.
    BossPanelSelect curSelect = BossPanelSelect::Boss;

    // Fills the selected tab and shows it.
    void Open() override;
    // The tab buttons.
    void OnBossBtnClick();
    void OnRaidBtnClick();
    // The card taps: the boss mode manager's choice, the battle's set-up, then the panel closes.
    void OnBossBtnClick(int key, const std::string& name);
    void OnRaidBtnClick(int key, const std::string& name);
    void InitPanel();
    void InitRaidPanel();

  private:
    void SelectTab(BossPanelSelect tab, size_t label);
    void BuildCards(bool raid);
};

}  // namespace legion
