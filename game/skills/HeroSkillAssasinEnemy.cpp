// HeroSkillAssasinEnemy: leap and re-leap only.
#include "game/skills/HeroSkillAssasinEnemy.h"

#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Delegates both the opening far leap and the repeating one to SkillMechanics, handing isUsed to
// each as their common state.
LEGION_REGISTER_SKILL(HeroSkillAssasinEnemy);

void HeroSkillAssasinEnemy::StartMove() {
    JumpToTarget(true);
}

void HeroSkillAssasinEnemy::ActiveBuff() {
    StartCoroutine(ActiveSkill(1));
}

bool HeroSkillAssasinEnemy::JumpToTarget(bool isfar) {
    return SkillMechanics::JumpToTarget(*this, isfar, isUsed);
}

// Not a coroutine itself: it returns the helper's routine, which ActiveBuff then starts.
engine::Routine HeroSkillAssasinEnemy::ActiveSkill(float time) {
    return SkillMechanics::ReLeapLoop(*this, isUsed, time);
}

}  // namespace legion
