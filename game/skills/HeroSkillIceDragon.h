// HeroSkillIceDragon: the bone wyrm's skill: a frost breath poured onto one cell for 1.4 s that hits and
// freezes whatever stands there; its basic hits splash magic damage and a freeze over the inner ring.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class GridSlot;

class HeroSkillIceDragon : public HeroSkill {
  public:
    const engine::Prefab* laserObject = nullptr;  // editor: the beam template
    engine::Ref<engine::GameObject> curLaserObj;  // the running breath's beam
    engine::Ref<engine::Transform> skillTrans;    // editor: the mouth
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // The hit event of "UndeadDragonSkill": the breath on the target's cell.
    void SkillHit() override;
    void ActiveBuff() override;
    // In play: 30 % of the hit's physical damage as magic damage and a 1 s freeze to every enemy of the
    // struck unit's inner ring (the struck unit included).
    void GenHitEffect(AttackInfo& target) override;
    void EditorValues(SkillEditorValues& v) override;

    // 51 steps over `delay` seconds on one cell; a pulse of radius 3 on every fifth one.
    engine::Routine Time(float delay, engine::Ref<GridSlot> startTarget, engine::Ref<GridSlot> lastTarget);
    bool IsUseSkill() const;
    engine::Routine StartTimeBuff(float delay);

  private:
    void CancelBreath();
    engine::RoutineHandle breath_;
};

}  // namespace legion
