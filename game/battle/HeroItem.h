// HeroItem: a unit's three equipment slots and the equipment stat sums the stat model reads.
#pragma once

#include "engine/core/Component.h"

namespace legion {

// The sums are rebuilt from the equipped items by CalculateWeaponStat and read by the stat getters and
// the damage intake. Slots hold item numbers, -1 when empty; the roster object's slots are the
// authoritative ones, a battle body copies them at battle start. Main thread only.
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
    // Battle start: a player body takes the slots of its roster object (the arena roster in arena
    // mode) and sums them; a PvP enemy sums the slots its squad was built with; any other enemy, and
    // a player body without a roster object (a test legion), keeps its sums as they are.
    void CopyItemFormDB();
    // Rebuilds the 45 sums from the slots: the items' scaled totals, their enchant and their
    // legendary effect. A number the item store does not hold, and an option without a sheet row,
    // add nothing.
    void CalculateWeaponStat();
    // Every slot open at the hero's grade is used (slot 1 opens at item2OpenLv, slot 2 at item3OpenLv).
    bool IsFull() const;
    // Puts the item into the first empty slot and returns the hero key; -1 (nothing changed) when full.
    int AddEquip(int itemIdx);
    // Empties the first slot holding the item and returns the hero key; -1 when no slot holds it.
    int RemoveEquip(int itemIdx);
};

}  // namespace legion
