// HeroSkillBladeMaster: the blademaster's skill: a sure-critical cleave, double damage to the target and
// normal damage to the enemies around the blademaster.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillBladeMaster : public HeroSkill {
  public:
    engine::Ref<engine::Transform> skillTrans;  // editor: the blade point for the slash visuals
    bool isSkill = false;

    void ActiveBuff() override;
    // The hit event of "BladeSkill".
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
};

}  // namespace legion
