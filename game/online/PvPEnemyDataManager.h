// PvPEnemyDataManager: the PvP tiers and their rewards, and the opponent rebuilt from another player's
// cloud record (formation 0 filled up to ten squads, items, castle and castle tree).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveRecords.h"
#include "game/flow/CastleManager.h"
#include "game/ui/PvpModePanel.h"

namespace legion {

class PvPEnemyDataManager : public engine::Behaviour {
  public:
    static constexpr int kTierCount = 30;
    static constexpr int kFullField = 10;
    static constexpr float kLoadWait = 0.05f;

    static inline engine::Ref<PvPEnemyDataManager> instance;  // set by every one that wakes

    struct PvpRewardStruct {
        int rewardRuby = 0, rewardGem = 0, rewardChest = 0, rewardArenaTicket = 0;
    };

    // Tier tables, built on waking: threshold 100 j; min(200 + 20 j, 500) rubies; min(10 + 2 j, 30)
    // gems; a chest above tier 15; one ticket.
    std::vector<int> rewardRuby, rewardGem, rewardChest, rewardArenaTicket, rankPointList;
    std::vector<const engine::Prefab*> rankImageList;  // the 30 badges (scene data)
    std::vector<PvpRewardStruct> rankRewardList;       // not used
    engine::Ref<PvpModePanel> pvpModePanel;
    engine::Ref<engine::GameObject> nonePvpImage;  // not used
    engine::Ref<LegionManager> legionManager;
    engine::Ref<CastleManager> castleManager;

    SaveManager::ServerSaveData curData;  // the loaded opponent's record
    std::string curCastleName;
    int curCastleIdx = 0;
    std::string curEnemyId;

    void Awake() override;

    // The first j with 100 j >= points; 29 above 2900.
    static int TierOf(int points);
    const engine::Prefab* GetCurPvpImage() const;
    const engine::Prefab* GetCurPvpImage(int save) const;
    // Puts a copy of `badge` under `holder` as its first child, at `scale` on every axis and local
    // position `at`, after destroying the holder's earlier badge (its first live child). With no
    // badge the holder is only emptied. Returns the copy.
    static engine::GameObject* PutBadge(engine::GameObject* holder, const engine::Prefab* badge, float scale,
                                        engine::Vec3 at);

    // Takes an opponent: false when it cannot be fielded (no heroes, no formation 0, or a castle the
    // game does not know: an empty field would be a free win), so the caller picks another. True
    // starts the field's build, which ends after kLoadWait game seconds (IsLoaded).
    bool LoadEnemyData(const SaveManager::ServerSaveData& record, const std::string& id);
    // Rebuilds the current opponent at once (no fill-up, castle tree or synergies).
    void ReloadEnemy();
    // Stops a build still waiting; the field stays as it was.
    void CancelLoad();
    // The last accepted opponent's field is built.
    bool IsLoaded() const { return loaded_; }

    // Fills formation 0 up to ten squads from the heroes not in it, each on a free placeable cell;
    // stops when no cell is free.
    void MakeRocateDataCompletely(const std::vector<HeroSaveStruct>& heroes, std::vector<int>& slots,
                                  std::vector<int>& heroKeys) const;

    void BatchUnit() {}
    void CalulateSynergy() {}
    void CalulateCastle() {}
    void AfterWin();
    void AfterLose();

  private:
    engine::Routine LoadData();
    // Steps 2-5 of the build: castle cells, squads, items.
    void BuildField(engine::GameObject* castle);

    std::vector<HeroSaveStruct> heroes_;
    std::vector<int> heroKeys_, slots_;
    engine::Ref<engine::GameObject> castle_;
    engine::RoutineHandle load_;
    bool loaded_ = false;
};

}  // namespace legion
