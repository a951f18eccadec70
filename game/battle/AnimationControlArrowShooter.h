// AnimationControlArrowShooter: the driver of siege engines, which fire from their own loop and recoil by
// tweens.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/AnimationContol.h"

namespace legion {

// No attack clips: the loop fires ShootArrow itself on a randomised interval (without the stun and
// changed-target tests of the unit loop) and throws the arm and rocks the body with tweens. Standing
// and walking work on the crew animators only.
class AnimationControlArrowShooter : public AnimationContol {
  public:
    bool isOrcCart = false;  // the cart variant
    bool isCata = false;     // the catapult variant
    engine::Ref<engine::GameObject> shootBody;
    engine::Ref<engine::GameObject> shootArm;
    std::vector<engine::Ref<engine::Animator>> subCharAnim;   // filled at initialisation
    std::vector<engine::Ref<engine::GameObject>> subCharObj;  // template value: the crew

    void Start() override;

    void AttackStart() override;
    void StopAttack() override;
    void WalkToTarget(float speed) override;
    void WaitForNext() override;
    void Idle(bool flag) override;
    void HitStart() override;
    // One projectile at the current target.
    void ShootArrow();

  protected:
    engine::Routine Attack() override;

  private:
    void Recoil();
    void Return(float seconds);
};

}  // namespace legion
