// HeroSkillAssasinEnemy: the enemy stalker's skill: the assassin's leap at battle start and whenever idle.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillAssasinEnemy : public HeroSkill {
  public:
    bool isUsed = false;  // a leap has happened and waits for its re-arm

    // The far leap: next to the farthest enemy unit within 25.
    void StartMove() override;
    // The re-leap loop, every 1 s.
    void ActiveBuff() override;

    bool JumpToTarget(bool isfar);
    engine::Routine ActiveSkill(float time);
};

}  // namespace legion
