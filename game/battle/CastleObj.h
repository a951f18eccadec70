// CastleObj: the per-unit castle race effect, base of the four race components; holds the stat modifiers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"

struct AttackInfo;

// Every modifier is 0 until a race subclass sets it in its Init. The stat model adds these terms only
// while a component is attached (HeroAbillity::castleObj set).
class CastleObj : public engine::Behaviour {
  public:
    bool isPlayer = false;
    engine::Ref<HeroAbillity> heroAbillity;
    engine::Ref<HeroStateControl> heroStateControl;
    engine::Ref<HeroMoveControl> heroMoveControl;

    float addRegist = 0;
    float addDefence = 0;
    float attackSpeed = 0;  // percent
    float addHP = 0;
    float spawnHP = 0;
    float startAP = 0;
    float adToAp = 0;
    float addDamage = 0;
    float lowHPDamageSelf = 0;
    float dmgMul = 0;
    float addAP = 0;
    float addtionalFixDamage = 0;
    float startCD = 0;
    float addCooldown = 0;
    float startCritical = 0;
    float startCriticalDmg = 0;
    float dodge = 0;
    float startRG = 0;
    float shieldReg = 0;
    float addRange = 0;
    float elfDotSlow = 0;
    float addMove = 0;
    float potionPenet = 0;
    float startPenetAll = 0;
    float startPenetAP = 0;
    float startBlood = 0;
    float hPGen = 0;
    float reduceCCStunShield = 0;
    float addShield = 0;
    float shieldInc = 0;
    float addHeal = 0;
    float reduceImmune = 0;
    float reduceDmg = 0;
    float reduceDmgAtShield = 0;
    float threeHit = 0;
    float lowHPAddDamage = 0;
    float healbanOnAtk = 0;
    float hitStunPer = 0;
    float hitStopPer = 0;

    // Links the unit's components, attaches itself to the stat block, zeroes every modifier and
    // takes the unit's side. Race subclasses call it first, then set their modifiers.
    virtual void Init();
    virtual void TakeDamage() {}
    virtual void AfterKill(GridSlot* grid) { (void)grid; }
    virtual void AfterDie(GridSlot* grid) { (void)grid; }
    // The attacker's hook during a basic hit's on-hit effects, with the victim's cell.
    virtual void AfterHit(GridSlot* grid, AttackInfo& info) {
        (void)grid;
        (void)info;
    }

  private:
    void ResetModifiers();
};
