// HeroSkillSpearEnemy: the enemy spearguard's skill: +10 % physical damage per consecutive hit on one
// target; a streak on a new target starts at 0.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillSpearEnemy : public HeroSkill {
  public:
    engine::Ref<engine::GameObject> oldTarget;  // the target of the current streak
    int stack = 0;                              // the streak count
    int stackMax = 0;                           // editor: its cap

    void AfterHit(engine::GameObject* target, bool isDie) override;
    // The physical part x (1 + 0.1 x the streak before this hit is counted).
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    void EditorValues(SkillEditorValues& v) override;
};

}  // namespace legion
