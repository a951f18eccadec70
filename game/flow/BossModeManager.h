// BossModeManager: the chosen boss of boss or raid mode, its battle's set-up and the follow-up of its result.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/flow/RewardManager.h"

namespace legion {

// Levels live in the record: curBossModeLv and curRaidModeLv, one entry per boss (0 locked, n >= 1
// the level of the next fight). A card of the boss panel prepares the battle (InitStage or
// InitStageRaid): the label, the level and, one physics step later, the boss army with the start
// button bound to StartStage. The shared result panel's continue runs AfterStageClear after the
// single-mode follow-up: a win raises the level and opens the next boss; either result puts the
// single-mode stage, its army and its label back and grants the pending reward.
class BossModeManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<BossModeManager> instance;

    // The stage label (the lobby's, which shows the boss and its level while one is chosen).
    engine::Ref<engine::Text> stageText;
    // The level being fought; after the result, the single-mode stage.
    int curStage = 0;
    int curBossIdx = 0;
    BossPanelSelect curSelect = BossPanelSelect::Boss;

    void Awake() override;

    // Prepares a boss-mode (InitStage) or raid (InitStageRaid) battle against boss bossNum: the label
    // "name level+1", the level, and the army one physics step later. A boss number outside the
    // record's list is refused (logged).
    void InitStage(int bossNum, const std::string& name);
    void InitStageRaid(int bossNum, const std::string& name);
    // The boss start button (bound by the boss and raid army builds).
    void StartStage();
    // The shared win/lose panel's continue; nothing unless a boss or raid battle has ended.
    void AfterStageClear(bool isClear);

  private:
    void Prepare(int bossNum, const std::string& name, bool raid);
    // The deferred army builds: the boss or raid army of that level, one physics step later.
    engine::Routine RerocateUnit(int bossNum, int stage);
    engine::Routine RerocateUnitRaid(int bossNum, int stage);
    engine::RoutineHandle deferredBuild_;
};

}  // namespace legion
