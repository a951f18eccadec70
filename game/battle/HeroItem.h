// HeroItem: a unit's three equipment slots and the equipment stat sums the stat model reads.
#pragma once

#include "engine/core/Component.h"

// The sums are 0 until the equipment code fills them from the equipped items; every field here is
// read by a stat getter or the damage intake. Slots hold item numbers, -1 when empty.
class HeroItem : public engine::Behaviour {
  public:
    float damage = 0;
    float maxHP = 0;
    float moveSpeed = 0;
    float attackRange = 0;
    float attackSpeed = 0;
    float critical = 0;
    float aPower = 0;
    float cool = 0;
    float armor = 0;
    float resist = 0;
    float dodge = 0;
    float blood = 0;
    float reduceCC = 0;
    float barrior = 0;
    float hpGen = 0;
    float penet = 0;
    float penetReg = 0;
    float dmgReduce = 0;
    float criDamage = 0;
    float aoeReduce = 0;
    float dmgMul = 0;
    float apMul = 0;
    float hpMul = 0;
    float penetAD = 0;
    float penetAP = 0;
    float healInc = 0;
    float barriorInc = 0;
    float incPhiDmg = 0;
    float incMagicDmg = 0;
    float LowHPIncADAP = 0;
    float LowHPIncAS = 0;
    float AD2AP = 0;
    float AP2AD = 0;
    float DecAM = 0;
    float DecRG = 0;
    float HealBan = 0;  // stored negative
    float PerBreakShield = 0;
    float LowHPIncAMRG = 0;
    float LowHPSH = 0;
    float KillEnemySH = 0;
    float ShieldIncRGAM = 0;
    float RangeReduce = 0;
    float MeleeReduce = 0;
    float LowHPHeal = 0;
    float ShieldTimeInc = 0;
    int curItem0 = -1;
    int curItem1 = -1;
    int curItem2 = -1;

    // Empties the three slots.
    void Init() {
        curItem0 = -1;
        curItem1 = -1;
        curItem2 = -1;
    }
};
