// HeroSkillDarkElfAssasin: the shadow blade's skill: the assassin's leaps and, on every sixth hit, a
// 50-point shield that explodes around the unit when it breaks or after 5 s.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillDarkElfAssasin : public HeroSkill {
  public:
    bool isPlayer = false;  // the unit's side, taken at battle start
    bool isUsed = false;
    bool isShield = false;
    float remainShield = 0;  // what is left of the shield's 50 points for the explosion rule
    int shieldSerial = 0;    // counts the shields raised, so that a shield's timer ends only its own

    void Awake() override;
    // Its own reset only: the links to the animation and combat components stay unbound, and prevTime
    // stays until the first leap or shield sets it.
    void InitSkill() override;
    void StartMove() override;
    void ActiveBuff() override;
    // Counts every basic hit the unit lands: the sixth raises the shield.
    void AfterHit(engine::GameObject* target, bool isDie) override;
    // While the shield is up, every non-lethal hit's total counts against its 50 points.
    void Attaked(float dmg) override;

    bool JumpToTarget(bool isfar);
    engine::Routine ActiveSkill(float time);
    engine::Routine ActiveShield(engine::GameObject* unit, float time);
    // 15 physical damage to each enemy of the inner ring, then the shield points go.
    void Exprode();

  private:
    // Lowers the shield: the flag, the tally, the effect; then the explosion.
    void EndShield();
};

}  // namespace legion
