// HeroSkillRetPally: the crusader's skill: a hit taken starts an 8 s wing (T after the last one ended)
// during which its basic hits turn purely magic with SD added.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillRetPally : public HeroSkill {
  public:
    float lastTime = 0;  // game time the last wing ended
    bool isWing = false;
    float addDamage = 0;  // what the running wing added to the unit's attack damage

    // The base reset, then lastTime = now - r (r uniform in [0, T]): the first wing can come at any
    // moment of the first T.
    void InitSkill() override;
    void ActiveBuff() override {}
    // Each non-lethal hit taken starts the wing when none runs and T < now - lastTime.
    void Attaked(float dmg) override;
    // During the wing: magicDamage = damage + SD (any magic part replaced), then damage = 0.
    void AddtionalAttackInfo(AttackInfo& aInfo) override;

    // The wing on the unit itself for `time` seconds: +SD attack damage and the wing effect.
    engine::Routine AttackSpeedBuff(engine::Ref<engine::GameObject> target, float time);
};

}  // namespace legion
