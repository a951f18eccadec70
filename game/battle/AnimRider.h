// AnimRider: on the rider model of a mounted unit, relays the rider clips' events to the unit's driver and
// skill.
#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/AnimationContol.h"

namespace legion {

class AnimRider : public engine::Behaviour, public engine::IAnimationEvents {
  public:
    AnimationType animationType = ANIMTYPE_IDLE;  // template value
    engine::Ref<engine::Animator> anim;           // template value: the rider model's animator
    engine::Ref<AnimationContol> animControl;     // template value: the unit's driver

    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;

    // Forward ANIMACT_ATTACK_FINISH to the driver's Hit and Shoot.
    void Hit(int action);
    void Shoot(int action);
    // The skill's impact (HeroSkill::SkillHit of the unit).
    void RiderSkillHit();
    void Die() {}
    void FootR(int action) { (void)action; }
    void FootL(int action) { (void)action; }
    // Sets the rider idle flag of animationType to `flag`.
    void Idle(bool flag);
};

}  // namespace legion
