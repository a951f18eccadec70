// HeroBuffAbillity: a unit's running buffs and debuffs, its stat modifiers, and the stun, freeze and revive
// effects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace legion {

// Buffs (value record `buff` of HeroBuffAbillity), in declaration order.
struct BUFFLIST {
    float isShamanBuff = 0;  // damage and ability-power bonus of a shaman's timed buff, 0 when none
    bool isOgerMageBuff = false;
    float isOgerBuff = 0;  // damage bonus of an ogre shaman's timed buff, 0 when none
    int incDamageStack = 0;
    bool isDKShield = false;
    bool isUndeadShield = false;
    bool isGolemShield = false;
    bool isRevive = false;      // the death routine revives instead of destroying
    bool isRevived = false;     // the unit has been revived
    float isReviveBuffdmg = 0;  // added to addDamage and addAp at revival
    bool isDarkElfShield = false;
    bool isUndeadSlayer = false;
};

// Debuffs (value record `debuff`), in declaration order. Heal-ban values are negative fractions
// (healing x (1 + the strongest)).
struct DEBUFFLIST {
    bool isSlowArrow = false;
    float slowDebuff = 0;     // negative fraction: move speed x (1 + slowDebuff) while isSlowArrow
    bool isHealBan = false;   // slot 0: skill arrows
    bool isHealBan1 = false;  // slot 1: the on-hit ban of the attacker's stats
    bool isHealBan2 = false;  // slot 2: nothing sets it
    float healbanPer = 0;
    float healbanPer1 = 0;
    float healbanPer2 = 0;
    float healbanStartTime = 0;
    float healbanStartTime1 = 0;
    float healbanStartTime2 = 0;
    bool isHold = false;  // cannot move
    int isDarkElfDebuff = 0;
    float slowMove = 0;  // additive move-speed change of timed slows; negative while slowed
};

// Modifiers stay neutral (0 / false) until skills, synergies and castle effects write them; Init clears
// them at each battle start. Effect templates are content.
class HeroBuffAbillity : public engine::Behaviour {
  public:
    BUFFLIST buff;
    DEBUFFLIST debuff;
    float attackSpeed = 0;  // a fraction added to 1 in the attack-interval divisor
    float mulDamage = 0;    // percent points
    float mulMagic = 0;     // percent points; read by no stat getter
    float magicDmg = 0;
    float fixMagicDmg = 0;
    const engine::Prefab* reviveEffect = nullptr;
    const engine::Prefab* stunEffect = nullptr;
    bool stunEffectPosCustom = false;
    engine::Vec3 stunEffectPos{};
    const engine::Prefab* frozenEffect = nullptr;
    float moveSpeed = 0;
    float baseDmg = 0;  // scaled by the grade attack factor
    float baseAbil = 0;
    float addDamage = 0;
    float addAp = 0;
    engine::Ref<engine::GameObject> stunObjectInstance;    // the last stun effect made
    engine::Ref<engine::GameObject> frozenObjectInstance;  // made once and reused

    // Per-battle reset: every buff and debuff member except buff.isReviveBuffdmg and debuff.slowMove,
    // and the modifiers except addDamage and addAp, go back to 0 / false.
    void Init();
    // true: a new stun effect under the body (at stunEffectPos when custom, else (0, 2, 0)); false:
    // hides the last one. Several stuns leave several hidden instances; only the last is switched.
    void ActiveStunEffect(bool active);
    // The freeze effect under the body, made on first use and shown or hidden.
    void ActiveFrozenEffect(bool active);
    // With a revive effect: an instance under the body for 3 s and the revive damage bonus on
    // addDamage and addAp. Without one nothing happens, the bonus included.
    void ActiveReviveEffect();
};

}  // namespace legion
