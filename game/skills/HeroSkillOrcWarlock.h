// HeroSkillOrcWarlock: the orc warlock's skill: thunder on its target, then a stunning blast on the
// target's inner ring.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOrcWarlock : public HeroSkill {
  public:
    int count = 0;  // hit events since the last cast began
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // The hit event of "WarlockSkill": the thunder, then the recast chance.
    void SkillHit() override;
    void ActiveBuff() override;

    // SD magic damage to the target, then SD and a 2 s stun to every enemy of its inner ring (the target,
    // on its own ring, is hit twice).
    void TunderTarget(engine::GameObject* target);
    // A cast without a target after a 2 s wait still plays and spends the cooldown.
    engine::Routine StartTimeBuff(float delay);

  private:
    // The combat target, or else the farthest enemy unit within 100.
    void Aim();
    // Stop the attack loop, the cast effect, the cast.
    void Cast();
};

}  // namespace legion
