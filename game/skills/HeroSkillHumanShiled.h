// HeroSkillHumanShiled: the shieldman's skill: a finishing blow on a target at half health or below.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillHumanShiled : public HeroSkill {
  public:
    engine::Ref<engine::Transform> skillTrans;  // editor
    bool isSkill = false;

    void ActiveBuff() override;
    // The hit event of "OrcWarriorSkill".
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    // The melee check, not casting, and the target at half its maximum hit points or below.
    bool IsUseSkill() const;
};

}  // namespace legion
