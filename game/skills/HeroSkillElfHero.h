// HeroSkillElfHero: the wind ranger's skill: every T a volley of 10 skill arrows, 0.07 s apart, at up to
// three random enemies.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroStateControl;

class HeroSkillElfHero : public HeroSkill {
  public:
    std::vector<engine::Ref<HeroStateControl>> listRandom;  // the picks of the current volley
    engine::Ref<engine::Transform> skillTrans;              // editor: where the cast effect is placed
    engine::Ref<engine::GameObject> targetEnemy, targetEnemy2, targetEnemy3;
    bool isSkill = false;

    // Starts the cast loop with T read once.
    void ActiveBuff() override;
    // The hit event of "ElfHeroSkill": three random picks (one unit may come more than once) and the
    // volley among them; no volley when none was found.
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    bool IsUseSkill() const;
    // The elf archer's loop with "ElfHeroSkill".
    engine::Routine StartTimeBuff(float delay);
    // 10 arrows at random picks, `delay` apart; a pick that is dying is shot at after one more
    // `delay`; a pick that is gone ends the volley. A volley runs beside any other.
    engine::Routine ShootSkill(float delay);
};

}  // namespace legion
