// HeroSkillShieldEnemy: the block.
#include "game/skills/HeroSkillShieldEnemy.h"

#include "engine/core/Random.h"
#include "game/battle/AttackInfo.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Each damage record gets its own random draw, and one below kBlockChance zeroes the physical
// damage, with no cooldown or memory between hits.
LEGION_REGISTER_SKILL(HeroSkillShieldEnemy);

namespace {
constexpr float kBlockChance = 0.2f;
}

void HeroSkillShieldEnemy::ReduceDamage(AttackInfo& dmg) {
    if (engine::Random::value() < kBlockChance) dmg.damage = 0;
}

}  // namespace legion
