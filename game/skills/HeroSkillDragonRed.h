// HeroSkillDragonRed: the red dragon's skill: a fire breath that sweeps a line from the nearest to the
// farthest ground enemy, burning each enemy once; its basic hits splash over nearby cells.
#pragma once

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class GridSlot;

class HeroSkillDragonRed : public HeroSkill {
  public:
    engine::Ref<GridSlot> targetLast;                   // the cell the sweep runs toward
    engine::Ref<GridSlot> targetStart;                  // the cell where it begins
    const engine::Prefab* laserObject = nullptr;        // editor: the beam template
    engine::Ref<engine::GameObject> curLaserObj;        // the running breath's beam
    std::map<const engine::GameObject*, bool> isHited;  // units already burned by the current breath
    engine::Ref<engine::Transform> skillTrans;          // editor: the mouth
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // The hit event of "RedDragonSkill": the breath.
    void SkillHit() override;
    void ActiveBuff() override;
    // In play: the muzzle effect, 30 % of the hit's physical damage to the other ground units of the
    // struck unit's outer ring with its move type, and the impact effect.
    void GenHitEffect(AttackInfo& target) override;
    void EditorValues(SkillEditorValues& v) override;

    // 40 steps over `delay` seconds along the line; a pulse of radius 1.8 on every second one.
    engine::Routine Time(float delay, engine::Ref<GridSlot> startTarget, engine::Ref<GridSlot> lastTarget);
    bool IsUseSkill() const;
    engine::Routine StartTimeBuff(float delay);

  private:
    // Stops a running breath and destroys its beam, so no beam outlives its breath.
    void CancelBreath();
    engine::RoutineHandle breath_;
};

}  // namespace legion
