// HumanSpear: the spearman's skill: +10 % physical damage per consecutive hit on one target, and a
// thrust that counts in the streak.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HumanSpear : public HeroSkill {
  public:
    engine::Ref<engine::GameObject> oldTarget;  // the target of the current streak
    int stack = 0;                              // the streak length
    int stackMax = 0;                           // editor: its cap
    engine::Ref<engine::Transform> skillTrans;  // editor
    bool isSkill = false;

    // Counts the hit in the streak (a new target starts a streak at 1).
    void AfterHit(engine::GameObject* target, bool isDie) override;
    // The physical part x (1 + 0.1 x the streak before this hit is counted).
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    void ActiveBuff() override;
    // The hit event of "HumanSpearSkill".
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;

  private:
    void Count(engine::GameObject* target);
};

}  // namespace legion
