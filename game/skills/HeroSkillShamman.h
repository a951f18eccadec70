// HeroSkillShamman: the orc shaman's skill: at battle start and then every T, a spirit link of +SD attack
// damage and ability power for 10 s on one random ally and on itself.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillShamman : public HeroSkill {
  public:
    // Starts the link loop with T read once.
    void ActiveBuff() override;

    // A link on one ally drawn among the side's bodies that still exist, carry no link and are no
    // shaman, and one on the caster every time; wait T, again. The caster's own links overlap and add
    // up when T is below 10 s; each takes back its own amount.
    engine::Routine StartTimeBuff(float delay);
    // One link for `time` seconds, SD read once. The timer runs on the linked body, so the link ends
    // whatever becomes of the caster.
    void AttackSpeedBuff(engine::GameObject* target, float time);
};

}  // namespace legion
