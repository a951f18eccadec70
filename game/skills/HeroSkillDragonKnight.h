// HeroSkillDragonKnight: the dragon knight's skill: a five-blow combo, and 3.2 s after each cast a stance
// that cancels all damage for 5 s.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillDragonKnight : public HeroSkill {
  public:
    bool isMagic = false;                       // the stance is active
    int count = 0;                              // hit events of the current cast
    engine::Ref<engine::Transform> skillTrans;  // editor
    bool isSkill = false;

    void ActiveBuff() override;
    // Each hit event of "DragonKnightSkill": 0.2 SD, the fifth 0.4 SD.
    void SkillHit() override;
    // While the stance is on, every part of the hit or skill damage becomes 0.
    void ReduceDamage(AttackInfo& dmg) override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
    // Wait 3.2 s, the stance for `delay` seconds, then its effect shrinks for 1 s.
    engine::Routine MagicBuff(float delay);

  private:
    engine::RoutineHandle magicBuff_;
};

}  // namespace legion
