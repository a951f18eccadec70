// PanelCastleSkillArena: the arena run's castle skill tree: one tree for the run whatever its castle,
// raised with arena points; no castle level, no reset.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/CastleTreePanel.h"

namespace legion {

class PanelCastleSkill;

// A raise costs kRaisePoints arena points: every control offers it only with that many points, so
// the points never go below 0.
class PanelCastleSkillArena : public CastleTreePanel {
  public:
    static constexpr int kRaisePoints = 2;

    // The race of the arena tree's castle, shared by every instance (the battle's castle components
    // of an arena run take it).
    static int curCastleNum;

    // Scene values.
    engine::Ref<PanelCastleSkill> panecastleskill;  // the lobby panel, whose icon lists it copies
    engine::Ref<engine::Text> gem;                  // the arena points
    engine::Ref<engine::Button> upgradeBtn;         // its interactable state is set here only

    // Opens the tree of the run's castle (the argument is not used).
    void Open(const std::string& castleKey);
    void InitPanel();
    void UpdateScroll();
    void UpdateUpgradeBtn();
    void UpdateInfoPanel(int num) override;
    // Raises a node that can rise, when the points suffice (a stale button does nothing).
    void OnUpgradeBtn(int num) override;
    // Every node of the arena tree to 0 and the info block cleared.
    void ResetCastle();
    void OnClosePanel() { gameObject()->SetActive(false); }

  protected:
    std::vector<int>* Tree() const override;
    int Race() const override { return curCastleNum; }
    void SetRace(int race) override { curCastleNum = race; }

  private:
    int Points() const;
    bool LobbyLevelOpen() const;
};

}  // namespace legion
