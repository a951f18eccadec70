// CastleSkillUndead: the Undead castle's skill object: the other side's resist cut and the skeletons.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/CastleSkills.h"

namespace legion {

class GridSlot;

class CastleSkillUndead : public CastleSkills {
  public:
    // The object of the scene; the last to wake replaces it.
    static inline engine::Ref<CastleSkillUndead> instance;
    float genSkeletonPer = 25;  // base skeleton chance of a dying unit, percent; 25 at every battle start
    // Scene values: the summoned skeleton (a unit template with its HeroInfo), the death blast's
    // look and the look of a unit frozen by node 10.
    engine::Ref<engine::GameObject> genSkeleton;
    const engine::Prefab* explodeEffect = nullptr;
    const engine::Prefab* shieldEffect = nullptr;

    void Awake() override { instance = this; }
    void StartCastleEffect() override { ResistCut(true); }
    void StartCastleEffectEnemy() override { ResistCut(false); }

    // v(0) + genSkeletonPer of the side.
    float GetGenSekeletonPerWhenDie(bool isPlayer) const {
        return GetSkillLvValue(0, isPlayer) + genSkeletonPer;
    }
    // One skeleton squad of one body for the side next to curGrid (none without a free cell), at the
    // placed squads' average level and grade; a second one with chance v(15)%.
    void GenSkeletonOne(GridSlot* curGrid, bool isPlayer);
    // The whole level a skeleton takes from an average: max(1, trunc(x)), 1 for an average that is
    // not a finite number.
    static int SkeletonLevel(float average);

  private:
    void ResistCut(bool isPlayer);
    void Summon(GridSlot* curGrid, bool isPlayer);
};

}  // namespace legion
