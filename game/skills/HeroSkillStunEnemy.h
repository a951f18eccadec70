// HeroSkillStunEnemy: the enemy reaper's and pikeman's skill: every hit on a unit may stun the target and
// the enemies next to it for 1 s.
#pragma once

#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillStunEnemy : public HeroSkill {
  public:
    float stunPer = 0;  // editor: the stun chance, a fraction from 0 to 1

    // In play only: the hit unit, then each enemy of its inner ring (the hit unit again among them),
    // each with its own draw.
    void GenHitEffect(AttackInfo& target) override;
    void EditorValues(SkillEditorValues& v) override;
};

}  // namespace legion
