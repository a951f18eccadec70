// AttackInfo: one hit record (damage parts, penetrations, critical factor, attacker, target, skill).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroAbillity;

// Built per hit and owned by nobody: the code that builds it hands it by reference through the
// skill hooks and the damage intake, which change it in place. A projectile keeps its own copy.
struct AttackInfo {
    engine::Ref<HeroStateControl> srcUnit;    // the attacker, or none
    engine::Ref<engine::GameObject> tgtUnit;  // the target object (a unit body or a castle block)
    float damageMin = 0;
    float damageMax = 0;
    float aoeRange = 0;
    float panetReg = 0;  // flat resist penetration, percent points
    float panetArm = 0;  // flat armour penetration, percent points
    float critChance = 0;
    float critMultiplier = 0;
    float damage = 0;  // physical
    bool hit = true;   // live from construction
    // The critical multiplier; 1 (not critical) unless the builder sets it, so that a record built
    // without a roll is never multiplied down to nothing.
    float critical = 1;
    bool bossChain = false;
    bool origin = false;
    float magicDamage = 0;
    float fixMagicDamage = 0;  // taken without any reduction
    float addtionalSkillDmgPer = 0;
    bool isActiveSkill = false;               // the hit comes from a skill shot
    engine::Ref<HeroSkill> originHeroSkill;   // the attacker's skill: AfterHit runs after the hit
    engine::Ref<engine::Transform> startPos;  // where a projectile starts

    AttackInfo() = default;
    AttackInfo(float dmg, float fixMdmg, float penetArm, float penetReg, float criticalFactor)
        : panetReg(penetReg),
          panetArm(penetArm),
          damage(dmg),
          critical(criticalFactor),
          fixMagicDamage(fixMdmg) {}
    AttackInfo(float dmg, float penetArm, float penetReg, float criticalFactor)
        : panetReg(penetReg), panetArm(penetArm), damage(dmg), critical(criticalFactor) {}
    // Every field stays at its default; the builder fills what it needs.
    AttackInfo(HeroStateControl* sUnit, HeroStateControl* tUnit, bool useAOE) {
        (void)sUnit;
        (void)tUnit;
        (void)useAOE;
    }
    AttackInfo(HeroAbillity* ability, HeroStateControl* tUnit, bool useAOE) {
        (void)ability;
        (void)tUnit;
        (void)useAOE;
    }
};

}  // namespace legion
