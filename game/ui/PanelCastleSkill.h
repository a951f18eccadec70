// PanelCastleSkill: the lobby's castle skill tree of one castle: raise a node for gold (the castle gains a
// level with it), reset the tree for rubies.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/data/Sheets.h"
#include "game/ui/CastleTreePanel.h"
#include "game/ui/PanelCastle.h"

namespace legion {

// A raise at castle level L costs L x max(1, lvrewardgold / 3 - 50) gold (row 0 of the castle level
// sheet) and makes the castle level L + 1; levels stop at kMaxCastleLv, where the label reads
// "Lv. Max" and no raise is offered. A reset costs kResetRuby rubies and returns the castle to
// level 1 with every node at 0 (the gold is not returned).
class PanelCastleSkill : public CastleTreePanel {
  public:
    static constexpr int kMaxCastleLv = 30;
    static constexpr int kResetRuby = 20;

    // The first to wake.
    static inline engine::Ref<PanelCastleSkill> instance;

    int curCastleNum = 0;
    // Scene values.
    std::shared_ptr<const CastleLevel> castleLevelData;
    engine::Ref<engine::Text> castleLv;  // "Lv. " + the castle level
    engine::Ref<engine::Text> scroll;    // the gold balance
    engine::Ref<engine::Text> gem;       // the ruby balance
    engine::Ref<engine::Button> resetBtn;
    engine::Ref<engine::Text> upgradeCostText;
    engine::Ref<PanelCastle> panelCastle;  // the castle screen, redrawn on close

    void Awake() override {
        if (!instance) instance = this;
    }

    // From the castle screen's skill button: the tree of that castle (another key keeps the race).
    void Open(const std::string& castleKey);
    void InitPanel();
    void UpdateScroll();
    void UpdateUpgradeBtn();
    void UpdateInfoPanel(int num) override;
    int GetUpgradeCost(int curLv) const;
    // Raises a node that can rise, below the level cap (a stale button does nothing).
    void OnUpgradeBtn(int num) override;
    void UpgradeCastle();
    void ResetPoint();
    // Every node to 0, without cost and without changing the castle level.
    void ResetCastle();
    void OnClosePanel();
    // The castle level of the tree's castle in the record (0 when not owned or not loaded).
    int CurCastleLv() const;

  protected:
    std::vector<int>* Tree() const override;
    int Race() const override { return curCastleNum; }
    void SetRace(int race) override { curCastleNum = race; }
};

}  // namespace legion
