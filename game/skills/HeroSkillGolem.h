// HeroSkillGolem: the stone golem's skill: a slam that hits, stuns and pushes back every enemy ground
// unit around its target.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillGolem : public HeroSkill {
  public:
    engine::Ref<engine::Transform> skillTrans;  // editor
    bool isSkill = false;

    void ActiveBuff() override;
    // The hit event of "GolemSkill".
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
};

}  // namespace legion
