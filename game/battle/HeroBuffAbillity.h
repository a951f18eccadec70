// HeroBuffAbillity: a unit's running buff and debuff modifiers that the stat model reads.
#pragma once

#include "engine/core/Component.h"

// Buffs (value record `buff` of HeroBuffAbillity); the buff code adds its own flags.
struct BUFFLIST {};

// Debuffs (value record `debuff`): the movement terms of the stat model.
struct DEBUFFLIST {
    bool isSlowArrow = false;
    float slowDebuff = 0;  // negative fraction: move speed x (1 + slowDebuff) while isSlowArrow
    bool isHold = false;   // cannot move
    float slowMove = 0;    // additive move-speed change of timed slows; negative while slowed
};

// All values neutral (0 / false) until skills, synergies and castle effects write them.
class HeroBuffAbillity : public engine::Behaviour {
  public:
    BUFFLIST buff;
    DEBUFFLIST debuff;
    float attackSpeed = 0;  // a fraction added to 1 in the attack-interval divisor
    float mulDamage = 0;    // percent points
    float fixMagicDmg = 0;
    float moveSpeed = 0;
    float baseDmg = 0;  // scaled by the grade attack factor
    float addDamage = 0;
    float addAp = 0;
};
