// HeroSkillHydra: the growing frenzy.
#include "game/skills/HeroSkillHydra.h"

#include "game/battle/HeroBuffAbillity.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// A basic hit that kills adds kPerKill to the unit's own attack speed buff, so three kills give
// +0.3; no cap is applied here.
LEGION_REGISTER_SKILL(HeroSkillHydra);

namespace {
constexpr float kPerKill = 0.1f;
}

void HeroSkillHydra::AfterHit(engine::GameObject* /*target*/, bool isDie) {
    if (!isDie) return;
    if (auto* buff = GetComponent<HeroBuffAbillity>()) buff->attackSpeed += kPerKill;
}

}  // namespace legion
