// HeroSkillHumanMage: the battle mage's skill: a skill arrow at the farthest enemy that stuns, hits and
// knocks back every enemy on the outer ring of the struck cell.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillHumanMage : public HeroSkill {
  public:
    engine::Ref<engine::Transform> skillTrans;  // editor
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // The hit event of "HumanMageSkill": the skill arrow, then the recast chance.
    void SkillHit() override;
    void ActiveBuff() override;
    // Marks every skill projectile of the unit.
    void AddtionalAttackInfoSkilled(AttackInfo& aInfo) override;
    // In play, for a marked record: the outer ring of the struck cell is stunned 2 s, hit for SD and,
    // unless the struck unit flies, knocked back 3.
    void GenHitEffect(AttackInfo& target) override;
    void EditorValues(SkillEditorValues& v) override;

    bool IsUseSkill() const;
    engine::Routine StartTimeBuff(float delay);
};

}  // namespace legion
