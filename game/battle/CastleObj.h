// CastleObj: the per-unit castle race effect, base of the four race components; holds the stat modifiers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"

namespace legion {

struct AttackInfo;
class CastleSkills;

// Every modifier is 0 until a race subclass sets it in its Init. The stat model adds these terms only
// while a component is attached (HeroAbillity::castleObj set). A body carries at most one.
class CastleObj : public engine::Behaviour {
  public:
    bool isPlayer = false;  // the unit's side: selects the player's or the opponent's tree
    engine::Ref<HeroAbillity> heroAbillity;
    engine::Ref<HeroStateControl> heroStateControl;
    engine::Ref<HeroMoveControl> heroMoveControl;

    float addRegist = 0;
    float addDefence = 0;
    float attackSpeed = 0;          // percent
    float addShield = 0;            // opening shield, percent of max hit points
    float onHitAddAttackSpeed = 0;  // not read
    float reduceDmgAtShield = 0;
    float addtionalFixDamage = 0;
    float hitStunPer = 0;
    float potionPenet = 0;
    float reduceCCStunShield = 0;
    float addHP = 0;
    float startAP = 0;
    float startCD = 0;
    float potionCritical = 0;  // not read
    float reduceImmune = 0;    // above 0: replaces the damage reduction percent
    float abilBunus = 0;       // the Human potion's multiplier
    float addDamage = 0;
    float addHeal = 0;
    float startRG = 0;
    float dmgMul = 0;
    float elfDotFast = 0;  // not read
    float elfDotCC = 0;    // not read
    float elfDotSlow = 0;  // added to the move speed; below 0 counts as slowed
    float hitStopPer = 0;
    float threeHit = 0;
    float adToAp = 0;
    float hPGen = 0;
    float dodge = 0;
    float reduceDmg = 0;
    float addAP = 0;
    float addCooldown = 0;
    float startBlood = 0;
    float startCritical = 0;
    float addMove = 0;
    float lowHPDamageSelf = 0;
    float lowHPAddDamage = 0;
    float startCriticalDmg = 0;
    float reduceArmor = 0;  // not read
    float healbanOnAtk = 0;
    float startPenetAll = 0;
    float buffAfterKill = 0;      // not read
    float buffLowHP = 0;          // not read
    float buffDamageOnstart = 0;  // not read
    float startPenetAP = 0;
    float shieldInc = 0;
    float aoeDamageWhenDie = 0;  // the Undead death blast
    float shieldWhenLowHP = 0;   // the Undead kill shield
    float hpPerDamage = 0;       // the Undead hit bonus
    float addRange = 0;
    float reduceReg = 0;  // not read
    float shieldReg = 0;
    float spawnHP = 0;

    // Links the unit's components, attaches itself to the stat block, zeroes every modifier, stops
    // the routines of an earlier start and takes the unit's side. Race subclasses call it first, then
    // set their modifiers. Runs once per battle, before the unit's stats are computed.
    virtual void Init();
    // On the damaged unit after damage has been taken.
    virtual void TakeDamage() {}
    // On the killer; grid is the cell of the unit killed.
    virtual void AfterKill(GridSlot* grid) { (void)grid; }
    // On the dying unit when its death delay ended without a revival; grid is its cell.
    virtual void AfterDie(GridSlot* grid) { (void)grid; }
    // The attacker's hook during a basic hit's on-hit effects, with the victim's cell; it may raise
    // info.magicDamage.
    virtual void AfterHit(GridSlot* grid, AttackInfo& info) {
        (void)grid;
        (void)info;
    }

    // A copy of an effect template under `parent` at local position 0 with `scale`, removed after
    // `life` game seconds; with shrink, it shrinks to scale 0 over the last second. Nothing without
    // a template or parent.
    static engine::GameObject* ShowEffect(const engine::Prefab* fx, engine::Transform* parent,
                                          engine::Vec3 scale, float life, bool shrink);

  protected:
    // Node n's value of `skills`' tree for this unit's side; 0 without the race object.
    float Value(const CastleSkills* skills, int node) const;
    float MaxHP() const { return heroAbillity ? heroAbillity->maxHP : 0.0f; }

  private:
    void ResetModifiers();
};

}  // namespace legion
