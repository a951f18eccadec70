// HeroSkillDarkElf: the dark sorceress's skill: a laser that stays on the unit's combat target for 1.7 s
// and pulses magic damage into it and the ground units around it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillDarkElf : public HeroSkill {
  public:
    const engine::Prefab* laserObject = nullptr;  // editor: the beam template
    engine::Ref<engine::GameObject> curLaserObj;  // the latest beam
    engine::Ref<engine::Transform> skillTrans;    // editor: the hand the beam is held under
    engine::Ref<engine::GameObject> targetEnemy;  // the unit the beam is on
    bool isSkill = false;

    // The hit event of "DarkElfMageSkill": the beam and its routine.
    void SkillHit() override;
    void ActiveBuff() override;
    void EditorValues(SkillEditorValues& v) override;

    // The laser: 20 ticks over `delay` seconds, a pulse of SD / 10 on every second one. Each beam ends
    // with its own routine, which destroys its own instance.
    engine::Routine StartTimeBuff(float delay, engine::Ref<engine::GameObject> tempObj);
    // The caster check, and not casting.
    bool IsUseSkill() const;
    // The cast loop.
    engine::Routine StartTimeBuff(float delay);

  private:
    // The nearest enemy unit within 100, flyers included, into targetEnemy.
    void Aim();
    // Stop the attack loop, take targetEnemy as the combat target and turn toward it.
    void Face();
};

}  // namespace legion
