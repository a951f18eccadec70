// AnimationContol: a unit's animation driver: stand/walk, the basic-attack loop, swings, clip events, stun,
// freeze, death.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace legion {

class HeroAbillity;
class HeroBuffAbillity;
class HeroStateControl;
class HeroSkill;
class HeroSynergy;
class HeroAttack;
class AnimRider;

// The unit's animation set; chooses the idle flag set in the animator.
enum AnimationType : int {
    ANIMTYPE_IDLE = 0,
    ANIMTYPE_AXE = 1,
    ANIMTYPE_SPEAR = 2,
    ANIMTYPE_SHIELD = 3,
    ANIMTYPE_SHORD = 4,
    ANIMTYPE_BOW = 5,
    ANIMTYPE_NORMAL = 6,
    ANIMTYPE_STAFF = 7,
    ANIMTYPE_STAFF2 = 8,
    ANIMTYPE_BATTLEWEAPON = 9,
    ANIMTYPE_GOLEM = 10,
    ANIMTYPE_FLY = 11,
    ANIMTYPE_DIE = 12,
    ANIMTYPE_THROW = 13,
};

// The argument of every clip event; handlers act only on ANIMACT_ATTACK_FINISH.
enum AnimationAction : int { ANIMACT_ATTACK_FINISH = 0 };

// The unit idle flag of a set ("" for ANIMTYPE_BATTLEWEAPON) and the rider's ("" where a rider has none).
std::string_view UnitIdleFlag(AnimationType type);
std::string_view RiderIdleFlag(AnimationType type);
// Their animator parameter ids (the default id where there is no flag).
engine::AnimatorParamId UnitIdleFlagId(AnimationType type);
engine::AnimatorParamId RiderIdleFlagId(AnimationType type);

// Lives on the unit body beside its Animator, so the attack clips' events (Hit, Shoot, FootR, FootL)
// reach it. The combat step drives it (AttackStart, WalkToTarget, WaitForNext, StopAttack); crowd
// control and death switch Stun, Frozen, Die and SetRevive; skills play SkillAnim. Every routine runs
// on game time; StopAttack and a walk order stop all of them.
class AnimationContol : public engine::Behaviour, public engine::IAnimationEvents {
  public:
    AnimationContol() = default;
    // Out of line: copying the links needs the complete linked types.
    AnimationContol(const AnimationContol& o);

    AnimationType animationType = ANIMTYPE_IDLE;     // template value
    AnimationType animationTypeFix = ANIMTYPE_IDLE;  // template value: the set after the opening revive
    engine::Ref<engine::Animator> anim;
    engine::Ref<HeroAbillity> heroAbillity;
    engine::Ref<HeroBuffAbillity> heroBuffAbillity;
    engine::Ref<HeroStateControl> stateControl;
    engine::Ref<HeroSkill> heroSkill;
    engine::Ref<HeroSynergy> heroSynergy;
    const engine::Prefab* dieEffect = nullptr;           // template value
    std::map<std::string, float, std::less<>> animTime;  // clip length per attack trigger
    const engine::Prefab* genEffect = nullptr;           // template value: attached at initialisation
    float lastAttackTime = 0;
    std::vector<std::string> attackAnimList;      // template value: attack triggers
    std::vector<std::string> attackAnimNameList;  // template value: their clip names
    float animSpeed = 1;
    float animRemainSpeed = 0;
    float ranAttackSpeed = 0;
    engine::Ref<engine::Animator> riderAnim;  // template value: takes attack, skill and death triggers
    engine::Ref<engine::GameObject> hitTarget;
    engine::AudioClipPtr attackHitSound;  // template value
    engine::Ref<HeroAttack> heroAttack;
    bool isFlyingNoneAnim = false;  // template value: walking leaves "AttackF2" unchanged
    bool isAttacking = false;
    engine::Ref<AnimRider> animRider;  // template value

    // Initialisation when the object first becomes active.
    void Start() override;
    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;

    // The battle start: the first swing is measured from now.
    void StartGame();
    virtual void AttackStart();
    virtual void StopAttack();
    virtual void WalkToTarget(float speed);
    virtual void WaitForNext();
    // true: stand; false: walk.
    virtual void Idle(bool flag);
    // One swing: a random attack trigger with its clip fitted to the rolled interval.
    virtual void HitStart();
    virtual void Die();
    void SkillAnim(const std::string& skillName, float skillTime);
    void StopAttackAnim();
    void Stun(bool flag);
    void Frozen(bool flag);
    void SetRevive();
    void ReviveStart();

    // Clip events.
    void Hit(int action);
    void Shoot(int action);
    void FootR(int action) { (void)action; }
    void FootL(int action) { (void)action; }

  protected:
    void Init();
    virtual engine::Routine ReviveStartCo();
    // The basic-attack loop.
    virtual engine::Routine Attack();
    // Lands a melee hit on the current target.
    void HitFinish();
    // Fires the launcher at the current target by its layer (unit or castle block).
    void ShootAtTarget();
    // The animator that takes attack, skill and death triggers.
    engine::Animator* AttackAnimator() const;
    // A uniform roll in [0.8, 1.2] x the current attack interval.
    float RollInterval() const;
};

}  // namespace legion
