// ArenaModeManager: the arena run: its start, castle and opening picks, points, stages, offers and its end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/ItemSelectPopup.h"
#include "game/ui/TownSelectPopup.h"

namespace legion {

// A run lives in memory only: one ticket starts it (InitStage), the castle choice and the opening
// picks follow, then stage after stage is fought on the player's board with the run's own roster,
// formation and items. A won battle's continue (AfterStageClear(true)) pays the stage's arena points,
// moves to the next stage and opens the offers of the schedule; the first lost battle ends the run
// (ExitArenaMode, called by the battle flow) and its lose panel opens the end-of-run reward.
class ArenaModeManager : public engine::Behaviour, public engine::HookOwner {
  public:
    static constexpr int kStartPoints = 10;
    // A cleared stage pays curStage + kStagePoints arena points (the win panel shows the same).
    static constexpr int kStagePoints = 8;

    // Collaborators that have no manager yet, and the arena screen told of a change of the points
    // (scene wiring); an unset one is skipped.
    struct Hooks {
        std::function<void()> closeSelectPanel;  // PanelSelect::Close
        std::function<void()> pointsChanged;     // the arena tree button's state
        LEGION_HOOKS(closeSelectPanel, pointsChanged)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<ArenaModeManager> instance;

    // Scene values.
    engine::Ref<TownSelectPopup> townSelectPopup;
    engine::Ref<ItemSelectPopup> itemSelectPopup;
    engine::Ref<HeroSelectPopup> heroSelectPopup;
    int itemRountCount = 3;
    int unitRountCount = 2;
    int unitRountCountBonus = 5;
    // The run's castle key (written by the castle choice, read by the arena castle tree).
    std::string curCastleKey;
    // Next hero key of the arena roster (the roster's own counter follows it).
    int curHeroNum = 0;
    // Stages cleared in this run, which is also the index of the stage being fought.
    int curStage = 0;
    engine::Ref<engine::Text> arenaPointText;
    int curArenePoint = 0;
    // An item offer is owed as soon as the current hero offer is picked.
    bool isItemSelect = false;
    engine::Ref<engine::Text> arenaStageText;
    engine::Ref<ArenaModeRewardManager> rewardManager;

    void Awake() override;

    // Starts a run with one ticket: stage 0, an empty roster, formation, items and arena tree, 10
    // points, the arena screen, the castle choice, and the army of stage 0 one physics step later.
    // Without a ticket it does nothing (logged), so tickets never go below 0.
    void InitStage();
    // The opening hero picks (the castle choice calls it when its arena pick closes).
    void StartUnitSet();
    // Spends arena points; false, spending nothing (logged), when the cost is negative or above the
    // points: the points never go below 0.
    bool UseArenaPoint(int cost);
    // The run's strip of picked free items, after an item was equipped or unequipped (nothing
    // outside a run).
    static void UpdateNonEquipList();
    // The point label, and the arena screen told (hooks.pointsChanged).
    void UpdateArenaPoint();
    // The arena start button.
    void StartStage();
    // The arena win panel's continue: the stage's points, the next stage and its army, the offers.
    // With false nothing happens.
    void AfterStageClear(bool isClear);
    // The arena lose panel's button: the end-of-run reward for the stages cleared.
    void OpenArenaModeReward();
    // After the lost battle (called by the battle flow): the saved castle and formation, the
    // single-mode stage and army, the home screen. The end-of-run reward becomes pending.
    void ExitArenaMode();
    // The deferred army build: the arena army of the then current stage, one physics step later.
    void GenerateStage();
    void SetCastleHealth() {}

  private:
    // The offers of the schedule after clearing to stage s: a hero offer (then an item offer after
    // its pick when `item`), or an item offer alone, or none.
    struct Offers {
        bool hero = false;
        bool item = false;
    };
    Offers OffersAt(int s) const;
    engine::Routine RerocateUnit();
    void ClearArenaRoster();
    engine::RoutineHandle deferredBuild_;
};

}  // namespace legion
