// HeroStateControl: the combat brain of one unit body: battle start, the physics step, damage, healing,
// shields, death, crowd control.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "game/battle/BattleTypes.h"

namespace legion {

struct AttackInfo;
class AnimationContol;
class CastleObj;
class GridSlot;
class HeroAbillity;
class HeroBuffAbillity;
class HeroItem;
class HeroMoveControl;
class HeroSkill;
class HeroSynergy;
class OverlayHP;

enum class HeroState : int { HERO_STATE_IDLE = 0, HERO_STATE_MOVE = 1, HERO_STATE_ATTACK = 2 };

// Other code acts on a unit only through these operations and reads the public fields. Template
// values come from the unit table (findFirst, isBig, heroOffset, isDetectFar, dieEffect, dieSound,
// heroRider, heroRiderDiff). Every time is the game clock, except the carrying motions (real time).
class HeroStateControl : public engine::Behaviour {
  public:
    HeroStateControl() = default;
    // Out of line: copying the links needs the complete sibling types.
    HeroStateControl(const HeroStateControl& o);
    ~HeroStateControl() override;

    HeroState curState = HeroState::HERO_STATE_IDLE;  // declared, not used
    engine::Ref<engine::GameObject> target;           // current opposing body or castle block
    engine::Ref<HeroSynergy> heroSynergy;
    engine::Ref<HeroAbillity> heroAbillity;
    engine::Ref<HeroBuffAbillity> heroBuffAbillity;
    engine::Ref<AnimationContol> animationContol;
    engine::Ref<HeroSkill> heroSkill;
    engine::Ref<HeroItem> heroItem;
    engine::Ref<CastleObj> castleObj;  // looked up at battle start
    FINDFIRST findFirst = FINDFIRST::GROUND;
    engine::Ref<engine::Transform> trans;
    float castleDamage = 1;  // castle hit points one basic hit on a castle block takes
    bool isInit = false;
    engine::Vec3 oriScale{1, 1, 1};
    bool isBig = false;  // ignores stun, freeze, carrying and lifting
    const engine::Prefab* dieEffect = nullptr;
    engine::AudioClipPtr dieSound;
    engine::Ref<OverlayHP> overLay;
    bool isSpawn = false;  // summoned during a battle
    float startGameTime = 0;
    engine::Vec3 heroOffset{};  // display offset (a flyer's height)
    engine::Vec3 heroRiderOffeset{};
    engine::Ref<engine::GameObject> heroRider;
    engine::Vec3 heroRiderDiff{};
    engine::Vec3 heroOffsetLast{};
    engine::Vec3 heroOffsetLastRider{};
    bool isDetectFar = false;  // seeks the farthest unit first
    bool isPlayer = false;
    engine::Ref<HeroMoveControl> heroMoveControl;
    bool isMoving = false;  // walking or carried to heroMoveControl.curGridSlot
    bool isPrev = false;    // belongs to the drag preview
    bool isTransporting = false;
    float transportSpeed = 0;
    float curTransTime = 0;
    engine::Vec3 oldTranspos{};
    engine::Vec3 startPos{};
    bool isDying = false;
    int hitCount = 0;
    float stunLastTime = 0;
    float hpGenLastTime = 0;
    bool isStun = false;
    float frozenLastTime = 0;
    bool isFrozen = false;
    float dieStartTime = 0;
    float revStartTime = 0;

    // ---- Set-up and battle start -------------------------------------------------------------
    // Set-up once, when the body first becomes active.
    void Start() override { StartInit(); }
    // The same set-up for bodies summoned during a battle (before their first activation).
    void StartInit();
    // Arms the body for a battle, in fixed order: items, castle effect, stats, bar, opening shield,
    // buffs, skill, alive, flyer's ground place, offsets, first move, clocks, synergy, animation.
    void GameStart();
    // HeroSkill::ActiveBuff once every body has run GameStart.
    void InitBuff();

    // ---- The physics step and its parts -----------------------------------------------------
    void FixedUpdate() override;
    // One cell toward the target (or the far end), or a new search when blocked.
    void MoveToTarget();
    // Turns toward the target by at most 5 x step radians.
    void RotateToTarget();
    void AttackTarget();
    // Regeneration and the display offsets at the step's game time `now`.
    void HpGen(float now);
    void RevivePos(float now);
    // Carries the body to a cell in one jump on real time; the cell's ground place moves at once.
    void Transport(GridSlot* targetGrid, float jump, float time, engine::Ease ease);
    // Lifts the body to posY above a cell on real time; no place changes.
    void AirInPosition(GridSlot* targetGrid, float time, engine::Ease ease, float posY);
    // The target search of this body (the farthest unit first when isDetectFar).
    engine::GameObject* Search() const;
    // Whether a target lies within GetRange() + 0.1 on the ground plane.
    bool InRange(const engine::GameObject* tgt) const;

    // ---- Damage, healing, shields, death -------------------------------------------------------
    // A basic hit; the record is changed in place (it ends holding the amounts this unit took).
    void GetDamage(AttackInfo& info);
    // Skill damage with plain numbers; srcUnit is the attacker's body or none. Nothing on a dying unit.
    void GetDamage(engine::GameObject* srcUnit, float dmg, float panet, float panetReg, float criticalFactor,
                   float magicDmg, float constDmg);
    // True damage, unreduced. Nothing on a dying unit.
    void GetDamageConst(float dmg);
    void Heal(float heal);
    // Raises the shield to the larger of the two, or lowers it by a negative value (not below 0).
    void Shield(float shield);
    // Shield(shield) now and Shield(-shield) after time + the shield-time bonus.
    void ShieldTime(float shield, float time);
    // Empties the shield and cancels the running shield timers.
    void BreakShield();
    bool Dodge();
    void OnHit(AttackInfo& info);
    void ReduceDamage(AttackInfo& info);
    void Blood(float dmg);
    // Starts the death routine (3 s, then revival or destruction).
    void Die();
    void SetRevive();

    // The armour multiplier: 100 / (100 + x) for x > 0, else 2 - 100 / (100 - x).
    static float ArmorMultiplier(float x);

    // ---- Crowd control -------------------------------------------------------------------------
    void Stun(float time);
    void Frozen(float time);
    // A stun without effect, reduction or big-unit test; targetPos is not used.
    void Knockback(float time, GridSlot* targetPos);
    // Holds the unit for `time` seconds.
    void Stay(float time);
    void StartSlowArrow(float slowPercent, float time);
    void StopSlowArrow(float slowPercent);
    // A timed slow that adds up with others. It runs on this body, so it ends and restores its
    // amount whatever happens to the object that asked for it.
    void ActiveSlow(float slowPercent, float time);
    void StartHealBanArrow(float slowPercent, float dot, float time, float panet, float panetReg);
    void ResetHealBan();
    void HealBan1(float healban, float time);
    void ResetHealBan1();

  private:
    void StartRamp(float now);
    void PlaceRider();
    void PlaceOnCell(GridSlot* cell, float now);
    void TakeFromPool(float total);
    void UpdateBar();
    void ShowNumber(float value, bool critical, bool magic, bool scale);
    void CreditMeter(engine::GameObject* attacker, float amount);
    void KillCredit(HeroStateControl* attacker);
    GridSlot* Cell() const;
    // Whether a target is a dying body. Its combat state is kept with the object it was found on:
    // components are only appended and dead ones never return, so a living first state stays first.
    bool TargetDying(const engine::GameObject* tgt);

    engine::Routine DieRoutine();
    engine::Routine ShieldRoutine(float shield, float time);
    engine::Routine StayRoutine(float time);
    engine::Routine ActiveSlowArrow(float slowPercent, float time);
    engine::Routine ActiveSlowRoutine(float slowPercent, float time);
    engine::Routine ActiveHealBanArrow(float percent, float time);
    engine::Routine StartHealBan(float healban, float time);

    // The inputs of the last turn and the local rotation it set: the same inputs give the same turn, so
    // a body that already faces a still aim skips it (bit for bit what the turn would set). The two
    // headings are kept with the world rotation and the aim they were measured from (the facing only
    // when it was measured), and the heading set with the local rotation it gave.
    struct TurnMemo {
        bool valid = false;
        bool curKnown = false;
        engine::Quat world{}, parent{}, local{};
        engine::Vec3 want{};
        float maxTurn = 0;
        float cur = 0, goal = 0, heading = 0;
    };
    TurnMemo turnMemo_;
    const engine::GameObject* targetStateOf_ = nullptr;
    engine::Ref<HeroStateControl> targetState_;
    std::vector<engine::RoutineHandle> shieldTimers_;
    std::vector<engine::RoutineHandle> slowArrowTimers_;
};

}  // namespace legion
