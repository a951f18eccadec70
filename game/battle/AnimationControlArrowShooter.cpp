// AnimationControlArrowShooter: the siege loop, its recoil tweens and the crew animators.
#include "game/battle/AnimationControlArrowShooter.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

namespace legion {

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

// Runs a siege engine as a self-timed firing loop: each cycle of Attack fires one projectile,
// kicks the arm and body back, then eases them forward until the next shot. Movement orders go to
// the base class, while standing and walking poses reach only the crew animators. Start has to run
// first because it collects those animators. lastAttackTime carries the shot timing over when the
// loop is stopped and started again.
void AnimationControlArrowShooter::Start() {
    Init();
    subCharAnim.clear();
    for (auto& obj : subCharObj) {
        if (obj) subCharAnim.push_back(obj->GetComponent<engine::Animator>());
    }
}

void AnimationControlArrowShooter::AttackStart() {
    Idle(true);
    AnimationContol::AttackStart();
}

void AnimationControlArrowShooter::StopAttack() {
    AnimationContol::StopAttack();
}

void AnimationControlArrowShooter::WalkToTarget(float speed) {
    AnimationContol::WalkToTarget(speed);
}

void AnimationControlArrowShooter::WaitForNext() {
    AnimationContol::WaitForNext();
}

void AnimationControlArrowShooter::Idle(bool flag) {
    // A walk order ends the firing loop along with this component's other routines; standing
    // leaves them running, so AttackStart can call this safely before the base class takes over.
    if (!flag) StopAllCoroutines();
    static const engine::AnimatorParamId walk = engine::Animator::ParamId("AttackF2");
    static const engine::AnimatorParamId shieldIdle = UnitIdleFlagId(ANIMTYPE_SHIELD);
    for (auto& a : subCharAnim) {
        // A crew object without an Animator leaves an empty entry in the list, which is skipped
        // here.
        if (!a) continue;
        a->SetFloat(walk, flag ? 0.0f : 1.0f);
        a->SetBool(shieldIdle, true);
    }
}

// Only poses the crew: the shot comes from the Attack loop, not from a swing and its clip event.
void AnimationControlArrowShooter::HitStart() {
    Idle(true);
}

void AnimationControlArrowShooter::ShootArrow() {
    ShootAtTarget();
}

engine::Routine AnimationControlArrowShooter::Attack() {
    ranAttackSpeed = RollInterval();
    // Only the unspent part of the interval is waited: with a roll of 1.2 and 0.5 seconds since
    // the last shot, the first shot comes after 0.7.
    float elapsed = engine::Time::time() - lastAttackTime;
    if (ranAttackSpeed > elapsed) co_await engine::Wait(ranAttackSpeed - elapsed);
    while (true) {
        lastAttackTime = engine::Time::time();
        ShootArrow();
        // Half a second of the interval goes to the recoil; the rest to the return (a return time of
        // zero or less ends at once).
        ranAttackSpeed = RollInterval() - 0.5f;
        Recoil();
        co_await engine::Wait(0.5f);
        Return(ranAttackSpeed);
        co_await engine::Wait(ranAttackSpeed);
    }
}

void AnimationControlArrowShooter::Recoil() {
    if (engine::GameObject* arm = shootArm.get()) {
        engine::Transform* t = arm->transform();
        // Ends the previous Return tween, which would otherwise keep driving the same transform
        // against the new one.
        Tweens::Kill(t);
        if (isOrcCart) {
            t->SetLocalPosition(Vec3{0, 1.58f, 0});
            // Lasts one second, but the loop calls Return after half of it, so the arm starts back
            // from wherever the tween has brought it.
            Tweens::LocalMoveZ(t, -1.0f, 1.0f)->SetEase(Ease::OutElastic);
        } else if (isCata) {
            t->SetLocalRotation(engine::Quat::identity());
            Tweens::LocalRotate(t, Vec3{-90, 0, 0}, 0.5f)->SetEase(Ease::OutElastic);
        }
    }
    if (engine::GameObject* body = shootBody.get()) {
        Tweens::Kill(body->transform());
        Tweens::LocalMoveZ(body->transform(), -0.2f, 0.5f)->SetEase(Ease::OutElastic);
    }
}

// Fills what is left of the interval: a roll of 1.2 gives 0.5 seconds of recoil and 0.7 here.
void AnimationControlArrowShooter::Return(float seconds) {
    if (engine::GameObject* arm = shootArm.get()) {
        engine::Transform* t = arm->transform();
        Tweens::Kill(t);
        if (isOrcCart) {
            Tweens::LocalMoveZ(t, 0.5f, seconds)->SetEase(Ease::InOutExpo);
        } else if (isCata) {
            Tweens::LocalRotate(t, Vec3{}, seconds)->SetEase(Ease::InOutExpo);
        }
    }
    if (engine::GameObject* body = shootBody.get()) {
        Tweens::Kill(body->transform());
        Tweens::LocalMoveZ(body->transform(), 0.2f, seconds)->SetEase(Ease::InOutExpo);
    }
}

}  // namespace legion
