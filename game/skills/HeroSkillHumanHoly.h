// HeroSkillHumanHoly: the archbishop's skill: every T a blessing of the whole side, +SD attack damage and
// +1 attack speed for 5 s.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillHumanHoly : public HeroSkill {
  public:
    // Starts the blessing loop with T read once.
    void ActiveBuff() override;

    // Wait T, the sound, a blessing for every living body of the side in list order (the caster too).
    engine::Routine StartTimeBuff(float delay);
    // One body's blessing for `delay` seconds. SD is read when it starts, so with ADFactor above 0
    // the bodies after the caster get an SD that holds the caster's own new bonus. The timer runs on
    // the blessed body: it ends and gives back exactly its amounts even when the caster is gone first;
    // a body dying when it ends keeps them.
    void Buff(float delay, engine::GameObject* target);
};

}  // namespace legion
