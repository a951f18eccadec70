// CasleBlock: one block of a castle; turns every hit on it into a fixed loss of that castle's hit points.
#pragma once

#include "engine/core/Component.h"

namespace legion {

struct AttackInfo;

// Blocks lie on the layers "playerCasle" and "enemyCasle". The castle hit points themselves are held
// by CastleHPUpdater; maxHP and curHP here are not used.
class CasleBlock : public engine::Behaviour {
  public:
    bool isPlayer = false;  // template value: the block belongs to the player's castle
    float maxHP = 0;
    float curHP = 0;

    // A basic hit: the castle loses the attacker's castleDamage, whatever the record's damage; then
    // the attacker's skill hears AfterHit(block, false). Nothing without an attacker.
    void GetDamage(AttackInfo& info);
    // A skill's hit: the castle loses `dmg`.
    void GetDamage(float dmg);
};

}  // namespace legion
