// AnimationContol: attack loop, swings, clip events and the animation switches of a unit.
#include "game/battle/AnimationContol.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/AnimRider.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CasleBlock.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/HitPath.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/AudioManager.h"

namespace legion {

AnimationContol::AnimationContol(const AnimationContol& o) = default;

using engine::GameObject;
using engine::Routine;
using engine::Vec3;

namespace {

// Idle(false), SkillAnim and StopAttackAnim clear just these names. Swings draw theirs from
// attackAnimList, so a trigger with another name there must be added here to be cleared too.
constexpr std::string_view kAttackTriggers[] = {"Attack1", "Attack2", "Attack3"};
// Swing clips play in at most this many seconds; longer intervals stand idle after the swing.
constexpr float kLongestSwing = 1.5f;

// Parameter ids of the names the combat step sets every step.
struct ParamIds {
    engine::AnimatorParamId attackF1 = engine::Animator::ParamId("AttackF1");
    engine::AnimatorParamId attackF2 = engine::Animator::ParamId("AttackF2");
    engine::AnimatorParamId attackF3 = engine::Animator::ParamId("AttackF3");
    engine::AnimatorParamId stun = engine::Animator::ParamId("Stun");
    // By AnimationType; the default id where a set has no flag.
    engine::AnimatorParamId unitIdle[ANIMTYPE_THROW + 1];
    engine::AnimatorParamId riderIdle[ANIMTYPE_THROW + 1];
    ParamIds() {
        // The tables are indexed by the enum value, so ANIMTYPE_THROW has to remain the highest
        // one.
        for (int t = 0; t <= ANIMTYPE_THROW; ++t) {
            auto type = static_cast<AnimationType>(t);
            if (!UnitIdleFlag(type).empty()) unitIdle[t] = engine::Animator::ParamId(UnitIdleFlag(type));
            if (!RiderIdleFlag(type).empty()) riderIdle[t] = engine::Animator::ParamId(RiderIdleFlag(type));
        }
    }
};

const ParamIds& Ids() {
    static const ParamIds ids;
    return ids;
}

engine::AnimatorParamId FlagOf(const engine::AnimatorParamId (&table)[ANIMTYPE_THROW + 1],
                               AnimationType type) {
    // A type outside the table gives the default id instead of a read past its end.
    return type >= 0 && type <= ANIMTYPE_THROW ? table[type] : engine::AnimatorParamId{};
}

}  // namespace

engine::AnimatorParamId UnitIdleFlagId(AnimationType type) {
    return FlagOf(Ids().unitIdle, type);
}

engine::AnimatorParamId RiderIdleFlagId(AnimationType type) {
    return FlagOf(Ids().riderIdle, type);
}

std::string_view UnitIdleFlag(AnimationType type) {
    switch (type) {
        case ANIMTYPE_IDLE:
            return "Idle";
        case ANIMTYPE_AXE:
            return "Axe_Idle";
        case ANIMTYPE_SPEAR:
            return "Spear_Idle";
        case ANIMTYPE_SHIELD:
            return "Shield_Idle";
        case ANIMTYPE_SHORD:
            return "Sword_Idle";
        case ANIMTYPE_BOW:
            return "Bow_Idle";
        case ANIMTYPE_NORMAL:
            return "Normal_Idle";
        case ANIMTYPE_STAFF:
            return "Staff_Idle";
        case ANIMTYPE_STAFF2:
            return "Armed_Idle";
        case ANIMTYPE_BATTLEWEAPON:
            return "";
        case ANIMTYPE_GOLEM:
            return "Golem_Idle";
        case ANIMTYPE_FLY:
            return "Fly_Idle";
        case ANIMTYPE_DIE:
            return "DieAndRevive";
        case ANIMTYPE_THROW:
            return "Throw_Idle";
    }
    return "";
}

std::string_view RiderIdleFlag(AnimationType type) {
    // These two have a unit flag but no rider flag; the other types use the same name on both
    // animators.
    if (type == ANIMTYPE_DIE || type == ANIMTYPE_THROW) return "";
    return UnitIdleFlag(type);
}

// ---- Initialisation -----------------------------------------------------------------------------

void AnimationContol::Start() {
    Init();
}

// Any of these components may be absent, so later code tests each pointer before use. The animator
// must be fetched before Idle(true), which sets flags on it.
void AnimationContol::Init() {
    stateControl = GetComponent<HeroStateControl>();
    anim = GetComponent<engine::Animator>();
    heroAbillity = GetComponent<HeroAbillity>();
    heroBuffAbillity = GetComponent<HeroBuffAbillity>();
    heroAttack = GetComponent<HeroAttack>();
    heroSkill = GetComponent<HeroSkill>();
    heroSynergy = GetComponent<HeroSynergy>();
    animTime.clear();

    Idle(true);

    if (const engine::AnimatorController* ctrl = anim ? anim->runtimeAnimatorController() : nullptr) {
        // The two lists are parallel: clip name i gives the length for trigger i. Entries beyond
        // the shorter list are ignored, and HitStart uses 1 second for a trigger without a length.
        for (size_t i = 0; i < attackAnimNameList.size() && i < attackAnimList.size(); ++i) {
            for (const auto& clip : ctrl->animationClips) {
                if (clip.name == attackAnimNameList[i]) animTime[attackAnimList[i]] = clip.length;
            }
        }
    }

    if (genEffect) {
        if (GameObject* eff = engine::Instantiate(*genEffect, transform())) {
            eff->transform()->SetLocalPosition(Vec3{});
        }
    }

    // Idle(true) above has already set this type's DieAndRevive flag; the coroutine later moves
    // the unit on to its lasting type.
    if (animationType == ANIMTYPE_DIE) StartCoroutine(ReviveStartCo());
}

Routine AnimationContol::ReviveStartCo() {
    co_await engine::Wait(1.5f);
    ReviveStart();
}

void AnimationContol::ReviveStart() {
    if (anim) anim->SetTrigger("ReviveStart");
    // From here on Idle sets the flag of animationTypeFix instead of DieAndRevive.
    animationType = animationTypeFix;
}

void AnimationContol::StartGame() {
    // Makes the first swing wait out an interval counted from the start of the game.
    lastAttackTime = engine::Time::time();
}

// ---- Attack loop --------------------------------------------------------------------------------

void AnimationContol::AttackStart() {
    // Keeps a second loop from running beside the first, which would double the swings. StopAttack
    // clears the flag.
    if (isAttacking) return;
    isAttacking = true;
    StartCoroutine(Attack());
}

void AnimationContol::StopAttack() {
    isAttacking = false;
    // Ends every coroutine of this component, not just the attack loop.
    StopAllCoroutines();
}

float AnimationContol::RollInterval() const {
    float interval = heroAbillity ? heroAbillity->GetAttackSpeed() : 1.0f;
    // The attack speed is an interval in seconds, so a larger value means slower attacks. A value
    // of 2 gives 1.6 to 2.4, which keeps units from swinging in step.
    return engine::Random::Range(0.8f * interval, 1.2f * interval);
}

Routine AnimationContol::Attack() {
    ranAttackSpeed = RollInterval();
    float elapsed = engine::Time::time() - lastAttackTime;
    // Only the rest of the interval is waited: 2 seconds rolled and 0.5 passed since the last
    // swing leave 1.5. Stopping and restarting the loop therefore gains no extra swings.
    if (ranAttackSpeed > elapsed) {
        Idle(true);
        co_await engine::Wait(ranAttackSpeed - elapsed);
    }
    // Has no exit of its own; StopAllCoroutines ends it.
    while (true) {
        // No swing while stunned, nor while a skill casts: a swing's trigger would cut the skill clip
        // before its hit events.
        if (!(stateControl && stateControl->isStun) && !(heroSkill && heroSkill->isSkilling)) {
            lastAttackTime = engine::Time::time();
            HitStart();
            if (heroSkill) heroSkill->AfterAttack();
        }
        // The interval HitStart has just rolled (the previous one when no swing was made).
        co_await engine::Wait(ranAttackSpeed);
    }
}

void AnimationContol::HitStart() {
    Idle(true);
    // Remembered so that Hit and HitFinish can tell whether the unit has turned to another target
    // during the swing.
    hitTarget = stateControl ? stateControl->target.get() : nullptr;
    if (!anim) return;
    // Rolled before the trigger check, so the loop keeps its pace even when there is nothing to
    // play.
    ranAttackSpeed = RollInterval();
    if (attackAnimList.empty()) {
        engine::Debug::LogWarning("AnimationContol on {}: no attack triggers", name());
        return;
    }
    int k = engine::Random::Range(0, static_cast<int>(attackAnimList.size()));
    const std::string& trigger = attackAnimList[static_cast<size_t>(k)];
    engine::Animator* a = AttackAnimator();
    a->SetTrigger(trigger);
    auto it = animTime.find(trigger);
    animSpeed = it != animTime.end() ? it->second : 1.0f;
    // The clip plays in min(interval, 1.5) seconds.
    if (ranAttackSpeed > kLongestSwing) {
        // AttackF1 scales the clip's speed. A 0.9 second clip with an interval of 2 gets 0.9 / 1.5
        // = 0.6, which leaves 0.5 seconds of standing.
        a->SetFloat(Ids().attackF1, animSpeed / kLongestSwing);
        animRemainSpeed = ranAttackSpeed - kLongestSwing;
    } else {
        // The swing fills the whole interval: the same clip with an interval of 1 gets 0.9 and
        // ends as the next swing is due.
        a->SetFloat(Ids().attackF1, animSpeed / ranAttackSpeed);
        animRemainSpeed = 0;
    }
}

engine::Animator* AnimationContol::AttackAnimator() const {
    // On a mounted unit the rider plays swings, skills and death, while the standing flags,
    // AttackF2 and stun go to the unit's own animator.
    return riderAnim ? riderAnim.get() : anim.get();
}

// ---- Clip events --------------------------------------------------------------------------------

bool AnimationContol::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName == "Hit") {
        Hit(intParameter);
    } else if (functionName == "Shoot") {
        Shoot(intParameter);
    } else if (functionName == "FootR") {
        FootR(intParameter);
    } else if (functionName == "FootL") {
        FootL(intParameter);
    } else if (functionName == "SkillHit" && heroSkill &&
               !dynamic_cast<engine::IAnimationEvents*>(heroSkill.get())) {
        // The skill clip's hit frame, for a skill that does not take clip events itself.
        heroSkill->SkillHit();
    } else {
        return false;
    }
    return true;
}

void AnimationContol::Hit(int action) {
    GameObject* target = stateControl ? stateControl->target.get() : nullptr;
    // A swing whose target changed since it started lands nothing.
    if (!target || action != ANIMACT_ATTACK_FINISH || target != hitTarget.get()) return;
    // Without a HeroAttack the unit strikes directly; with one, the hit frame releases a shot.
    if (!heroAttack) {
        HitFinish();
        return;
    }
    ShootAtTarget();
}

void AnimationContol::Shoot(int action) {
    // Unlike Hit, this does not compare with hitTarget: the shot goes to whatever the target is at
    // the release frame.
    if (!heroAttack || !stateControl || !stateControl->target || action != ANIMACT_ATTACK_FINISH) return;
    ShootAtTarget();
}

void AnimationContol::ShootAtTarget() {
    GameObject* target = stateControl ? stateControl->target.get() : nullptr;
    if (!target || !heroAttack || !heroAbillity) return;
    // Damage is read at release, so changes since the swing began count.
    float dmg = heroAbillity->GetDamage();
    float fix = heroAbillity->GetFixMagicDamage();
    // The target's layer decides which component is fetched and so which ShootArrow overload is
    // called; other layers get no shot.
    if (IsCastleLayer(target->layer)) {
        heroAttack->ShootArrow(dmg, fix, target->GetComponent<CasleBlock>());
    } else if (IsUnitLayer(target->layer)) {
        heroAttack->ShootArrow(dmg, fix, target->GetComponent<HeroStateControl>(), false);
    }
}

void AnimationContol::HitFinish() {
    GameObject* target = stateControl ? stateControl->target.get() : nullptr;
    // The check is repeated here so that it also holds for a call that does not come through Hit.
    if (!target || target != hitTarget.get() || !heroAbillity) return;
    // Played before the target's state is examined, so a blow on a dying unit still sounds.
    AudioManager::PlaySound(attackHitSound, Vec3{}, 0);

    // The record (with its critical roll) is made before the target is looked at; a melee hit on a
    // castle block keeps its damage physical.
    bool atUnit = IsUnitLayer(target->layer);
    float dmg = heroAbillity->GetDamage();
    float fix = heroAbillity->GetFixMagicDamage();
    AttackInfo info = heroAbillity->BasicAttackInfo(dmg, fix, target, atUnit);
    if (atUnit) {
        auto* victim = target->GetComponent<HeroStateControl>();
        // A unit already dying takes no further damage, though the record has been made by now.
        if (!victim || victim->isDying) return;
    } else if (!IsCastleLayer(target->layer)) {
        return;
    }
    // Must come before DeliverHit, so that what the skill adds to the record is part of this hit.
    if (heroSkill) heroSkill->AddtionalAttackInfo(info);
    DeliverHit(info);
}

// ---- Standing, walking and the other switches ---------------------------------------------------

void AnimationContol::WalkToTarget(float /*speed*/) {
    // Needed although Idle(false) also stops the coroutines: only StopAttack clears isAttacking,
    // and with that flag left set the next AttackStart would return without starting a loop.
    StopAttack();
    Idle(false);
}

void AnimationContol::WaitForNext() {
    Idle(true);
}

// The flag chooses between standing (true) and moving (false). The difference is carried by
// AttackF2, 0 or 1; the idle bools are set to true in both cases.
void AnimationContol::Idle(bool flag) {
    const ParamIds& ids = Ids();
    if (!flag) {
        StopAllCoroutines();
        if (engine::Animator* a = AttackAnimator()) {
            // An animator trigger stays set until a transition uses it, so a leftover one could
            // start a swing while the unit walks.
            for (std::string_view t : kAttackTriggers) a->ResetTrigger(t);
        }
        // Units marked isFlyingNoneAnim keep their present AttackF2 when they move.
        if (anim && !isFlyingNoneAnim) anim->SetFloat(ids.attackF2, 1);
    } else if (anim) {
        anim->SetFloat(ids.attackF2, 0);
    }
    if (animRider) animRider->Idle(true);
    if (anim) anim->SetBool(FlagOf(ids.unitIdle, animationType), true);
}

void AnimationContol::SkillAnim(const std::string& skillName, float /*skillTime*/) {
    engine::Animator* a = AttackAnimator();
    if (!a) return;
    // Clears a waiting swing first, so that it cannot cut into the skill's clip.
    for (std::string_view t : kAttackTriggers) a->ResetTrigger(t);
    a->SetTrigger(skillName);
}

void AnimationContol::StopAttackAnim() {
    engine::Animator* a = AttackAnimator();
    if (!a) return;
    for (std::string_view t : kAttackTriggers) a->ResetTrigger(t);
}

// The attack loop is not stopped here; it skips its swings while stateControl->isStun is set.
void AnimationContol::Stun(bool flag) {
    if (!anim) return;
    anim->SetFloat(Ids().attackF3, 1);
    anim->SetBool(Ids().stun, flag);
    if (!flag) {
        // Fired only on release, followed by Idle(true) to restore the standing values.
        anim->SetTrigger("StunTrigger");
        Idle(true);
    }
}

void AnimationContol::Frozen(bool flag) {
    if (!anim) return;
    if (flag) {
        // Speed 0 holds the animator at its current frame; speed 1 lets it go on from there.
        anim->speed = 0;
    } else {
        anim->speed = 1;
        Idle(true);
    }
}

void AnimationContol::Die() {
    // Comes first, so the loop cannot trigger another swing over the death clip.
    StopAttack();
    Idle(true);
    if (engine::Animator* a = AttackAnimator()) {
        a->SetBool(Ids().stun, false);
        a->SetTrigger("Die");
    }
    if (dieEffect) {
        // Placed in the world at the unit's position, not under its transform, so it does not go
        // away with the unit; it is removed after 3 seconds.
        GameObject* eff = engine::Instantiate(*dieEffect, transform()->position(), engine::Quat::identity());
        if (eff) {
            eff->transform()->SetLocalScale(Vec3{1, 1, 1});
            engine::Destroy(eff, 3.0f);
        }
    }
}

void AnimationContol::SetRevive() {
    if (anim) anim->SetTrigger("Revive");
    // AttackAnimator() would reach just one of a mounted unit's two animators, so each gets the
    // trigger directly.
    if (riderAnim) riderAnim->SetTrigger("Revive");
}

}  // namespace legion
