// HeroSkillOgerShamman: the ogre shaman's skill: at battle start and then every T, a war cry of +2 move
// speed and +SD attack damage for 4 s on every ally that carries none.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOgerShamman : public HeroSkill {
  public:
    // Starts the war-cry loop with T read once.
    void ActiveBuff() override;

    // Every body of the side that still exists and carries no war cry (isOgerBuff 0; dying ones too),
    // then wait T, again.
    engine::Routine StartTimeBuff(float delay);
    // The war cry on one body for `time` seconds, its effect destroyed with it. The timer runs on the
    // buffed body, so the cry ends whatever becomes of the caster.
    void MoveSpeedBuff(engine::GameObject* target, float time);
};

}  // namespace legion
